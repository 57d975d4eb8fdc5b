# sources.cmake -- the renderer's files but for its backend, for every build
# that makes it: renderer/CMakeLists.txt (desktop, EGL) and cmake/web.cmake
# (WebGL 2). Each adds its own backend.
set(RENDERER_SOURCES matrix.cpp state.cpp immediate.cpp shader.cpp quadric.cpp repeat.cpp
                     prepared.cpp)
list(TRANSFORM RENDERER_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/renderer/)
