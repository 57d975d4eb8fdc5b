// reader_test.cpp -- ReadBitmapImage over a table of small files: the
// images it is made for, the header variants it must read, and the damaged
// or hostile files it must refuse without touching memory it does not own.

#include "texture/texture.h"
#include "tests/texture/bmp_fixture.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

namespace {

const std::vector<unsigned char> kFourByOneSwapped = {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10};

// Gives a file description after letting change adjust the 4 x 1 default.
template <typename Change> BitmapFile Make(Change change) {
    BitmapFile f;
    f.pixels = Counting(12);
    change(f);
    return f;
}

std::vector<unsigned char> Join(std::vector<unsigned char> a, const std::vector<unsigned char>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct ReadCase {
    const char* name;
    BitmapFile file;
    std::vector<unsigned char> expected; // the block; empty: a null result
};

std::ostream& operator<<(std::ostream& out, const ReadCase& c) {
    return out << c.name;
}

const ReadCase kAccepted[] = {
    {"FourByOneExchange", Make([](BitmapFile&) {}), kFourByOneSwapped},
    {"GroupsRunOnAcrossRows", Make([](BitmapFile& f) {
         f.height = 2;
         f.pixels = Counting(24);
     }),
     Join(kFourByOneSwapped, {15, 14, 13, 18, 17, 16, 21, 20, 19, 24, 23, 22})},
    {"Header108", Make([](BitmapFile& f) { f.headerSize = 108; }), kFourByOneSwapped},
    {"Header124", Make([](BitmapFile& f) { f.headerSize = 124; }), kFourByOneSwapped},
    {"ColourTableSkipped", Make([](BitmapFile& f) { f.tableBytes = 16; }), kFourByOneSwapped},
    {"FileSizeFieldIgnored", Make([](BitmapFile& f) { f.fileSize = 7; }), kFourByOneSwapped},
    {"LargerSizeImageGivesOnlyTheRows", Make([](BitmapFile& f) { f.pixels = Counting(18); }),
     kFourByOneSwapped},
    {"ZeroSizeImageWorkedOut", Make([](BitmapFile& f) { f.sizeImage = 0; }), kFourByOneSwapped},
    {"ShortSizeImageWorkedOut", Make([](BitmapFile& f) { f.sizeImage = 6; }), kFourByOneSwapped},
    {"PaddedRowsExchangedOverPixelsOnly",
     Make([](BitmapFile& f) {
         f.width = 3;
         f.height = 2;
         f.pixels =
             Join(Join(Counting(9), {0xA1, 0xA2, 0xA3}), Join(Counting(9, 10), {0xB1, 0xB2, 0xB3}));
     }),
     {3,  2,  1,  6,  5,  4,  9,  8,  7,  0xA1, 0xA2, 0xA3,
      12, 11, 10, 15, 14, 13, 18, 17, 16, 0xB1, 0xB2, 0xB3}},
    {"PaddedRowsWorkedOut",
     Make([](BitmapFile& f) {
         f.width = 1;
         f.height = 3;
         f.sizeImage = 0;
         f.pixels = {1, 2, 3, 0xA0, 4, 5, 6, 0xB0, 7, 8, 9, 0xC0};
     }),
     {3, 2, 1, 0xA0, 6, 5, 4, 0xB0, 9, 8, 7, 0xC0}},
};

struct RefuseCase {
    const char* name;
    BitmapFile file;
    bool recordUntouched; // refused before the info header is read
};

std::ostream& operator<<(std::ostream& out, const RefuseCase& c) {
    return out << c.name;
}

const RefuseCase kRefused[] = {
    {"WrongMark", Make([](BitmapFile& f) { f.mark = 0x4E42; }), true},
    {"EmptyFile", Make([](BitmapFile& f) { f.keep = 0; }), true},
    {"EndsInFileHeader", Make([](BitmapFile& f) { f.keep = 10; }), true},
    {"EndsInInfoHeader", Make([](BitmapFile& f) { f.keep = 30; }), false},
    {"EndsInPixels", Make([](BitmapFile& f) { f.keep = 54 + 11; }), false},
    {"EndsInRowPadding", Make([](BitmapFile& f) {
         f.width = 3;
         f.pixels = Counting(9);
         f.sizeImage = 0;
     }),
     false},
    {"OffBitsPastEnd", Make([](BitmapFile& f) { f.offBits = 1000; }), false},
    {"OffBitsInsideHeaders", Make([](BitmapFile& f) { f.offBits = 20; }), false},
    {"OffBitsPlusLengthWrapsAt32Bits", Make([](BitmapFile& f) {
         f.offBits = 0xFFFFFFF0;
         f.sizeImage = 0x20;
     }),
     false},
    {"ClaimsFourGiB", Make([](BitmapFile& f) { f.sizeImage = 0xFFFFFFF0; }), false},
    {"ClaimsMoreThanTheFileHolds", Make([](BitmapFile& f) { f.sizeImage = 13; }), false},
    {"ClaimsHugeSides", Make([](BitmapFile& f) {
         f.width = 32768;
         f.height = 32768;
     }),
     false},
    {"ZeroWidth", Make([](BitmapFile& f) { f.width = 0; }), false},
    {"ZeroHeight", Make([](BitmapFile& f) { f.height = 0; }), false},
    {"NegativeWidth", Make([](BitmapFile& f) { f.width = -4; }), false},
    {"TopDown", Make([](BitmapFile& f) { f.height = -1; }), false},
    {"WidthTimesThreeNearTwoToThe31", Make([](BitmapFile& f) { f.width = 0x2AAAAAAB; }), false},
    {"HeightBeyondAnyTexture", Make([](BitmapFile& f) { f.height = 40000; }), false},
    {"Compressed", Make([](BitmapFile& f) { f.compression = 1; }), false},
    {"EightBitsPerPixel", Make([](BitmapFile& f) { f.bitCount = 8; }), false},
    {"ThirtyTwoBitsPerPixel", Make([](BitmapFile& f) { f.bitCount = 32; }), false},
};

BITMAPINFOHEADER Sentinel() {
    BITMAPINFOHEADER info;
    std::memset(&info, 0x5A, sizeof info);
    return info;
}

class ReaderAccepts : public testing::TestWithParam<ReadCase> {};
class ReaderRefuses : public testing::TestWithParam<RefuseCase> {};

TEST_P(ReaderAccepts, GivesExchangedBlockAndRecordAsStored) {
    const ReadCase& c = GetParam();
    const std::string path = WriteFixture(c.name, EncodeBitmap(c.file));
    BITMAPINFOHEADER info = Sentinel();
    unsigned char* block = ReadBitmapImage(path.c_str(), &info);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::vector<unsigned char>(block, block + c.expected.size()), c.expected);
    std::free(block);
    EXPECT_EQ(info.biSize, c.file.headerSize);
    EXPECT_EQ(info.biWidth, c.file.width);
    EXPECT_EQ(info.biHeight, c.file.height);
    EXPECT_EQ(info.biBitCount, 24);
}

TEST_P(ReaderRefuses, GivesNull) {
    const RefuseCase& c = GetParam();
    const std::string path = WriteFixture(c.name, EncodeBitmap(c.file));
    BITMAPINFOHEADER info = Sentinel();
    EXPECT_EQ(ReadBitmapImage(path.c_str(), &info), nullptr);
    if (c.recordUntouched) {
        const BITMAPINFOHEADER untouched = Sentinel();
        EXPECT_EQ(std::memcmp(&info, &untouched, sizeof info), 0);
    }
}

std::string CaseName(const testing::TestParamInfo<ReadCase>& info) {
    return info.param.name;
}
std::string CaseName(const testing::TestParamInfo<RefuseCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Files, ReaderAccepts, testing::ValuesIn(kAccepted),
                         [](const auto& info) { return CaseName(info); });
INSTANTIATE_TEST_SUITE_P(Files, ReaderRefuses, testing::ValuesIn(kRefused),
                         [](const auto& info) { return CaseName(info); });

TEST(Reader, MissingFileGivesNullAndLeavesRecordUntouched) {
    BITMAPINFOHEADER info = Sentinel();
    const std::string path = FixtureFolder() + "/no-such-file.bmp";
    EXPECT_EQ(ReadBitmapImage(path.c_str(), &info), nullptr);
    const BITMAPINFOHEADER untouched = Sentinel();
    EXPECT_EQ(std::memcmp(&info, &untouched, sizeof info), 0);
}

// What lies under a name decides, links followed, and only a regular file
// is opened: the FIFO already holds a whole good image from a writer that
// keeps it open, so it is refused for what it is, not for what it holds.
// Neither it, the directory nor a file too short for the headers (empty, or
// one of /proc's, which say 0) may be opened at all: inotify sees every open
// in the fixture folder.
TEST(Reader, OpensOnlyRegularFilesAndSaysWhatLiesUnderTheName) {
    const std::string folder = FixtureFolder() + "/kinds";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    const std::string fifo = folder + "/fifo.bmp";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int writer = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    const std::vector<unsigned char> good = EncodeBitmap(Make([](BitmapFile&) {}));
    ASSERT_EQ(write(writer, good.data(), good.size()), static_cast<ssize_t>(good.size()));
    std::filesystem::create_directory(folder + "/folder.bmp");
    std::filesystem::create_symlink("/dev/zero", folder + "/device.bmp");
    std::filesystem::create_symlink("/proc/self/mem", folder + "/memory.bmp");
    std::filesystem::create_symlink("nowhere", folder + "/dangling.bmp");
    std::filesystem::create_symlink("loop-b.bmp", folder + "/loop-a.bmp");
    std::filesystem::create_symlink("loop-a.bmp", folder + "/loop-b.bmp");
    std::filesystem::create_symlink("fifo.bmp", folder + "/to-fifo.bmp");
    const std::string bad = WriteFixture("kinds/bad.bmp", std::vector<unsigned char>(60, 'B'));
    const std::string empty = WriteFixture("kinds/empty.bmp", {});
    const std::string image = WriteFixture("kinds/good.bmp", good);
    std::filesystem::create_symlink("good.bmp", folder + "/to-good.bmp");

    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, folder.c_str(), IN_OPEN), 0);
    const struct {
        std::string path;
        InputFileState state;
        bool read;
    } cases[] = {
        {fifo, kInputFileNotAFile, false},
        {folder + "/to-fifo.bmp", kInputFileNotAFile, false},
        {folder + "/folder.bmp", kInputFileDirectory, false},
        {folder + "/device.bmp", kInputFileNotAFile, false},
        {folder + "/memory.bmp", kInputFileRegular, false},
        {empty, kInputFileRegular, false},
        {"/dev/null", kInputFileNotAFile, false},
        {folder + "/dangling.bmp", kInputFileMissing, false},
        {folder + "/missing.bmp", kInputFileMissing, false},
        {folder + "/good.bmp/inside", kInputFileMissing, false},
        {folder + "/loop-a.bmp", kInputFileUnreadable, false},
        {bad, kInputFileRegular, false},
        {image, kInputFileRegular, true},
        {folder + "/to-good.bmp", kInputFileRegular, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        BITMAPINFOHEADER info = Sentinel();
        InputFileState state = kInputFileRegular;
        unsigned char* block = ReadBitmapImage(c.path.c_str(), &info, &state);
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(block != nullptr, c.read);
        std::free(block);
        if (c.state != kInputFileRegular) {
            const BITMAPINFOHEADER untouched = Sentinel();
            EXPECT_EQ(std::memcmp(&info, &untouched, sizeof info), 0);
        }
    }
    // The only names opened are the regular files'.
    alignas(inotify_event) char events[4096];
    for (ssize_t got; (got = read(watch, events, sizeof events)) > 0;) {
        for (char* at = events; at < events + got;) {
            const inotify_event* event = reinterpret_cast<inotify_event*>(at);
            const std::string name = event->len ? event->name : "(the folder)";
            EXPECT_TRUE(name == "bad.bmp" || name == "good.bmp") << name << " was opened";
            at += sizeof(inotify_event) + event->len;
        }
    }
    close(watch);
    close(writer);
}

