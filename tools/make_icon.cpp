// make_icon.cpp -- writes the desktop icon: a fire planet resting on a blue
// grid floor under a starry sky, with its mirror image below the floor.
//
// Usage: veltmoor-icon SIZE FILE.png   one size as PNG
//        veltmoor-icon svg FILE.svg     the same picture, scalable
//        veltmoor-icon --ico FILE.ico   the Windows icon: 16 to 256 pixels
//        veltmoor-icon --header SIZE FILE.h   one size as C++ source (RGBA
//                                       bytes, top row first) for a program
//                                       to build in
// Deterministic: the same bytes every run.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <png.h>

#include "tools/hash.h"

struct Rgba {
    double r, g, b, a;
};

// Paints src over dst.
static Rgba Over(Rgba dst, Rgba src) {
    double a = src.a + dst.a * (1.0 - src.a);
    if (a <= 0.0) {
        return {0, 0, 0, 0};
    }
    return {(src.r * src.a + dst.r * dst.a * (1.0 - src.a)) / a,
            (src.g * src.a + dst.g * dst.a * (1.0 - src.a)) / a,
            (src.b * src.a + dst.b * dst.a * (1.0 - src.a)) / a, a};
}

// The colour of the fire planet at a point of its disc (u, v in -1..1).
static Rgba Planet(double u, double v, double brightness) {
    double z = std::sqrt(std::fmax(0.0, 1.0 - u * u - v * v));
    double light = std::fmax(0.15, (u * -0.5 + v * 0.6 + z * 0.62));
    double bands = 0.5 + 0.5 * std::sin(v * 9.0 + std::sin(u * 5.0) * 1.5);
    Rgba deep = {0.55, 0.06, 0.02, 1}, bright = {1.0, 0.78, 0.25, 1};
    Rgba c = {deep.r + (bright.r - deep.r) * bands, deep.g + (bright.g - deep.g) * bands,
              deep.b + (bright.b - deep.b) * bands, 1};
    double k = light * brightness;
    return {std::fmin(1, c.r * k), std::fmin(1, c.g * k), std::fmin(1, c.b * k), 1};
}

// One sample of the picture at x, y in 0..1 (y down).
static Rgba Sample(double x, double y) {
    // Rounded square background.
    double dx = std::fabs(x - 0.5) - 0.5 + 0.18, dy = std::fabs(y - 0.5) - 0.5 + 0.18;
    double outside = std::hypot(std::fmax(dx, 0.0), std::fmax(dy, 0.0)) - 0.18;
    if (outside > 0.0) {
        return {0, 0, 0, 0};
    }
    const double horizon = 0.62;
    Rgba c;
    if (y < horizon) {
        double t = y / horizon;
        c = {0.02 + 0.06 * t, 0.03 + 0.08 * t, 0.12 + 0.20 * t, 1};
    } else {
        double t = (y - horizon) / (1.0 - horizon);
        c = {0.02, 0.04 + 0.03 * (1 - t), 0.10 + 0.10 * (1 - t), 1};
    }
    // Stars in the sky.
    if (y < horizon - 0.03) {
        int cx = (int)(x * 24), cy = (int)(y * 24);
        std::uint32_t h = Hash((std::uint32_t)cx, (std::uint32_t)cy, 17);
        if (h % 5 == 0) {
            double sx = (cx + 0.5) / 24.0 + ((h >> 8) % 100 - 50) / 2400.0;
            double sy = (cy + 0.5) / 24.0 + ((h >> 16) % 100 - 50) / 2400.0;
            double d = std::hypot(x - sx, y - sy) * 24.0;
            double glow = std::exp(-d * d * 40.0) * (0.5 + ((h >> 4) % 50) / 100.0);
            c = Over(c, {0.85, 0.9, 1.0, std::fmin(1.0, glow)});
        }
    }
    // Grid floor in perspective below the horizon.
    if (y > horizon) {
        double depth = (y - horizon);
        double zf = 0.08 / depth;         // distance into the floor
        double xf = (x - 0.5) * zf * 6.0; // sideways position
        double along = std::fabs(std::fmod(zf * 3.0, 1.0) - 0.5);
        double across = std::fabs(std::fmod(xf + 100.5, 1.0) - 0.5);
        double width = 0.04 / std::fmax(zf, 0.2);
        double line = std::fmax(along > 0.5 - width ? 1.0 : 0.0, across > 0.5 - width ? 1.0 : 0.0);
        c = Over(c, {0.5, 0.7, 1.0, line * std::fmin(1.0, depth * 4.0) * 0.7});
    }
    // The planet and its fogged mirror image.
    const double px = 0.5, py = 0.40, pr = 0.22;
    double u = (x - px) / pr, v = (y - py) / pr;
    if (u * u + v * v < 1.0) {
        c = Over(c, Planet(u, -v, 1.0));
    }
    double my = 2.0 * (horizon + 0.0) - py;
    double mv = (y - my) / pr;
    if (y > horizon && u * u + mv * mv < 1.0) {
        Rgba m = Planet(u, mv, 0.45);
        m.a = 0.9;
        c = Over(c, m);
    }
    return c;
}

