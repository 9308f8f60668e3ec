/*
 * Draws the splash logo, fireworks, turn marker, card back and soft spot pixel by pixel and
 * registers them as sprites. Animations go through frames, which gives a draw function a
 * transparent Canvas and a frame number; single pictures do the same lookup, drawing and
 * registering themselves. Later shapes cover earlier ones, so the order of drawing matters. The
 * pictures depend only on frame number, design or diameter, so a registered name can stand for its
 * drawing.
 */
#include "shell/EffectArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace lumora::shell {
namespace {

constexpr float kPi = 3.14159265358979f;

// Straight-alpha RGBA canvas with "over" blending of soft-edged shapes. The shapes
// are evaluated only inside their bounding boxes, so a frame costs little to draw.
class Canvas {
  public:
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 4, 0) {}

    // Empties the canvas while width and height stay set, so nothing may be blended after this
    // call.
    std::vector<uint8_t> take() { return std::move(px_); }

    // Skipping zero alpha also keeps `out`, the divisor in mix, above zero. Colours are stored
    // unmultiplied, hence the division: white at 0.5 over black at alpha 0.5 gives alpha 0.75 and
    // a grey near 170, not 128.
    void blend(int x, int y, float r, float g, float b, float a) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_ || a <= 0.0f) return;
        a = std::min(a, 1.0f);
        uint8_t* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
        const float under = p[3] / 255.0f;
        const float out = a + under * (1.0f - a);
        auto mix = [&](float src, uint8_t dst) {
            const float v = (src * 255.0f * a + dst * under * (1.0f - a)) / out;
            return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
        };
        p[0] = mix(r, p[0]);
        p[1] = mix(g, p[1]);
        p[2] = mix(b, p[2]);
        p[3] = static_cast<uint8_t>(std::lround(out * 255.0f));
    }

    // A disc of radius `r` with a soft rim `soft` pixels wide, alpha `a` in its middle.
    void disc(float cx, float cy, float r, float soft, float cr, float cg, float cb, float a) {
        const int x0 = static_cast<int>(std::floor(cx - r - soft));
        const int x1 = static_cast<int>(std::ceil(cx + r + soft));
        const int y0 = static_cast<int>(std::floor(cy - r - soft));
        const int y1 = static_cast<int>(std::ceil(cy + r + soft));
        for (int y = std::max(0, y0); y <= std::min(h_ - 1, y1); ++y) {
            for (int x = std::max(0, x0); x <= std::min(w_ - 1, x1); ++x) {
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                // Full cover up to distance r, then a straight fall to zero at r + soft: with r 10
                // and soft 2, a pixel 11 away gets half. The 0.5 floor avoids dividing by zero for
                // a hard rim.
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

// Eases in and out between 0 and 1; the clamp lets callers pass times that start below 0 or run
// past 1.
float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Returns the registered frames when they exist already, else draws them.
template <typename Draw>
std::vector<engine::SpritePtr> frames(const std::string& prefix, int count, int w, int h,
                                      Draw draw) {
    std::vector<engine::SpritePtr> out;
    out.reserve(count);
    for (int f = 0; f < count; ++f) {
        const std::string name = prefix + std::to_string(f);
        // Each frame is looked up on its own, so a partly registered set is completed and the
        // order is kept.
        if (auto existing = engine::Sprites().Find(name)) {
            out.push_back(existing);
            continue;
        }
        Canvas c(w, h);
        draw(c, f);
        out.push_back(engine::Sprites().Add(name, w, h, c.take()));
    }
    return out;
}

}  // namespace

std::vector<engine::SpritePtr> LogoFrames() {
    constexpr int kFrames = 28, kSize = 360;
    return frames("splash_logo_", kFrames, kSize, kSize, [](Canvas& c, int f) {
        const float t = static_cast<float>(f) / (kFrames - 1);
        const float cx = kSize / 2.0f, cy = kSize / 2.0f;
        // Reaches full size at t = 0.625, so the core stays at 70 pixels from frame 17 on. In
        // frame 0 it is zero, which leaves that frame fully transparent.
        const float grow = smooth(t * 1.6f);
        const float core = 70.0f * grow;
        // The halo first, then rays that open and turn a little, then the core.
        for (int ring = 6; ring >= 1; --ring) {
            c.disc(cx, cy, core + ring * 12.0f * grow, 14.0f, 1.0f, 0.78f, 0.35f,
                   0.07f * grow);
        }
        // Zero until t = 0.35 and full from t = 0.9. While it is zero the rays have no alpha and
        // blend skips them.
        const float rays = smooth((t - 0.35f) / 0.55f);
        const float turn = t * 0.5f;
        for (int k = 0; k < 12; ++k) {
            const float ang = turn + k * 2.0f * kPi / 12.0f;
            const float len = core + (40.0f + (k % 2) * 28.0f) * rays;
            // Starting inside the core hides the roots of the rays, and steps of 3 pixels make the
            // discs merge into a line. With core 70 and len 110, the disc at s = 90 has fade 0.5
            // and radius 3.5.
            for (float s = core * 0.9f; s < len; s += 3.0f) {
                const float fade = 1.0f - (s - core) / std::max(len - core, 1.0f);
                c.disc(cx + std::cos(ang) * s, cy + std::sin(ang) * s, 5.0f * fade + 1.0f, 1.5f,
                       1.0f, 0.86f, 0.45f, 0.9f * rays);
            }
        }
        if (core > 0.5f) {
            c.disc(cx, cy, core, 2.0f, 1.0f, 0.82f, 0.3f, 1.0f);
            c.disc(cx - core * 0.25f, cy - core * 0.25f, core * 0.55f, core * 0.4f, 1.0f, 0.95f,
                   0.75f, 0.7f);
        }
    });
}

std::vector<engine::SpritePtr> FireworkFrames() {
    constexpr int kFrames = 14, kSize = 220, kSparks = 22;
    return frames("firework_", kFrames, kSize, kSize, [](Canvas& c, int f) {
        if (f == kFrames - 1) return;  // the burst is over
        // Divides by kFrames - 2 because the last frame stays empty: t reaches 1 at frame 12,
        // where the sparks have faded out.
        const float t = static_cast<float>(f) / (kFrames - 2);
        const float cx = kSize / 2.0f, cy = kSize / 2.0f;
        const float reach = 95.0f * (1.0f - (1.0f - t) * (1.0f - t));  // out fast, then slow
        const float fade = t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f;
        const float fall = 18.0f * t * t;  // sparks sink a little as they fade
        // The flash in the middle lasts for frames 0 to 2, shrinking from radius 20 to about 9.
        if (t < 0.25f) c.disc(cx, cy, 16.0f * (1.0f - t * 4.0f) + 4.0f, 6.0f, 1, 1, 1, 0.9f);
        for (int k = 0; k < kSparks; ++k) {
            // Odd sparks are turned slightly and each third one flies only 80% as far, so the
            // burst is not an even ring.
            const float ang = k * 2.0f * kPi / kSparks + (k % 2) * 0.12f;
            const float r = reach * (k % 3 == 0 ? 0.8f : 1.0f);
            // A short trail behind each spark, brightest at its head.
            for (int s = 0; s < 6; ++s) {
                // The trail stretches with time: at t = 0.5 the dots are 5.4 pixels apart, so a
                // spark at 71 has its last dot near 44. Dots at or past the centre are dropped, or
                // they would show on the opposite side.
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
    constexpr int kFrames = 20, kW = 300, kH = 96;
    return frames("turn_marker_", kFrames, kW, kH, [](Canvas& c, int f) {
        // Breathes once over the loop: strongest in the middle frames.
        const float pulse = 0.55f + 0.45f * std::sin(kPi * f / (kFrames - 1));
        const float halfW = kW / 2.0f - 34.0f, halfH = kH / 2.0f - 30.0f;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                // Distance from a horizontal capsule: a glow around a name label.
                const float dx = std::max(std::fabs(x + 0.5f - kW / 2.0f) - halfW, 0.0f);
                const float dy = std::max(std::fabs(y + 0.5f - kH / 2.0f) - halfH, 0.0f);
                const float d = std::hypot(dx, dy);
                // Full strength inside the inner rectangle, about 0.61 at 11 pixels from it and
                // under 0.03 at 30, so the glow has almost gone at the sprite's edge.
                const float glow = std::exp(-d * d / (2.0f * 11.0f * 11.0f));
                c.blend(x, y, 1.0f, 0.85f, 0.3f, glow * 0.85f * pulse);
            }
        }
    });
}

engine::SpritePtr PlainCardBack(int design) {
    const std::string name = "deal_back_" + std::to_string(design);
    if (auto existing = engine::Sprites().Find(name)) return existing;
    constexpr int kW = 120, kH = 168;
    Canvas c(kW, kH);
    // Design 0 is red; any other number gets the blue look under a name of its own.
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
            // Pixels along the straight sides lie at most 11.5 from the inner rectangle and stay
            // opaque; only the rounded corners are softened. The pale border is the ring from 7 to
            // 12.
            const float a = std::clamp(12.5f - d, 0.0f, 1.0f);
            if (border) {
                c.blend(x, y, 0.97f, 0.97f, 0.95f, a);
            } else {
                // Integer division groups the diagonals by eight, giving slanted stripes that
                // repeat every 16 pixels across.
                const bool stripe = ((x + y) / 8) % 2 == 0;
                const float k = stripe ? 1.0f : 0.8f;
                c.blend(x, y, r * k, g * k, b * k, 1.0f);
            }
        }
    }
    return engine::Sprites().Add(name, kW, kH, c.take());
}

engine::SpritePtr SoftSpot(int diameter) {
    const std::string name = "soft_spot_" + std::to_string(diameter);
    if (auto existing = engine::Sprites().Find(name)) return existing;
    Canvas c(diameter, diameter);
    const float half = diameter / 2.0f;
    for (int y = 0; y < diameter; ++y) {
        for (int x = 0; x < diameter; ++x) {
            // Distance as a share of the radius; squaring the remainder makes the spot fade
            // quickly, to alpha 0.25 halfway out.
            const float d = std::hypot(x + 0.5f - half, y + 0.5f - half) / half;
            if (d < 1.0f) c.blend(x, y, 1, 1, 1, (1.0f - d) * (1.0f - d));
        }
    }
    return engine::Sprites().Add(name, diameter, diameter, c.take());
}

// Opaque hues kept apart from the firework frames, which are drawn in pure white.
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
