// read_image.cpp -- veltmoor-read-image FILE: the bitmap reader of the Windows
// build on one file, for the Wine tests. Prints "read WIDTH HEIGHT" and the
// first 12 bytes of the block, or "refused"; exit code 0 either way.

#include "texture/texture.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: veltmoor-read-image FILE\n");
        return 2;
    }
    BITMAPINFOHEADER info = {};
    unsigned char* block = ReadBitmapImage(argv[1], &info);
    if (!block) {
        std::printf("refused\n");
        return 0;
    }
    std::printf("read %ld %ld", static_cast<long>(info.biWidth), static_cast<long>(info.biHeight));
    for (int i = 0; i < 12; ++i) {
        std::printf(" %u", block[i]);
    }
    std::printf("\n");
    std::free(block);
    return 0;
}
