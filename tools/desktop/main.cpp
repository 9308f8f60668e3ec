// Paints the launcher icon: a fan of two cards on green felt under a rising sun.
//   lumora-icon OUT.png [SIZE]
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Paints shapes into a square in-memory RGBA picture and saves it as a PNG. Each shape is a pair
// of functions handed to Picture::fill, one testing whether a point is inside and one giving its
// colour, and blend lays the result over what is already there. Call order is therefore depth
// order: felt, sun, left card, right card, heart. Positions are fractions of the picture's side,
// so the same drawing works at any accepted size.
struct Rgba {
    float r, g, b, a;
};

class Picture {
public:
    explicit Picture(int size) : n_(size), px_(static_cast<size_t>(size) * size * 4, 0) {}

    // Paints where `inside(u, v)` holds, u and v in 0..1 (v down), 4x4 samples a pixel.
    void fill(const std::function<bool(float, float)>& inside,
              const std::function<Rgba(float, float)>& colour) {
        for (int y = 0; y < n_; ++y) {
            for (int x = 0; x < n_; ++x) {
                int hits = 0;
                for (int s = 0; s < 16; ++s) {
                    // The 16 samples form a 4x4 grid: s % 4 picks the column and s / 4 the row, at
                    // offsets 0.125, 0.375, 0.625 and 0.875 of a pixel.
                    const float u = (x + (s % 4 + 0.5f) / 4.0f) / n_;
                    const float v = (y + (s / 4 + 0.5f) / 4.0f) / n_;
                    if (inside(u, v)) ++hits;
                }
                if (hits == 0) continue;
                // Colour is taken once, at the pixel's centre, which on an edge may lie just
                // outside the shape, so colour functions must cope with that.
                const float u = (x + 0.5f) / n_, v = (y + 0.5f) / n_;
                blend(x, y, colour(u, v), hits / 16.0f);
            }
        }
    }

    const std::vector<uint8_t>& pixels() const { return px_; }
    int size() const { return n_; }

private:
    // Source-over blending with colour stored unmultiplied by alpha, hence the division by out.
    // White at cover 0.5 on an empty pixel gives out 0.5, colour 255 and alpha 128. Either a or
    // the existing alpha must be above zero, or the division is by zero.
    void blend(int x, int y, Rgba c, float cover) {
        uint8_t* p = &px_[(static_cast<size_t>(y) * n_ + x) * 4];
        const float a = c.a * cover, under = p[3] / 255.0f;
        const float out = a + under * (1 - a);
        auto mix = [&](float src, uint8_t dst) {
            return static_cast<uint8_t>(
                std::clamp(std::lround((src * 255 * a + dst * under * (1 - a)) / out), 0L, 255L));
        };
        p[0] = mix(c.r, p[0]);
        p[1] = mix(c.g, p[1]);
        p[2] = mix(c.b, p[2]);
        p[3] = static_cast<uint8_t>(std::lround(out * 255));
    }
    int n_;
    std::vector<uint8_t> px_;
};

// The half sizes hw and hh include the corner radius r; angle is in radians, and positive turns
// clockwise because v points down.
bool roundedBox(float u, float v, float cx, float cy, float hw, float hh, float r, float angle) {
    // Into the box's own frame, then a rounded-rectangle test.
    const float c = std::cos(angle), s = std::sin(angle);
    const float x = (u - cx) * c + (v - cy) * s, y = -(u - cx) * s + (v - cy) * c;
    const float dx = std::max(std::fabs(x) - (hw - r), 0.0f);
    const float dy = std::max(std::fabs(y) - (hh - r), 0.0f);
    return std::fabs(x) <= hw && std::fabs(y) <= hh && dx * dx + dy * dy <= r * r;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: lumora-icon OUT.png [SIZE]\n");
        return 2;
    }
    // Text that is not a number becomes 0 in atoi and is then raised to 16.
    const int size = argc > 2 ? std::clamp(std::atoi(argv[2]), 16, 1024) : 256;
    Picture p(size);
    // Felt tile.
    p.fill([](float u, float v) { return roundedBox(u, v, 0.5f, 0.5f, 0.47f, 0.47f, 0.12f, 0); },
           [](float u, float v) {
               const float d = std::hypot(u - 0.5f, v - 0.45f);
               const float light = 1.0f - 0.6f * std::min(d, 0.7f);
               return Rgba{0.07f * light, 0.45f * light, 0.25f * light, 1};
           });
    // The sun behind the cards.
    p.fill([](float u, float v) { return std::hypot(u - 0.5f, v - 0.36f) < 0.2f; },
           [](float u, float v) {
               // d runs from 0 at the centre to 1 at the rim, where alpha falls to 0.5 and the
               // felt shows through.
               const float d = std::hypot(u - 0.5f, v - 0.36f) / 0.2f;
               return Rgba{1.0f, 0.85f - 0.2f * d, 0.35f, 1.0f - 0.5f * d * d};
           });
    // Two cards fanned; the front one carries a red heart.
    const float tilt[2] = {-0.3f, 0.22f};
    const float cxs[2] = {0.42f, 0.58f};
    for (int k = 0; k < 2; ++k) {
        // The dark box is 0.01 larger on each side than the light one painted next, which leaves a
        // thin outline.
        p.fill(
            [&](float u, float v) {
                return roundedBox(u, v, cxs[k], 0.6f, 0.17f, 0.24f, 0.03f, tilt[k]);
            },
            [](float, float) {
                return Rgba{0.2f, 0.2f, 0.25f, 1};
            });
        p.fill(
            [&](float u, float v) {
                return roundedBox(u, v, cxs[k], 0.6f, 0.16f, 0.23f, 0.025f, tilt[k]);
            },
            [](float, float) {
                return Rgba{0.99f, 0.98f, 0.95f, 1};
            });
    }
    p.fill(
        [](float u, float v) {
            // Heart curve, with v negated so that it stands upright; 0.58 and 0.6 repeat the front
            // card's centre and must move with it.
            const float x = (u - 0.58f) / 0.07f, y = -(v - 0.6f) / 0.07f + 0.15f;
            const float a = x * x + y * y - 1.0f;
            return a * a * a - x * x * y * y * y <= 0.0f;
        },
        [](float, float) {
            return Rgba{0.8f, 0.12f, 0.16f, 1};
        });

    std::vector<uint8_t> pixels = p.pixels();
    // The surface borrows this buffer instead of copying it, so pixels must outlive it. RGBA32
    // means bytes in R, G, B, A order on any endianness, as blend writes them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size, size, 32,
                                                              size * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface || IMG_SavePNG(surface, argv[1]) != 0) {
        std::fprintf(stderr, "lumora-icon: %s\n", SDL_GetError());
        return 1;
    }
    SDL_FreeSurface(surface);
    return 0;
}
