// make_images.cpp -- veltmoor-images: writes the program's three textures,
// "rocket.bmp", "fire.bmp" and "stars.bmp", into the folder given as the one
// argument. The pictures come from our own hash and noise, so every run
// writes the same bytes.
//
// Image rows are kept bottom row first (row y is texture t = y / size), which
// is also the order of a bottom-up BMP file.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/hash.h"

namespace {

const int kSize = 256;
const float kPi = 3.14159265358979f;

struct Rgb {
    float r, g, b;
};

Rgb operator+(Rgb a, Rgb b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
Rgb operator*(Rgb a, float k) {
    return {a.r * k, a.g * k, a.b * k};
}
Rgb Mix(Rgb a, Rgb b, float k) {
    return a * (1.0f - k) + b * k;
}

struct Image {
    std::vector<Rgb> pixels = std::vector<Rgb>(kSize * kSize, Rgb{0, 0, 0});
    Rgb& At(int x, int y) {
        x = ((x % kSize) + kSize) % kSize; // wraps, so shapes tile across edges
        y = ((y % kSize) + kSize) % kSize;
        return pixels[y * kSize + x];
    }
};

// ---- hash and noise ----

// A number in [0, 1) from the hash.
float Unit(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    return (Hash(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

float Fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

int Wrap(int i, int period) {
    return ((i % period) + period) % period;
}

// Gradient noise in about -1 ... 1 whose lattice repeats every periodX by
// periodY cells, so it tiles when the picture spans whole periods.
float Noise(float x, float y, int periodX, int periodY, std::uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0;
    const float fy = y - y0;
    float corner[4];
    for (int i = 0; i < 4; ++i) {
        const int cx = i & 1;
        const int cy = i >> 1;
        const float angle = 2 * kPi * Unit(Wrap(x0 + cx, periodX), Wrap(y0 + cy, periodY), seed);
        corner[i] = std::cos(angle) * (fx - cx) + std::sin(angle) * (fy - cy);
    }
    const float u = Fade(fx);
    const float v = Fade(fy);
    const float bottom = corner[0] + (corner[1] - corner[0]) * u;
    const float top = corner[2] + (corner[3] - corner[2]) * u;
    return 1.41f * (bottom + (top - bottom) * v);
}

// Octaves of Noise over the unit square (u, v in 0 ... 1), tileable; with
// turbulence the octaves are folded (absolute values) into billowy shapes.
float Fractal(float u, float v, int periodX, int periodY, int octaves, std::uint32_t seed,
              bool turbulence = false) {
    float sum = 0;
    float amplitude = 0.5f;
    for (int octave = 0; octave < octaves; ++octave) {
        float n = Noise(u * periodX, v * periodY, periodX, periodY, seed + octave * 101);
        sum += amplitude * (turbulence ? std::fabs(n) : n);
        periodX *= 2;
        periodY *= 2;
        amplitude *= 0.5f;
    }
    return sum;
}

float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

float SmoothStep(float edge0, float edge1, float v) {
    float t = Clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

// ---- stars ----

// Adds a round soft spot of light, wrapping across the edges.
void AddGlow(Image& image, float cx, float cy, float sigma, Rgb color) {
    const int reach = static_cast<int>(std::ceil(sigma * 3.5f));
    for (int y = static_cast<int>(cy) - reach; y <= static_cast<int>(cy) + reach; ++y) {
        for (int x = static_cast<int>(cx) - reach; x <= static_cast<int>(cx) + reach; ++x) {
            const float dx = x + 0.5f - cx;
            const float dy = y + 0.5f - cy;
            const float falloff = std::exp(-(dx * dx + dy * dy) / (2 * sigma * sigma));
            image.At(x, y) = image.At(x, y) + color * falloff;
        }
    }
}

// Adds thin horizontal and vertical rays through a bright star.
void AddSpikes(Image& image, float cx, float cy, float length, Rgb color) {
    const int reach = static_cast<int>(length);
    for (int d = -reach; d <= reach; ++d) {
        const float fall = std::pow(1.0f - std::fabs(static_cast<float>(d)) / (reach + 1), 3.0f);
        for (int side = -1; side <= 1; ++side) {
            const float k = side == 0 ? 1.0f : 0.25f;
            image.At(static_cast<int>(cx) + d, static_cast<int>(cy) + side) =
                image.At(static_cast<int>(cx) + d, static_cast<int>(cy) + side) +
                color * (fall * k);
            image.At(static_cast<int>(cx) + side, static_cast<int>(cy) + d) =
                image.At(static_cast<int>(cx) + side, static_cast<int>(cy) + d) +
                color * (fall * k);
        }
    }
}

// A star colour from blue-white through white and yellow to orange-red.
Rgb StarTint(float t) {
    const Rgb tints[] = {{0.70f, 0.80f, 1.00f}, {0.85f, 0.90f, 1.00f}, {1.00f, 1.00f, 1.00f},
                         {1.00f, 0.95f, 0.80f}, {1.00f, 0.82f, 0.60f}, {1.00f, 0.65f, 0.50f}};
    const int last = sizeof tints / sizeof tints[0] - 1;
    const float at = Clamp01(t) * last;
    const int i = static_cast<int>(at) < last ? static_cast<int>(at) : last - 1;
    return Mix(tints[i], tints[i + 1], at - i);
}

Image MakeStars() {
    Image image;
    // Night sky with faint drifting nebulae in violet and blue.
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float u = x / static_cast<float>(kSize);
            const float v = y / static_cast<float>(kSize);
            const float cloud = Fractal(u, v, 3, 3, 6, 11);
            const float hue = Clamp01(0.5f + 1.5f * Fractal(u, v, 2, 2, 3, 23));
            const float wisps = Clamp01(0.5f - Fractal(u, v, 6, 6, 5, 37, true) * 1.6f);
            const float density = std::pow(SmoothStep(-0.05f, 0.45f, cloud), 1.6f);
            const Rgb violet = {0.20f, 0.06f, 0.28f};
            const Rgb blue = {0.04f, 0.12f, 0.30f};
            const Rgb nebula = Mix(violet, blue, hue) * (density * (1.0f + 1.5f * wisps));
            image.At(x, y) = Rgb{0.008f, 0.010f, 0.030f} + nebula;
        }
    }
    // A few soft glows: distant clusters and gas lit from inside.
    const Rgb glowTints[] = {{0.30f, 0.20f, 0.45f},
                             {0.15f, 0.25f, 0.45f},
                             {0.45f, 0.22f, 0.30f},
                             {0.20f, 0.30f, 0.40f},
                             {0.35f, 0.30f, 0.45f}};
    for (int i = 0; i < 5; ++i) {
        const float cx = Unit(i, 1, 71) * kSize;
        const float cy = Unit(i, 2, 71) * kSize;
        const float sigma = 10 + 16 * Unit(i, 3, 71);
        AddGlow(image, cx, cy, sigma, glowTints[i] * 0.30f);
        AddGlow(image, cx, cy, sigma * 0.35f, glowTints[i] * 0.18f);
    }
    // Many faint stars, thicker where the nebula is dense, some medium ones
    // and a handful of bright ones with halo and rays.
    for (int i = 0; i < 1400; ++i) {
        const float cx = Unit(i, 1, 91) * kSize;
        const float cy = Unit(i, 2, 91) * kSize;
        const float cloud = Fractal(cx / kSize, cy / kSize, 3, 3, 4, 11);
        if (Unit(i, 3, 91) > 0.45f + cloud) {
            continue;
        }
        const float brightness = 0.15f + 0.6f * std::pow(Unit(i, 4, 91), 3.0f);
        AddGlow(image, cx, cy, 0.45f + 0.25f * Unit(i, 5, 91),
                StarTint(Unit(i, 6, 91)) * (brightness * 2.5f));
    }
    for (int i = 0; i < 60; ++i) {
        const float cx = Unit(i, 1, 97) * kSize;
        const float cy = Unit(i, 2, 97) * kSize;
        const Rgb tint = StarTint(Unit(i, 3, 97));
        const float brightness = 0.6f + 0.6f * Unit(i, 4, 97);
        AddGlow(image, cx, cy, 0.7f + 0.4f * Unit(i, 5, 97), tint * (brightness * 3.0f));
        AddGlow(image, cx, cy, 2.5f, tint * (brightness * 0.05f));
    }
    for (int i = 0; i < 9; ++i) {
        const float cx = Unit(i, 1, 103) * kSize;
        const float cy = Unit(i, 2, 103) * kSize;
        const Rgb tint = StarTint(Unit(i, 3, 103));
        const float size = 0.6f + 0.6f * Unit(i, 4, 103);
        AddGlow(image, cx, cy, 1.2f * size, Rgb{1, 1, 1} * 4.0f);
        AddGlow(image, cx, cy, 3.0f * size, tint * 0.35f);
        AddGlow(image, cx, cy, 9.0f * size, tint * 0.06f);
        AddSpikes(image, cx, cy, 7 + 8 * size, tint * 0.5f);
    }
    return image;
}

// ---- fire ----

// Flame colour for a heat value 0 ... 1: deep red, orange, yellow, white.
Rgb FireRamp(float heat) {
    const struct {
        float at;
        Rgb color;
    } stops[] = {{0.00f, {0.18f, 0.00f, 0.00f}}, {0.25f, {0.55f, 0.03f, 0.00f}},
                 {0.45f, {0.90f, 0.22f, 0.00f}}, {0.62f, {1.00f, 0.50f, 0.03f}},
                 {0.78f, {1.00f, 0.78f, 0.18f}}, {0.90f, {1.00f, 0.95f, 0.55f}},
                 {1.00f, {1.00f, 1.00f, 0.90f}}};
    heat = Clamp01(heat);
    for (int i = 1; i < 7; ++i) {
        if (heat <= stops[i].at) {
            const float k = (heat - stops[i - 1].at) / (stops[i].at - stops[i - 1].at);
            return Mix(stops[i - 1].color, stops[i].color, k);
        }
    }
    return stops[6].color;
}

Image MakeFire() {
    Image image;
    // Tongues stretched along t (the flame's length), warped by a slower
    // noise so they lick and curl; every noise spans whole periods, so the
    // picture tiles both ways.
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float u = x / static_cast<float>(kSize);
            const float v = y / static_cast<float>(kSize);
            const float warpU = Fractal(u, v, 3, 2, 4, 201) * 0.18f;
            const float warpV = Fractal(u, v, 3, 2, 4, 211) * 0.30f;
            float wu = u + warpU;
            float wv = v + warpV;
            const float tongues = Fractal(wu, wv, 6, 2, 6, 223, true);
            const float billows = Fractal(wu, wv, 4, 4, 5, 229);
            float heat = 1.0f - tongues * 1.9f;
            heat = heat * 0.8f + (billows + 0.5f) * 0.35f;
            heat = std::pow(Clamp01(heat), 1.5f);
            image.At(x, y) = FireRamp(heat);
        }
    }
    return image;
}

// ---- rocket ----

// 5 x 7 pixel letters, top row first.
const char* Glyph(char c) {
    switch (c) {
    case 'V':
        return "X...XX...XX...XX...X.X.X..X.X...X..";
    case 'E':
        return "XXXXXX....X....XXXX.X....X....XXXXX";
    case 'L':
        return "X....X....X....X....X....X....XXXXX";
    case 'T':
        return "XXXXX..X....X....X....X....X....X..";
    case 'M':
        return "X...XXX.XXX.X.XX...XX...XX...XX...X";
    case 'O':
        return ".XXX.X...XX...XX...XX...XX...X.XXX.";
    case 'R':
        return "XXXX.X...XX...XXXXX.X.X..X..X.X...X";
    default:
        return "";
    }
}

// Paints text with each letter cell scale pixels wide. The text runs along t
// from (s0, t0), tops towards -s, so it reads nose-right on a hull whose s
// runs around to the viewer's right; dir -1 turns it half round for the far
// side, where the nose points left.
void PaintText(Image& image, const char* text, int s0, int t0, int scale, int dir, Rgb ink) {
    for (int n = 0; text[n]; ++n) {
        const std::string glyph = Glyph(text[n]);
        if (glyph.size() < 35) {
            continue;
        }
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 5; ++col) {
                if (glyph[row * 5 + col] != 'X') {
                    continue;
                }
                for (int a = 0; a < scale; ++a) {
                    for (int b = 0; b < scale; ++b) {
                        const int along = (n * 6 + col) * scale + a;
                        const int up = (6 - row) * scale + b;
                        image.At(s0 - dir * up, t0 + dir * along) = ink;
                    }
                }
            }
        }
    }
}

