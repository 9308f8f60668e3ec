#include "scene/EffectArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace lumora::shell {
namespace {

constexpr float kPi = 3.14159265358979f;

// Straight-alpha RGBA canvas with "over" blending of soft-edged shapes. The shapes
// are evaluated only inside their bounding boxes, so a frame costs little to draw.
class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 4, 0) {}

    std::vector<uint8_t> take() { return std::move(px_); }
    std::vector<uint8_t>& pixels() { return px_; }

    void blend(int x, int y, float r, float g, float b, float a) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_ || a <= 0.0f) return;
        a = std::min(a, 1.0f);
        uint8_t* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
        const float under = p[3] / 255.0f;
        const float out = a + under * (1.0f - a);
        auto mix = [&](float src, uint8_t dst) {
            const float v = (src * 255.0f * a + dst * under * (1.0f - a)) / out;
            return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
        };
        p[0] = mix(r, p[0]);
        p[1] = mix(g, p[1]);
        p[2] = mix(b, p[2]);
        p[3] = static_cast<uint8_t>(out * 255.0f + 0.5f);
    }

    // A disc of radius `r` with a soft rim `soft` pixels wide, alpha `a` in its middle.
    void disc(float cx, float cy, float r, float soft, float cr, float cg, float cb, float a) {
        const int x0 = static_cast<int>(std::floor(cx - r - soft));
        const int x1 = static_cast<int>(std::ceil(cx + r + soft));
        const int y0 = static_cast<int>(std::floor(cy - r - soft));
        const int y1 = static_cast<int>(std::ceil(cy + r + soft));
        for (int y = std::max(0, y0); y <= std::min(h_ - 1, y1); ++y) {
            for (int x = std::max(0, x0); x <= std::min(w_ - 1, x1); ++x) {
                const float ddx = x + 0.5f - cx, ddy = y + 0.5f - cy;
                const float d = std::sqrt(ddx * ddx + ddy * ddy);
                const float cover = std::clamp((r + soft - d) / std::max(soft, 0.5f), 0.0f, 1.0f);
                if (cover > 0.0f) blend(x, y, cr, cg, cb, a * cover);
            }
        }
    }

    int width() const { return w_; }
    int height() const { return h_; }

private:
    int w_, h_;
    std::vector<uint8_t> px_;
};

float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Pictures painted in this process, by sprite name. The first engine's registry holds
// the painted sprite itself, so its pixels exist once; a later engine (tests make many)
// gets a copy instead of a second painting.
std::unordered_map<std::string, engine::SpritePtr>& paintedSprites() {
    static std::unordered_map<std::string, engine::SpritePtr> cache;
    return cache;
}

// The registered sprite of that name, else the painted one or a copy of it, painting it
// with `paint` the first time.
template <typename Paint>
engine::SpritePtr sprite(const std::string& name, int w, int h, Paint paint) {
    engine::SpriteRegistry& reg = engine::Sprites();
    if (auto existing = reg.Find(name)) return existing;
    auto& cache = paintedSprites();
    auto it = cache.find(name);
    if (it == cache.end()) {
        Canvas c(w, h);
        paint(c);
        engine::SpritePtr s = reg.Add(name, w, h, c.take());
        cache.emplace(name, s);
        return s;
    }
    return reg.AddCopyOf(it->second);
}

template <typename Draw>
std::vector<engine::SpritePtr> frames(const std::string& prefix, int count, int w, int h,
                                      Draw draw) {
    std::vector<engine::SpritePtr> out;
    out.reserve(count);
    for (int f = 0; f < count; ++f) {
        out.push_back(sprite(prefix + std::to_string(f), w, h, [&](Canvas& c) { draw(c, f); }));
    }
    return out;
}

}  // namespace

