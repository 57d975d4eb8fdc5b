// png_file.cpp -- PNG writing and reading on libpng; errors come back as
// text through libpng's longjmp error path.

#include "tools/capture/png_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <png.h>

// Writes, reads and recognises RGB PNG files through libpng, and flips bottom-up rows into
// top-down order. WritePng stores the capture mark as a text entry, and ReadPngFile looks for it
// while loading the pixels; ReadPng passes on the pixels, IsCapturePng only the mark. Both libpng
// paths open the file, create the structs and set the setjmp point before the calls that may fail.
// OnPngError jumps back to that point, where the structs are destroyed, and File closes the handle
// on return.
const char kCaptureMark[] = "veltmoor-capture";

namespace {

// Closes the file on every path out.
struct File {
    std::FILE* handle;
    explicit File(const std::string& path, const char* mode)
        : handle(std::fopen(path.c_str(), mode)) {}
    ~File() {
        // fopen leaves a null handle when it fails, and fclose must not be given one.
        if (handle) {
            std::fclose(handle);
        }
    }
};

// libpng's error handler: keeps the message and jumps back to the caller.
void OnPngError(png_structp png, png_const_charp message) {
    // The error pointer is the string passed to the create call. The message is copied before the
    // jump because libpng does not allow an error handler to return.
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    *error = message;
    png_longjmp(png, 1);
}

// Replaces libpng's default handler, which would print warnings to stderr.
void OnPngWarning(png_structp, png_const_charp) {}

} // namespace

bool WritePng(const std::string& path, const RgbImage& image, std::string* error) {
    File file(path, "wbx"); // never replaces: the caller renames
    if (!file.handle) {
        *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string pngError;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &pngError, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // info is null when either create call failed, so one test covers both.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        *error = "out of memory writing " + path;
        return false;
    }
    // setjmp gives 0 on the way in and a non-zero value after a jump from OnPngError. png and info
    // are set before this point and stay unchanged while a jump can happen, so the cleanup can use
    // them.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        *error = "cannot write " + path + ": " + pngError;
        return false;
    }
    png_init_io(png, file.handle);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_text text = {};
    text.compression = PNG_TEXT_COMPRESSION_NONE;
    text.key = const_cast<char*>("Software");
    text.text = const_cast<char*>(kCaptureMark);
    // Text set before png_write_info lands ahead of the image data, which is where ReadPngFile
    // looks for the mark.
    png_set_text(png, info, &text, 1);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        png_write_row(png, &image.pixels[(size_t)y * image.width * 3]);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // stdio buffers its output, so a full disk may show only at the flush. It is tested here
    // because File's destructor ignores the result of fclose.
    if (std::fflush(file.handle) != 0 || std::ferror(file.handle)) {
        *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// Reads an 8-bit RGB or RGBA picture; *marked tells whether its text entries
// include the capture mark.
static bool ReadPngFile(const std::string& path, RgbImage* image, bool* marked,
                        std::string* error) {
    File file(path, "rb");
    if (!file.handle) {
        *error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string pngError;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &pngError, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        *error = "out of memory reading " + path;
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        *error = "cannot read " + path + ": " + pngError;
        return false;
    }
    png_init_io(png, file.handle);
    png_read_info(png, info);
    const png_byte colorType = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) != 8 ||
        (colorType != PNG_COLOR_TYPE_RGB && colorType != PNG_COLOR_TYPE_RGB_ALPHA)) {
        png_destroy_read_struct(&png, &info, nullptr);
        *error = path + " is not an 8-bit RGB picture";
        return false;
    }
    png_textp texts = nullptr;
    int count = png_get_text(png, info, &texts, nullptr);
    *marked = false;
    for (int i = 0; i < count; ++i) {
        *marked = *marked || (std::strcmp(texts[i].key, "Software") == 0 &&
                              std::strcmp(texts[i].text, kCaptureMark) == 0);
    }
    if (colorType == PNG_COLOR_TYPE_RGB_ALPHA) {
        // This must be requested before png_read_update_info. Without it an RGBA row would bring
        // four bytes per pixel into a buffer with room for three.
        png_set_strip_alpha(png);
    }
    png_read_update_info(png, info);
    image->width = (int)png_get_image_width(png, info);
    image->height = (int)png_get_image_height(png, info);
    image->pixels.assign((size_t)image->width * image->height * 3, 0);
    for (int y = 0; y < image->height; ++y) {
        png_read_row(png, &image->pixels[(size_t)y * image->width * 3], nullptr);
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool ReadPng(const std::string& path, RgbImage* image, std::string* error) {
    bool marked = false;
    return ReadPngFile(path, image, &marked, error);
}

// Only pictures this tool writes carry the mark, and they are 8-bit RGB.
bool IsCapturePng(const std::string& path) {
    RgbImage image;
    bool marked = false;
    std::string error;
    // A file that cannot be read counts as unmarked and its message is dropped. The rows are
    // decoded too, so a marked file cut off in its image data is not recognised.
    return ReadPngFile(path, &image, &marked, &error) && marked;
}

RgbImage FromBottomRowFirst(const std::vector<unsigned char>& rows, int width, int height) {
    RgbImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(rows.size());
    const size_t stride = (size_t)width * 3;
    for (int y = 0; y < height; ++y) {
        // With a height of 3 the source rows are taken in the order 2, 1, 0. rows must hold height
        // * width * 3 bytes without padding.
        std::copy_n(&rows[(size_t)(height - 1 - y) * stride], stride,
                    &image.pixels[(size_t)y * stride]);
    }
    return image;
}