// A round badge: blue disc, white ring, red star.
void PaintBadge(Image& image, float cx, float cy, float radius) {
    for (int y = static_cast<int>(cy - radius) - 2; y <= static_cast<int>(cy + radius) + 2; ++y) {
        for (int x = static_cast<int>(cx - radius) - 2; x <= static_cast<int>(cx + radius) + 2;
             ++x) {
            const float dx = x + 0.5f - cx;
            const float dy = y + 0.5f - cy;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float edge = Clamp01(radius + 0.5f - r);
            if (edge <= 0) {
                continue;
            }
            Rgb color = r > radius * 0.82f ? Rgb{0.95f, 0.95f, 0.95f} : Rgb{0.08f, 0.18f, 0.50f};
            // Five-pointed star: radius swings between inner and outer with angle.
            const float angle = std::atan2(dx, dy);
            const float sector = std::fmod(angle + 2 * kPi + kPi / 5, 2 * kPi / 5) - kPi / 5;
            const float starRadius =
                radius * 0.62f *
                (0.45f + 0.55f * std::pow(std::fabs(std::cos(sector * 2.5f)), 6.0f));
            if (r < starRadius * 1.0f && r < radius * 0.8f) {
                color = {0.85f, 0.12f, 0.10f};
            }
            image.At(x, y) = Mix(image.At(x, y), color, edge);
        }
    }
}

