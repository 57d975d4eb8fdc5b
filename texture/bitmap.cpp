// bitmap.cpp -- placeholder, replaced by the reader.
#include "texture/texture.h"
unsigned char* ReadBitmapImage(const char*, BITMAPINFOHEADER*) { return nullptr; }
