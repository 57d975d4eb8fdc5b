// bmp_fixture.h -- small BMP files made by the tests themselves: a
// description with every header field settable, its encoding, and a private
// folder per test process to write them into.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

struct BitmapFile {
    std::uint16_t mark = 0x4D42;
    std::uint32_t fileSize = 0; // 0: the real length
    std::uint32_t offBits = 0;  // 0: straight after the header and colour table
    std::uint32_t headerSize = 40;
    std::int32_t width = 4;
    std::int32_t height = 1;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0xFFFFFFFF; // all ones: the length of pixels
    std::uint32_t tableBytes = 0;         // a colour table between header and pixels
    std::vector<unsigned char> pixels;
    long keep = -1; // cut the file to this many bytes; -1 keeps it whole
};

inline void PutLittle(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

// The file's bytes; header bytes past the first 40 and the table are filler.
inline std::vector<unsigned char> EncodeBitmap(const BitmapFile& f) {
    const std::uint32_t pixelStart = 14 + f.headerSize + f.tableBytes;
    const std::uint32_t total = pixelStart + static_cast<std::uint32_t>(f.pixels.size());
    std::vector<unsigned char> out;
    PutLittle(out, f.mark, 2);
    PutLittle(out, f.fileSize ? f.fileSize : total, 4);
    PutLittle(out, 0, 4);
    PutLittle(out, f.offBits ? f.offBits : pixelStart, 4);
    PutLittle(out, f.headerSize, 4);
    PutLittle(out, static_cast<std::uint32_t>(f.width), 4);
    PutLittle(out, static_cast<std::uint32_t>(f.height), 4);
    PutLittle(out, 1, 2);
    PutLittle(out, f.bitCount, 2);
    PutLittle(out, f.compression, 4);
    PutLittle(out, f.sizeImage == 0xFFFFFFFF ? f.pixels.size() : f.sizeImage, 4);
    PutLittle(out, 2835, 4);
    PutLittle(out, 2835, 4);
    PutLittle(out, f.tableBytes / 4, 4);
    PutLittle(out, 0, 4);
    out.resize(pixelStart, 0xEE);
    out.insert(out.end(), f.pixels.begin(), f.pixels.end());
    if (f.keep >= 0 && static_cast<std::size_t>(f.keep) < out.size()) {
        out.resize(static_cast<std::size_t>(f.keep));
    }
    return out;
}

// A folder of this process's own, made on first use (tests run in parallel)
// and removed with everything in it when the process ends.
inline const std::string& FixtureFolder() {
    static const std::string folder = [] {
        std::string pattern = testing::TempDir() + "veltmoor-bmp-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::abort();
        }
        return pattern;
    }();
    static const bool removedAtExit = [] {
        return std::atexit([] {
                   std::error_code ignored;
                   std::filesystem::remove_all(FixtureFolder(), ignored);
               }) == 0;
    }();
    (void)removedAtExit;
    return folder;
}

// Writes bytes to name in the fixture folder and gives the path.
inline std::string WriteFixture(const std::string& name, const std::vector<unsigned char>& bytes) {
    const std::string path = FixtureFolder() + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::abort();
    }
    if (!bytes.empty()) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
    }
    std::fclose(file);
    return path;
}

// Bytes first, first + 1, ... as pixel data.
inline std::vector<unsigned char> Counting(int count, int first = 1) {
    std::vector<unsigned char> bytes;
    for (int i = 0; i < count; ++i) {
        bytes.push_back(static_cast<unsigned char>(first + i));
    }
    return bytes;
}

// Bytes this process has read from files so far (/proc/self/io), or -1.
inline long long BytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = -1;
    while (io >> key >> value) {
        if (key == "rchar:") {
            return value;
        }
    }
    return -1;
}
