// bitmap_fuzzer.cpp -- libFuzzer target for ReadBitmapImage. Each input is
// written to a real file and read back as the program reads its images; the
// result is checked against the input bytes: when a file must be refused,
// that the block is exactly as long as the rows the upload reads (whatever
// biSizeImage says), that the record and every block byte match the file.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sanitizer/allocator_interface.h>
#include <unistd.h>

#include "texture/texture.h"

namespace {

// Stops the run with a message; libFuzzer saves the input that did it.
[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "bitmap_fuzzer: %s\n", what);
    std::abort();
}

// The little-endian unsigned field of the given width at an offset.
std::uint32_t Field(const std::uint8_t* data, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = value << 8 | data[at + i];
    }
    return value;
}

// The file every input goes through: one per process, removed at exit.
const std::string& InputFile() {
    static const std::string path = [] {
        const char* folder = std::getenv("TMPDIR");
        std::string pattern =
            std::string(folder && *folder ? folder : "/tmp") + "/veltmoor-fuzz-XXXXXX";
        int fd = mkstemp(pattern.data());
        if (fd < 0) {
            Fail("cannot make the input file");
        }
        close(fd);
        return pattern;
    }();
    static const bool removedAtExit = std::atexit([] { std::remove(InputFile().c_str()); }) == 0;
    (void)removedAtExit;
    return path;
}

void WriteInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(InputFile().c_str(), "wb");
    if (!file || (size && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0) {
        Fail("cannot write the input file");
    }
}

// Whether the reader must give a block for these bytes: the mark, whole
// headers, 24 bits uncompressed, usable sides, pixels that start behind the
// headers and whose rows, and any longer length biSizeImage claims, the
// file holds in full.
bool MustAccept(const std::uint8_t* data, std::size_t size, const BITMAPINFOHEADER& info) {
    if (size < 54 || Field(data, 0, 2) != 0x4D42 || info.biBitCount != 24 ||
        info.biCompression != 0) {
        return false;
    }
    const std::uint64_t rows = UploadLength(&info);
    const std::uint64_t claimed = info.biSizeImage > rows ? info.biSizeImage : rows;
    const std::uint64_t offset = Field(data, 10, 4);
    return rows != 0 && offset >= 54 && offset <= size && claimed <= size - offset;
}

// Checks a block against the file: every whole pixel of every row has red and
// blue exchanged, and row padding is as stored.
void CheckBlock(const unsigned char* block, const std::uint8_t* data,
                const BITMAPINFOHEADER& info) {
    const std::uint64_t upload = UploadLength(&info);
    if (upload == 0 || __sanitizer_get_allocated_size(block) != upload) {
        Fail("the block is not as long as the rows the upload reads");
    }
    const std::uint8_t* pixels = data + Field(data, 10, 4);
    const std::uint64_t width = static_cast<std::uint64_t>(info.biWidth);
    const std::uint64_t stride = upload / static_cast<std::uint64_t>(info.biHeight);
    for (std::uint64_t i = 0; i < upload; ++i) {
        std::uint64_t source = i;
        const std::uint64_t column = i % stride;
        if (column < width * 3 && column % 3 != 1) {
            source = column % 3 == 0 ? i + 2 : i - 2;
        }
        if (block[i] != pixels[source]) {
            Fail("a block byte does not match the file");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WriteInput(data, size);

    BITMAPINFOHEADER info;
    std::memset(&info, 0xA5, sizeof info);
    BITMAPINFOHEADER untouched = info;
    unsigned char* block = ReadBitmapImage(InputFile().c_str(), &info);

    const bool marked = size >= 14 && Field(data, 0, 2) == 0x4D42;
    if (!marked && std::memcmp(&info, &untouched, sizeof info) != 0) {
        Fail("a file without the mark changed the caller's record");
    }
    if (size >= 54 && marked && std::memcmp(&info, data + 14, sizeof info) != 0) {
        Fail("the record is not the info header as stored");
    }
    const bool accept = size >= 54 && MustAccept(data, size, info);
    if (!block) {
        if (accept) {
            Fail("a usable file was refused");
        }
        return 0;
    }
    if (!accept) {
        Fail("an unusable file gave a block");
    }
    CheckBlock(block, data, info);
    std::free(block);
    return 0;
}
