// image_folders.h -- where the program looks for its images beyond the
// working folder, as the entry hands them to texture/: one file per system
// supplies it (platform/image_folders.cpp, platform/windows/).
#pragma once

// Puts the folders into imageFolders (texture/texture.h), in order: the
// program's own folder, then the installed data folder where the system has
// one and it exists. argv0 is main()'s argv[0], for systems that need it.
void FindImageFolders(const char* argv0);