Image MakeRocket() {
    Image image;
    const Rgb paint = {0.90f, 0.90f, 0.91f};
    const Rgb red = {0.78f, 0.10f, 0.08f};
    const Rgb darkRed = {0.45f, 0.04f, 0.04f};
    const Rgb navy = {0.08f, 0.14f, 0.35f};
    // Ring seams (t rows) and the panel width around the hull per ring.
    const int rings[] = {0, 30, 60, 170, 214, 256};
    const int panel = 32;

    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float u = x / static_cast<float>(kSize);
            const float v = y / static_cast<float>(kSize);
            // Paint with soft mottling and faint streaks running aft.
            const float mottle = Fractal(u, v, 4, 4, 5, 301) * 0.035f;
            const float streak = Fractal(u, v * 0.25f, 32, 1, 3, 307) * 0.05f;
            Rgb color = paint * (1.0f + mottle + streak);

            // Coloured band near the front with pinstripes, and a thin one aft.
            if (y >= 180 && y < 200) {
                color = red * (1.0f + mottle);
            } else if ((y >= 176 && y < 178) || (y >= 202 && y < 204)) {
                color = darkRed * (1.0f + mottle);
            } else if (y >= 44 && y < 48) {
                color = navy * (1.0f + mottle);
            }
            // Black and yellow hazard stripes round the tail, diagonal; 16
            // divides the width, so the stripes meet themselves around s.
            if (y >= 8 && y < 24) {
                const bool yellow = Wrap(x + y, 16) < 8;
                color = (yellow ? Rgb{0.95f, 0.72f, 0.08f} : Rgb{0.07f, 0.07f, 0.07f}) *
                        (1.0f + mottle);
            }
            image.At(x, y) = color;
        }
    }

    // The name on either flank, a badge fore and aft of it.
    PaintText(image, "VELTMOOR", 71, 69, 2, 1, navy);
    PaintText(image, "VELTMOOR", 185, 162, 2, -1, navy);
    PaintBadge(image, 128, 115, 14);
    PaintBadge(image, 0, 115, 14);

    // Panel seams: a dark groove with a lit edge beside it, and rivets.
    for (int ring = 1; ring + 1 < static_cast<int>(sizeof rings / sizeof rings[0]); ++ring) {
        const int t = rings[ring];
        for (int x = 0; x < kSize; ++x) {
            image.At(x, t) = image.At(x, t) * 0.45f;
            image.At(x, t + 1) = image.At(x, t + 1) * 1.08f;
            image.At(x, t - 1) = image.At(x, t - 1) * 0.85f;
        }
        for (int x = 4; x < kSize; x += 8) {
            for (int side = -1; side <= 1; side += 2) {
                const int ty = t + side * 4;
                image.At(x, ty) = image.At(x, ty) * 1.15f;
                image.At(x + 1, ty) = image.At(x + 1, ty) * 0.7f;
                image.At(x, ty - 1) = image.At(x, ty - 1) * 0.7f;
            }
        }
    }
    for (int ring = 0; ring + 1 < static_cast<int>(sizeof rings / sizeof rings[0]); ++ring) {
        const int offset = (ring % 2) * panel / 2;
        for (int x = offset; x < kSize + offset; x += panel) {
            for (int y = rings[ring] + 1; y < rings[ring + 1]; ++y) {
                image.At(x, y) = image.At(x, y) * 0.68f;
                image.At(x + 1, y) = image.At(x + 1, y) * 1.06f;
            }
        }
    }

    // Exhaust soot towards the tail, in streaks, fading out up the hull.
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float u = x / static_cast<float>(kSize);
            const float v = y / static_cast<float>(kSize);
            const float streaks = 0.6f + 0.8f * Fractal(u, 0.0f, 24, 1, 3, 401);
            const float soot = std::exp(-v * 11.0f) * Clamp01(streaks) * 0.85f;
            const float grime = Clamp01(Fractal(u, v, 8, 8, 4, 409) * 2.0f) * 0.04f;
            image.At(x, y) =
                image.At(x, y) * (1.0f - soot - grime) + Rgb{0.10f, 0.08f, 0.07f} * soot;
        }
    }
    return image;
}