std::vector<engine::SpritePtr> LogoFrames() {
    // Painted small and shown at kLogoDisplaySize: a soft glow loses nothing when scaled.
    constexpr int kFrames = 28, kSize = 200;
    // Distance and angle of every pixel from the centre, once for all frames.
    static const auto polar = [] {
        std::vector<std::pair<float, float>> table(static_cast<size_t>(kSize) * kSize);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const float dx = x + 0.5f - kSize / 2.0f, dy = y + 0.5f - kSize / 2.0f;
                table[static_cast<size_t>(y) * kSize + x] = {std::sqrt(dx * dx + dy * dy),
                                                             std::atan2(dy, dx)};
            }
        }
        return table;
    }();
    return frames("splash_logo_", kFrames, kSize, kSize, [](Canvas& c, int f) {
        const float t = static_cast<float>(f) / (kFrames - 1);
        const float grow = smooth(t * 1.6f);             // the sun rises
        const float rays = smooth((t - 0.35f) / 0.55f);  // then opens its rays
        const float core = 38.0f * grow;
        const float reach = core + 45.0f * rays;
        const float turn = t * 0.5f;
        constexpr int kRays = 12;
        std::vector<uint8_t>& px = c.pixels();
        for (size_t k = 0; k < polar.size(); ++k) {
            const auto [d, ang] = polar[k];
            // Halo: a soft falloff around the core.
            const float h = (d - core) / 26.0f;
            const float rim = std::max(0.0f, 1.0f - d / (kSize / 2.0f));  // nothing at the edge
            float a = grow * 0.45f / (1.0f + h * h * 3.0f) * rim * rim;
            float g = 0.78f;
            // Rays: a triangle wave around the circle, sharpened, fading outward.
            if (rays > 0.0f && d > core && d < reach) {
                float phase = (ang - turn) * (kRays / (2.0f * kPi));
                phase -= std::floor(phase);
                const float tri = 1.0f - std::fabs(phase - 0.5f) * 2.0f;  // 1 on a ray
                const float sharp = tri * tri * tri * tri * tri * tri;
                const float along = 1.0f - (d - core) / std::max(reach - core, 1.0f);
                const float ray = sharp * along * rays;
                a = a + ray * (1.0f - a);
                g = g + (0.9f - g) * ray;
            }
            // The core: opaque gold with a lighter spot up and to the left.
            const float edge = std::clamp(core + 0.5f - d, 0.0f, 1.0f);
            if (edge > 0.0f) {
                a = a + edge * (1.0f - a);
                g = g + (0.84f - g) * edge;
            }
            a = std::clamp(a, 0.0f, 1.0f);
            uint8_t* p = &px[k * 4];
            p[0] = 255;
            p[1] = static_cast<uint8_t>(g * 255.0f + 0.5f);
            p[2] = static_cast<uint8_t>((0.35f - 0.1f * edge) * 255.0f + 0.5f);
            p[3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
        }
    });
}

std::vector<engine::SpritePtr> FireworkFrames() {
    constexpr int kFrames = 14, kSize = 220, kSparks = 22;
    return frames("firework_", kFrames, kSize, kSize, [](Canvas& c, int f) {
        if (f == kFrames - 1) return;  // the burst is over
        const float t = static_cast<float>(f) / (kFrames - 2);
        const float cx = kSize / 2.0f, cy = kSize / 2.0f;
        const float reach = 95.0f * (1.0f - (1.0f - t) * (1.0f - t));  // out fast, then slow
        const float fade = t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f;
        const float fall = 18.0f * t * t;  // sparks sink a little as they fade
        if (t < 0.25f) c.disc(cx, cy, 16.0f * (1.0f - t * 4.0f) + 4.0f, 6.0f, 1, 1, 1, 0.9f);
        for (int k = 0; k < kSparks; ++k) {
            const float ang = k * 2.0f * kPi / kSparks + (k % 2) * 0.12f;
            const float r = reach * (k % 3 == 0 ? 0.8f : 1.0f);
            // A short trail behind each spark, brightest at its head.
            for (int s = 0; s < 6; ++s) {
                const float rr = r - s * 6.0f * (0.4f + t);
                if (rr <= 0.0f) break;
                const float a = fade * (1.0f - s / 6.0f);
                c.disc(cx + std::cos(ang) * rr, cy + std::sin(ang) * rr + fall, 3.2f - s * 0.4f,
                       1.4f, 1, 1, 1, a);
            }
        }
    });
}

