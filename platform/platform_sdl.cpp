// platform_sdl.cpp -- placeholder