// A file without read permission is not readable, for an identity that is
// refused it: as root the check runs in a child that has become nobody.
TEST(Reader, AFileWithoutReadPermissionIsNotReadable) {
    const std::string folder = FixtureFolder() + "/closed";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    const std::string path =
        WriteFixture("closed/closed.bmp", EncodeBitmap(Make([](BitmapFile&) {})));
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    // nobody must reach it: the fixture folder is private to this process.
    ASSERT_EQ(chmod(FixtureFolder().c_str(), 0755), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(100);
        }
        BITMAPINFOHEADER info;
        InputFileState state = kInputFileRegular;
        unsigned char* block = ReadBitmapImage(path.c_str(), &info, &state);
        _exit(block ? 101 : state);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kInputFileUnreadable)
        << "100: could not become nobody; 101: read";
}

// Only the rows the upload reads are allocated and read: a header whose
// biSizeImage claims 256 MiB, in a file that long (sparse), gives its 12
// bytes after reading a few kilobytes; the sanitizer build refuses any
// allocation above 16 MiB.
TEST(Reader, ReadsOnlyTheRowsWhateverTheClaimedPixelLength) {
    ASSERT_GE(BytesReadSoFar(), 0) << "no /proc/self/io here";
    const std::uint32_t claim = 256u << 20;
    const std::string path = WriteFixture(
        "claims-256mib.bmp", EncodeBitmap(Make([&](BitmapFile& f) { f.sizeImage = claim; })));
    ASSERT_EQ(truncate(path.c_str(), 54 + static_cast<off_t>(claim)), 0);
    const long long before = BytesReadSoFar();
    BITMAPINFOHEADER info = Sentinel();
    unsigned char* block = ReadBitmapImage(path.c_str(), &info);
    const long long read = BytesReadSoFar() - before;
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::vector<unsigned char>(block, block + 12), kFourByOneSwapped);
    EXPECT_EQ(UploadLength(&info), 12u);
    EXPECT_LT(read, 1 << 20);
    std::free(block);
    std::filesystem::remove(path);
}