// ---- output ----

void PutLittle(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

// Writes a 24-bit uncompressed bottom-up BMP; the width is a multiple of 4,
// so rows need no padding.
bool WriteBitmap(const std::string& path, Image& image) {
    const std::uint32_t pixelBytes = kSize * kSize * 3;
    std::vector<unsigned char> out;
    out.push_back('B');
    out.push_back('M');
    PutLittle(out, 54 + pixelBytes, 4); // bfSize
    PutLittle(out, 0, 4);               // bfReserved1, bfReserved2
    PutLittle(out, 54, 4);              // bfOffBits
    PutLittle(out, 40, 4);              // biSize
    PutLittle(out, kSize, 4);           // biWidth
    PutLittle(out, kSize, 4);           // biHeight: positive, bottom-up
    PutLittle(out, 1, 2);               // biPlanes
    PutLittle(out, 24, 2);              // biBitCount
    PutLittle(out, 0, 4);               // biCompression: none
    PutLittle(out, pixelBytes, 4);      // biSizeImage
    PutLittle(out, 2835, 4);            // 72 dpi both ways
    PutLittle(out, 2835, 4);
    PutLittle(out, 0, 4); // biClrUsed
    PutLittle(out, 0, 4); // biClrImportant
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const Rgb c = image.At(x, y);
            out.push_back(static_cast<unsigned char>(Clamp01(c.b) * 255 + 0.5f));
            out.push_back(static_cast<unsigned char>(Clamp01(c.g) * 255 + 0.5f));
            out.push_back(static_cast<unsigned char>(Clamp01(c.r) * 255 + 0.5f));
        }
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    return std::fclose(file) == 0 && written;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: veltmoor-images FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    struct {
        const char* name;
        Image (*make)();
    } images[] = {{"rocket.bmp", MakeRocket}, {"fire.bmp", MakeFire}, {"stars.bmp", MakeStars}};
    for (const auto& entry : images) {
        Image image = entry.make();
        const std::string path = folder + "/" + entry.name;
        if (!WriteBitmap(path, image)) {
            std::fprintf(stderr, "veltmoor-images: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