// The icon at one size: RGBA rows, top row first, straight (not
// premultiplied) alpha, each pixel the mean of 4 x 4 samples.
static std::vector<png_byte> RenderIcon(int size) {
    const int grid = 4; // supersampling per axis
    std::vector<png_byte> pixels((size_t)size * size * 4);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < grid; ++sy) {
                for (int sx = 0; sx < grid; ++sx) {
                    Rgba s =
                        Sample((px + (sx + 0.5) / grid) / size, (py + (sy + 0.5) / grid) / size);
                    r += s.r * s.a;
                    g += s.g * s.a;
                    b += s.b * s.a;
                    a += s.a;
                }
            }
            png_byte* out = &pixels[((size_t)py * size + px) * 4];
            out[0] = a > 0 ? (png_byte)std::lround(255.0 * r / a) : 0;
            out[1] = a > 0 ? (png_byte)std::lround(255.0 * g / a) : 0;
            out[2] = a > 0 ? (png_byte)std::lround(255.0 * b / a) : 0;
            out[3] = (png_byte)std::lround(255.0 * a / (grid * grid));
        }
    }
    return pixels;
}

// Little-endian fields of the icon file.
static void Put16(std::vector<png_byte>* out, unsigned value) {
    out->push_back((png_byte)(value & 0xFF));
    out->push_back((png_byte)((value >> 8) & 0xFF));
}

static void Put32(std::vector<png_byte>* out, unsigned long value) {
    Put16(out, (unsigned)(value & 0xFFFF));
    Put16(out, (unsigned)((value >> 16) & 0xFFFF));
}