// Files past 2 and 4 GiB, sparse so nothing that large is written: a small
// image followed by a hole to 3 GiB, and one whose pixels sit 2.5 GiB in.
TEST(Reader, ReadsFilesLongerThanThirtyTwoBits) {
    const std::uint64_t gib = 1ull << 30;
    const struct {
        const char* name;
        std::uint64_t pixelsAt; // 0: straight after the headers
        std::uint64_t length;
    } cases[] = {{"hole-to-3gib.bmp", 0, 3 * gib},
                 {"hole-to-5gib.bmp", 0, 5 * gib},
                 {"pixels-at-2.5gib.bmp", 5 * gib / 2, 5 * gib / 2 + 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapFile file = Make([&](BitmapFile& f) {
            if (c.pixelsAt) {
                f.offBits = static_cast<std::uint32_t>(c.pixelsAt);
                f.sizeImage = 12;
                f.pixels.clear();
            }
        });
        const std::string path = WriteFixture(c.name, EncodeBitmap(file));
        if (c.pixelsAt) {
            const int descriptor = open(path.c_str(), O_WRONLY);
            ASSERT_GE(descriptor, 0);
            const std::vector<unsigned char> pixels = Counting(12);
            ASSERT_EQ(pwrite(descriptor, pixels.data(), pixels.size(), c.pixelsAt), 12);
            close(descriptor);
        }
        ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(c.length)), 0);
        BITMAPINFOHEADER info = Sentinel();
        unsigned char* block = ReadBitmapImage(path.c_str(), &info);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(std::vector<unsigned char>(block, block + 12), kFourByOneSwapped);
        std::free(block);
        std::filesystem::remove(path);
    }
}

// The largest side the upload hands over is a bound of the header: wider or
// higher images are refused with the record filled; 0 means not yet known.
TEST(Reader, RefusesSidesAboveTheLargestTextureFromTheHeader) {
    const struct {
        int largest;
        std::int32_t width, height;
        bool read;
    } cases[] = {{4, 4, 4, true}, {4, 8, 1, false}, {4, 4, 5, false}, {0, 8, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " for " << c.largest);
        BitmapFile file = Make([&](BitmapFile& f) {
            f.width = c.width;
            f.height = c.height;
            f.pixels = Counting(static_cast<int>((c.width * 3 + 3) / 4 * 4 * c.height));
        });
        const std::string path = WriteFixture("sides.bmp", EncodeBitmap(file));
        largestTextureSide = c.largest;
        BITMAPINFOHEADER info = Sentinel();
        unsigned char* block = ReadBitmapImage(path.c_str(), &info);
        largestTextureSide = 0;
        EXPECT_EQ(block != nullptr, c.read);
        EXPECT_EQ(info.biWidth, c.width);
        std::free(block);
    }
}

} // namespace
