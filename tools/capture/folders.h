// folders.h -- the checks veltmoor-capture makes before it renders: the
// image folder, the output folder and the files it is about to replace.
#pragma once

#include <string>

// The folder exists and holds the three images, each a readable BMP.
bool CheckImageFolder(const std::string& folder, std::string* error);
// The folder exists (it is made when only its last part is missing) and
// can be written.
bool PrepareOutputFolder(const std::string& folder, std::string* error);
// Nothing is at the path, or a PNG that veltmoor-capture wrote.
bool MayWriteFile(const std::string& path, std::string* error);