// One icon image as a device-independent bitmap: a 40-byte info header whose
// height counts the colour rows and the mask rows, 32-bit BGRA rows bottom
// row first, then the 1-bit transparency mask (set where alpha is 0), each
// mask row padded to 4 bytes.
static std::vector<png_byte> IconBitmap(const std::vector<png_byte>& rgba, int size) {
    std::vector<png_byte> out;
    Put32(&out, 40);
    Put32(&out, (unsigned long)size);
    Put32(&out, (unsigned long)size * 2);
    Put16(&out, 1);
    Put16(&out, 32);
    for (int i = 0; i < 6; ++i) {
        Put32(&out, 0); // no compression; the remaining fields unused
    }
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            const png_byte* p = &rgba[((size_t)y * size + x) * 4];
            out.push_back(p[2]);
            out.push_back(p[1]);
            out.push_back(p[0]);
            out.push_back(p[3]);
        }
    }
    const int maskRow = ((size + 31) / 32) * 4;
    for (int y = size - 1; y >= 0; --y) {
        std::vector<png_byte> row((size_t)maskRow, 0);
        for (int x = 0; x < size; ++x) {
            if (rgba[((size_t)y * size + x) * 4 + 3] == 0) {
                row[(size_t)x / 8] |= (png_byte)(0x80 >> (x % 8));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// The icon at one size as PNG bytes, or empty on failure.
static std::vector<png_byte> PngBytes(const std::vector<png_byte>& rgba, int size) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32)size;
    image.height = (png_uint_32)size;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t length = 0;
    if (!png_image_write_to_memory(&image, nullptr, &length, 0, rgba.data(), 0, nullptr)) {
        return {};
    }
    std::vector<png_byte> bytes(length);
    if (!png_image_write_to_memory(&image, bytes.data(), &length, 0, rgba.data(), 0, nullptr)) {
        return {};
    }
    bytes.resize(length);
    return bytes;
}

// Writes an icon file with one image per size: bitmaps up to 48 pixels, which
// every version of the system reads, and a PNG for 256, as large icons are
// stored. The directory: a 6-byte header, then 16 bytes per image.
static int WriteIco(const char* path) {
    const int sizes[] = {16, 24, 32, 48, 256};
    const int count = (int)(sizeof sizes / sizeof sizes[0]);
    std::vector<std::vector<png_byte>> images;
    for (int size : sizes) {
        std::vector<png_byte> rgba = RenderIcon(size);
        images.push_back(size >= 256 ? PngBytes(rgba, size) : IconBitmap(rgba, size));
        if (images.back().empty()) {
            std::fprintf(stderr, "veltmoor-icon: cannot encode the %d-pixel image\n", size);
            return 1;
        }
    }
    std::vector<png_byte> file;
    Put16(&file, 0); // reserved
    Put16(&file, 1); // an icon, not a cursor
    Put16(&file, (unsigned)count);
    unsigned long offset = 6 + 16 * (unsigned long)count;
    for (int i = 0; i < count; ++i) {
        file.push_back((png_byte)(sizes[i] >= 256 ? 0 : sizes[i])); // 0 stands for 256
        file.push_back((png_byte)(sizes[i] >= 256 ? 0 : sizes[i]));
        file.push_back(0); // no palette
        file.push_back(0); // reserved
        Put16(&file, 1);   // colour planes
        Put16(&file, 32);  // bits per pixel
        Put32(&file, (unsigned long)images[i].size());
        Put32(&file, offset);
        offset += (unsigned long)images[i].size();
    }
    for (const std::vector<png_byte>& image : images) {
        file.insert(file.end(), image.begin(), image.end());
    }
    std::FILE* out = std::fopen(path, "wb");
    if (!out) {
        std::fprintf(stderr, "veltmoor-icon: cannot write %s\n", path);
        return 1;
    }
    bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    written = std::fclose(out) == 0 && written;
    if (!written) {
        std::fprintf(stderr, "veltmoor-icon: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

// ---- the scalable icon: the same picture from shapes and gradients ----

// An SVG colour from channels in 0..1.
static void PutColour(std::FILE* f, double r, double g, double b) {
    std::fprintf(f, "#%02x%02x%02x", (int)std::lround(255 * r), (int)std::lround(255 * g),
                 (int)std::lround(255 * b));
}

// Writes the icon as SVG on a 256-unit square: sky, the same stars, the
// floor grid's lines, the planet and its dimmed mirror image.
static int WriteSvg(const char* path) {
    std::FILE* f = std::fopen(path, "w");
    if (!f) {
        std::fprintf(stderr, "veltmoor-icon: cannot write %s\n", path);
        return 1;
    }
    const double s = 256, horizon = 0.62, px = 0.5, py = 0.40, pr = 0.22;
    std::fprintf(f, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                    "viewBox=\"0 0 256 256\">\n<defs>\n");
    std::fprintf(f,
                 "<clipPath id=\"tile\"><rect width=\"256\" height=\"256\" rx=\"%.2f\"/>"
                 "</clipPath>\n",
                 0.18 * s);
    std::fprintf(f,
                 "<clipPath id=\"floor\"><rect y=\"%.2f\" width=\"256\" height=\"%.2f\"/>"
                 "</clipPath>\n",
                 horizon * s, (1 - horizon) * s);
    std::fprintf(f, "<linearGradient id=\"sky\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
                    "<stop offset=\"0\" stop-color=\"");
    PutColour(f, 0.02, 0.03, 0.12);
    std::fprintf(f, "\"/><stop offset=\"%.2f\" stop-color=\"", horizon);
    PutColour(f, 0.08, 0.11, 0.32);
    std::fprintf(f, "\"/><stop offset=\"%.2f\" stop-color=\"", horizon);
    PutColour(f, 0.02, 0.07, 0.20);
    std::fprintf(f, "\"/><stop offset=\"1\" stop-color=\"");
    PutColour(f, 0.02, 0.04, 0.10);
    std::fprintf(f, "\"/></linearGradient>\n");
    // The grid fades in below the horizon, as the floor's lines do.
    std::fprintf(f,
                 "<linearGradient id=\"grid\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" "
                 "y1=\"%.2f\" x2=\"0\" y2=\"%.2f\"><stop offset=\"0\" stop-color=\"#80b3ff\" "
                 "stop-opacity=\"0\"/><stop offset=\"1\" stop-color=\"#80b3ff\" "
                 "stop-opacity=\"0.7\"/></linearGradient>\n",
                 horizon * s, (horizon + 0.25) * s);
    // The planet lit from the upper left, bright bands to deep red.
    for (int mirror = 0; mirror < 2; ++mirror) {
        double k = mirror ? 0.45 : 1.0;
        std::fprintf(f,
                     "<radialGradient id=\"planet%d\" cx=\"0.5\" cy=\"0.5\" r=\"0.5\" "
                     "fx=\"0.32\" fy=\"%s\"><stop offset=\"0\" stop-color=\"",
                     mirror, mirror ? "0.68" : "0.32");
        PutColour(f, 1.0 * k, 0.78 * k, 0.25 * k);
        std::fprintf(f, "\"/><stop offset=\"0.6\" stop-color=\"");
        PutColour(f, 0.80 * k, 0.30 * k, 0.08 * k);
        std::fprintf(f, "\"/><stop offset=\"1\" stop-color=\"");
        PutColour(f, 0.25 * k, 0.03 * k, 0.01 * k);
        std::fprintf(f, "\"/></radialGradient>\n");
    }
    std::fprintf(f, "</defs>\n<g clip-path=\"url(#tile)\">\n"
                    "<rect width=\"256\" height=\"256\" fill=\"url(#sky)\"/>\n");
    // The stars of the bitmap icon: the same cells, hash and places.
    for (int cy = 0; cy < 24; ++cy) {
        for (int cx = 0; cx < 24; ++cx) {
            std::uint32_t h = Hash((std::uint32_t)cx, (std::uint32_t)cy, 17);
            double sx = (cx + 0.5) / 24.0 + ((h >> 8) % 100 - 50) / 2400.0;
            double sy = (cy + 0.5) / 24.0 + ((h >> 16) % 100 - 50) / 2400.0;
            if (h % 5 != 0 || sy >= horizon - 0.03) {
                continue;
            }
            std::fprintf(f,
                         "<circle cx=\"%.2f\" cy=\"%.2f\" r=\"%.2f\" fill=\"#d9e6ff\" "
                         "fill-opacity=\"%.2f\"/>\n",
                         sx * s, sy * s, 0.0065 * s, 0.5 + ((h >> 4) % 50) / 100.0);
        }
    }
    // Floor lines: across at depth 0.24 / n, along towards the vanishing point.
    std::fprintf(f, "<g stroke=\"url(#grid)\" stroke-width=\"2\" clip-path=\"url(#floor)\">\n");
    for (int n = 1; n <= 12; ++n) {
        double y = (horizon + 0.24 / n) * s;
        std::fprintf(f, "<line x1=\"0\" y1=\"%.2f\" x2=\"256\" y2=\"%.2f\"/>\n", y, y);
    }
    for (int m = -1; m <= 2; ++m) {
        double bottom = 0.5 + (m - 0.5) * (1 - horizon) / 0.48;
        std::fprintf(f, "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"256\"/>\n", 0.5 * s,
                     horizon * s, bottom * s);
    }
    std::fprintf(f, "</g>\n");
    // The planet and its mirror image, each with the wavy dark bands where
    // sin(9 v + 1.5 sin(5 u)) is -1 (v up on the planet, down in the mirror).
    for (int mirror = 0; mirror < 2; ++mirror) {
        double cy = mirror ? 2 * horizon - py : py, up = mirror ? 1 : -1;
        std::fprintf(f,
                     "<clipPath id=\"disc%d\"><circle cx=\"%.2f\" cy=\"%.2f\" r=\"%.2f\"/>"
                     "</clipPath>\n<g clip-path=\"url(#%s)\" opacity=\"%s\">\n",
                     mirror, px * s, cy * s, pr * s, mirror ? "floor" : "tile",
                     mirror ? "0.9" : "1");
        std::fprintf(f, "<circle cx=\"%.2f\" cy=\"%.2f\" r=\"%.2f\" fill=\"url(#planet%d)\"/>\n",
                     px * s, cy * s, pr * s, mirror);
        std::fprintf(f, "<g clip-path=\"url(#disc%d)\" fill=\"none\" stroke=\"", mirror);
        PutColour(f, 0.45 * (mirror ? 0.45 : 1), 0.04, 0.02);
        std::fprintf(f, "\" stroke-opacity=\"0.55\" stroke-width=\"%.2f\">\n", 0.06 * s);
        for (int k = -2; k <= 2; ++k) {
            std::fprintf(f, "<polyline points=\"");
            for (int i = 0; i <= 20; ++i) {
                double u = -1.0 + i / 10.0;
                double v = (-1.5707963 + 6.2831853 * k - 1.5 * std::sin(5.0 * u)) / 9.0;
                std::fprintf(f, "%s%.2f,%.2f", i ? " " : "", (px + u * pr) * s,
                             (cy + up * v * pr) * s);
            }
            std::fprintf(f, "\"/>\n");
        }
        std::fprintf(f, "</g>\n</g>\n");
    }
    std::fprintf(f, "</g>\n</svg>\n");
    if (std::fclose(f) != 0) {
        std::fprintf(stderr, "veltmoor-icon: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

// The icon at one size as kProgramIconSize and kProgramIconPixels.
static int WriteHeader(int size, const char* path) {
    std::vector<png_byte> pixels = RenderIcon(size);
    std::FILE* f = std::fopen(path, "w");
    if (!f) {
        std::fprintf(stderr, "veltmoor-icon: cannot write %s\n", path);
        return 1;
    }
    std::fprintf(f,
                 "// Written by veltmoor-icon: the program's icon, %d x %d RGBA, top row first.\n"
                 "#pragma once\n\nstatic const int kProgramIconSize = %d;\n"
                 "static const unsigned char kProgramIconPixels[] = {",
                 size, size, size);
    for (size_t i = 0; i < pixels.size(); ++i) {
        std::fprintf(f, "%s%u,", i % 16 ? "" : "\n", (unsigned)pixels[i]);
    }
    std::fprintf(f, "\n};\n");
    if (std::fclose(f) != 0) {
        std::fprintf(stderr, "veltmoor-icon: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--header") == 0 && std::atoi(argv[2]) >= 16 &&
        std::atoi(argv[2]) <= 256) {
        return WriteHeader(std::atoi(argv[2]), argv[3]);
    }
    if (argc == 3 && std::strcmp(argv[1], "svg") == 0) {
        return WriteSvg(argv[2]);
    }
    if (argc == 3 && std::strcmp(argv[1], "--ico") == 0) {
        return WriteIco(argv[2]);
    }
    if (argc != 3 || std::atoi(argv[1]) < 16 || std::atoi(argv[1]) > 1024) {
        std::fprintf(stderr, "usage: veltmoor-icon SIZE FILE.png  (SIZE 16..1024)\n"
                             "       veltmoor-icon svg FILE.svg\n"
                             "       veltmoor-icon --ico FILE.ico\n"
                             "       veltmoor-icon --header SIZE FILE.h  (SIZE 16..256)\n");
        return 2;
    }
    const int size = std::atoi(argv[1]);
    std::vector<png_byte> pixels = RenderIcon(size);
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32)size;
    image.height = (png_uint_32)size;
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, argv[2], 0, pixels.data(), 0, nullptr)) {
        std::fprintf(stderr, "veltmoor-icon: cannot write %s: %s\n", argv[2], image.message);
        return 1;
    }
    return 0;
}