std::vector<engine::SpritePtr> TurnMarkerFrames() {
    constexpr int kFrames = 20, kW = 272, kH = 72;
    // The glow's shape once: a capsule around a name label with a soft falloff.
    static const auto glow = [] {
        std::vector<float> g(static_cast<size_t>(kW) * kH);
        const float halfW = kW / 2.0f - 22.0f, halfH = kH / 2.0f - 20.0f;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const float dx = std::max(std::fabs(x + 0.5f - kW / 2.0f) - halfW, 0.0f);
                const float dy = std::max(std::fabs(y + 0.5f - kH / 2.0f) - halfH, 0.0f);
                g[static_cast<size_t>(y) * kW + x] =
                    0.85f * std::exp(-(dx * dx + dy * dy) / (2.0f * 7.5f * 7.5f));
            }
        }
        return g;
    }();
    return frames("turn_marker_", kFrames, kW, kH, [](Canvas& c, int f) {
        // Breathes once over the loop: strongest in the middle frames.
        const float pulse = 0.55f + 0.45f * std::sin(kPi * f / (kFrames - 1));
        std::vector<uint8_t>& px = c.pixels();
        for (size_t k = 0; k < glow.size(); ++k) {
            uint8_t* p = &px[k * 4];
            p[0] = 255;
            p[1] = 217;
            p[2] = 77;
            p[3] = static_cast<uint8_t>(glow[k] * pulse * 255.0f + 0.5f);
        }
    });
}

engine::SpritePtr PlainCardBack(int design) {
    constexpr int kW = 120, kH = 168;
    return sprite("deal_back_" + std::to_string(design), kW, kH, [design](Canvas& c) {
        const float r = design == 0 ? 0.62f : 0.15f, g = design == 0 ? 0.12f : 0.3f,
                    b = design == 0 ? 0.15f : 0.62f;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                // Rounded corners: distance from the inner rectangle.
                const float dx = std::max(std::fabs(x + 0.5f - kW / 2.0f) - (kW / 2.0f - 12), 0.0f);
                const float dy = std::max(std::fabs(y + 0.5f - kH / 2.0f) - (kH / 2.0f - 12), 0.0f);
                const float d = std::hypot(dx, dy);
                if (d > 12.0f) continue;
                const bool border = d > 7.0f;
                const float a = std::clamp(12.5f - d, 0.0f, 1.0f);
                if (border) {
                    c.blend(x, y, 0.97f, 0.97f, 0.95f, a);
                } else {
                    const bool stripe = ((x + y) / 8) % 2 == 0;
                    const float k = stripe ? 1.0f : 0.8f;
                    c.blend(x, y, r * k, g * k, b * k, 1.0f);
                }
            }
        }
    });
}

engine::SpritePtr SoftSpot(int diameter) {
    return sprite("soft_spot_" + std::to_string(diameter), diameter, diameter,
                  [diameter](Canvas& c) {
                      const float half = diameter / 2.0f;
                      for (int y = 0; y < diameter; ++y) {
                          for (int x = 0; x < diameter; ++x) {
                              const float d = std::hypot(x + 0.5f - half, y + 0.5f - half) / half;
                              if (d < 1.0f) c.blend(x, y, 1, 1, 1, (1.0f - d) * (1.0f - d));
                          }
                      }
                  });
}

std::vector<engine::Color> FireworkColors() {
    return {
        {1.0f, 0.82f, 0.25f, 1.0f},  // gold
        {1.0f, 0.3f, 0.3f, 1.0f},    // red
        {0.3f, 0.85f, 1.0f, 1.0f},   // sky blue
        {0.45f, 1.0f, 0.45f, 1.0f},  // green
        {1.0f, 0.4f, 0.95f, 1.0f},   // magenta
        {1.0f, 0.6f, 0.2f, 1.0f},    // orange
    };
}

}  // namespace lumora::shell
