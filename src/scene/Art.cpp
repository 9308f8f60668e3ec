/*
 * Pictures are computed from shapes and gradients and handed out as registered sprites. Apart from
 * the felt, the public functions build a name from the clamped parameters and pass it to cached
 * with a paint function that returns RGBA bytes. cached runs that function for the first request
 * of a name, at once or on the background painter, and answers later requests from its master. The
 * felt skips this path and registers a row painter instead. The cost counters are filled in
 * cached, so they leave the felt out.
 */
#include "scene/Art.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <numbers>

#include "scene/Paint.h"

namespace art {

namespace {

// Atomic because the timing code may run on the background painter while another thread reads or
// adds. paintedBytes is a plain counter since it is changed only in cached itself, on the caller's
// thread.
std::atomic<double> paintedMs = 0;
size_t paintedBytes = 0;

// Pictures this large (the options panel, the score board: some 50 ms each) are painted
// by the background painter: start-up does not wait for pictures first shown later.
constexpr long kPaintLaterPixels = 256 * 1024;

// Pictures painted once per process, by sprite name, straight into the registry of the
// engine of that moment and kept; a later engine's registry gets a copy.
engine::SpritePtr cached(const std::string& name, int w, int h,
                         const std::function<std::vector<uint8_t>()>& paint) {
    // The name is the whole key: two pictures that differ in any pixel need different names, or
    // the second request gets the first one's picture. The map has no lock, so the public
    // functions that reach cached must be called from one thread.
    static std::map<std::string, engine::SpritePtr> masters;
    // Fetched anew on each call, since the current engine may have changed since the masters were
    // made.
    engine::SpriteRegistry& reg = engine::Sprites();
    auto it = masters.find(name);
    if (it == masters.end()) {
        // Takes its own copy of paint: with AddPaintedLater it may run after cached has returned,
        // when the caller's function object is gone.
        auto timed = [paint] {
            const auto start = std::chrono::steady_clock::now();
            std::vector<uint8_t> px = paint();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            // A compare-exchange loop: the browser's C++ library has no floating fetch_add.
            double was = paintedMs.load();
            // A failed exchange reloads was with the current total, so the next try adds ms to the
            // fresh value and no other thread's time is lost.
            while (!paintedMs.compare_exchange_weak(was, was + ms)) {
            }
            return px;
        };
        // 640x400 is 256000 pixels and is painted right here; 640x420 is 268800, above the limit
        // of 262144, and is left to the background painter.
        engine::SpritePtr s = static_cast<long>(w) * h >= kPaintLaterPixels
                                  ? reg.AddPaintedLater(name, w, h, timed)
                                  : reg.Add(name, w, h, timed());
        // Four bytes per pixel, counted once per name at registration, even if the painting itself
        // is still to come. Copies for later engines add nothing.
        paintedBytes += static_cast<size_t>(w) * h * 4;
        masters.emplace(name, s);
        return s;
    }
    return reg.AddCopyOf(it->second);
}

std::string sized(const char* prefix, int w, int h) {
    return std::string(prefix) + std::to_string(w) + "x" + std::to_string(h);
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// A small hash for the felt's grain: the same picture every run.
float grain(int x, int y) {
    // Unsigned arithmetic on purpose: the products overflow and wrap in a defined way, which
    // signed ints would not. The low 16 bits divided by 65535 give a value from 0 to 1, both
    // included.
    uint32_t n = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    n = (n ^ (n >> 13)) * 1274126177u;
    return ((n ^ (n >> 16)) & 0xffff) / 65535.0f;
}

constexpr Rgba kWhite{1, 1, 1, 1};

// The felt's grain does not compress, and its rows are quick to paint: it is painted
// row by row whenever it is read (its texture upload), never held as pixels.
void paintFeltRows(int y0, int rows, uint8_t* px) {
    // Opaque, so written straight to bytes: no blending, no float canvas.
    const int w = kFeltWidth, h = kFeltHeight;
    // The light's centre lies a little above the middle. Distances are scaled per axis, so the
    // falloff is an ellipse: 0 at the centre and 1 at 0.62 of the width or 0.75 of the height away
    // from it.
    const float cx = w / 2.0f, cy = h * 0.46f;
    const float sx = 1.0f / (w * 0.62f), sy = 1.0f / (h * 0.75f);
    const Rgba centre{0.14f, 0.50f, 0.27f, 1}, edge{0.035f, 0.19f, 0.10f, 1};
    for (int y = y0; y < y0 + rows; ++y) {
        const float dy = (y + 0.5f - cy) * sy;
        for (int x = 0; x < w; ++x) {
            const float dx = (x + 0.5f - cx) * sx;
            const float t = clamp01(std::sqrt(dx * dx + dy * dy));
            // Smoothstep: flat at both ends, so neither the centre nor the point where t is
            // clamped to 1 shows as a ring. At the middle of a side edge t is about 0.81 and k
            // about 0.90; the lower corners pass 1 and are clamped.
            const float k = t * t * (3 - 2 * t);
            // Brightness varies by at most 2.5% either way. The grain takes the absolute y, so the
            // picture is the same however the rows are split between calls.
            const float n = 1.0f + (grain(x, y) - 0.5f) * 0.05f;
            // px starts at row y0, not at the top of the picture, hence the y - y0.
            uint8_t* p = &px[(static_cast<size_t>(y - y0) * w + x) * 4];
            // Clamped before the cast, since the grain may push a channel out of range; adding 0.5
            // rounds to the nearest byte.
            p[0] = static_cast<uint8_t>(clamp01((centre.r + (edge.r - centre.r) * k) * n) * 255.0f + 0.5f);
            p[1] = static_cast<uint8_t>(clamp01((centre.g + (edge.g - centre.g) * k) * n) * 255.0f + 0.5f);
            p[2] = static_cast<uint8_t>(clamp01((centre.b + (edge.b - centre.b) * k) * n) * 255.0f + 0.5f);
            p[3] = 255;
        }
    }
}

std::vector<uint8_t> paintButton(int w, int h, bool pressed) {
    Canvas c(w, h);
    // A fifth of the look comes from this radius: 60 high gives 19.2, and from 75 up it stays at
    // 24.
    const float r = std::min(h * 0.32f, 24.0f);
    const float drop = pressed ? 1.0f : 0.0f;
    Shape body = RoundRect(1.5f, 1.5f + drop, w - 1.5f, h - 4.0f + drop, r);
    if (!pressed) c.Shadow(Translate(body, 0, 2.5f), Rgba{0, 0, 0, 0.45f}, 2.0f);
    const float y0 = body.y0, y1 = body.y1;
    c.Fill(body, [=](float, float y) {
        const float t = clamp01((y - y0) / (y1 - y0));
        const float v = pressed ? 0.60f + 0.12f * t : 1.0f - 0.24f * t;
        return Rgba{v, v, v, 1};
    });
    // A thin light along the top edge (along the bottom when pressed), and a dark rim.
    Shape rim = Outline(Grow(body, -0.6f), 1.2f);
    c.Fill(rim, Rgba{0.25f, 0.25f, 0.25f, 0.55f});
    // The outline is cut by a half-plane whose distance is negative on the wanted side, which
    // keeps only the part within 0.6 r of the lit edge. The four numbers after the function bound
    // the area it covers.
    Shape light = Intersect(Outline(Grow(body, -2.2f), 1.6f),
                            pressed ? Shape{[=](float, float y) { return (y1 - r * 0.6f) - y; },
                                            body.x0, y1 - r, body.x1, y1}
                                    : Shape{[=](float, float y) { return y - (y0 + r * 0.6f); },
                                            body.x0, y0, body.x1, y0 + r});
    c.Fill(light, Rgba{1, 1, 1, 0.7f});
    return c.TakeRgba8();
}

std::vector<uint8_t> paintPanel(int w, int h) {
    Canvas c(w, h);
    // The margin is wider below than at the sides because the shadow is shifted down by 3.
    Shape body = RoundRect(3, 3, w - 3.0f, h - 6.0f, 18);
    c.Shadow(Translate(body, 0, 3), Rgba{0, 0, 0, 0.5f}, 3.0f);
    const float y0 = body.y0, y1 = body.y1;
    c.Fill(body, [=](float, float y) {
        return Mix(Rgba{0.13f, 0.16f, 0.22f, 1}, Rgba{0.07f, 0.08f, 0.12f, 1},
                   clamp01((y - y0) / (y1 - y0)));
    });
    c.Fill(Outline(Grow(body, -2.0f), 3.0f), Rgba{0.87f, 0.74f, 0.40f, 1});
    c.Fill(Outline(Grow(body, -6.5f), 1.0f), Rgba{0.87f, 0.74f, 0.40f, 0.35f});
    return c.TakeRgba8();
}

std::vector<uint8_t> paintHighlight(int w, int h) {
    Canvas c(w, h);
    const float glow = 8.0f;
    Shape ring = RoundRect(glow, glow, w - glow, h - glow, 12);
    const Shape& r = ring;
    // A glow fading away on both sides of a solid line; the middle stays clear.
    c.Fill(Outline(ring, 2 * glow), [&r, glow](float x, float y) {
        const float a = std::exp(-std::fabs(r.d(x, y)) * 3.0f / glow) * 0.55f;
        return Rgba{1, 1, 1, a};
    });
    c.Fill(Outline(ring, 3.5f), kWhite);
    return c.TakeRgba8();
}

Shape speaker(float s) {
    return Polygon({{18 * s, 36 * s},
                    {32 * s, 36 * s},
                    {52 * s, 18 * s},
                    {52 * s, 78 * s},
                    {32 * s, 60 * s},
                    {18 * s, 60 * s}});
}

// Drawn on a 96-unit grid, scaled by s and then moved by ox, oy in pixels. The ellipse is cut flat
// at 14 to make the rim, the handles sit at its widest points (48 - 26 and 48 + 26), and the stem
// overlaps both bowl and foot so the union has no gaps.
Shape cupShape(float s, float ox, float oy) {
    auto P = [&](float v) { return v * s; };
    return Translate(Union({Intersect(Ellipse(P(48), P(20), P(26), P(40)),
                                      RoundRect(0, P(14), P(96), P(70), 0)),
                            Stroke(Arc(P(22), P(32), P(12), P(12), 90, 270, 14), P(6)),
                            Stroke(Arc(P(74), P(32), P(12), P(12), -90, 90, 14), P(6)),
                            RoundRect(P(43), P(56), P(53), P(74), P(2)),
                            RoundRect(P(30), P(72), P(66), P(84), P(3))}),
                     ox, oy);
}

std::vector<uint8_t> paintIcon(Icon icon) {
    const int n = kIconSize;
    // Coordinates below are on a 96-unit grid; with s they follow kIconSize if it changes.
    const float s = n / 96.0f;
    Canvas c(n, n);
    switch (icon) {
        case Icon::SoundOn:
            c.Fill(Grow(speaker(s), 2 * s), kWhite);
            c.Fill(Stroke(Arc(52 * s, 48 * s, 12 * s, 13 * s, -50, 50, 12), 6 * s), kWhite);
            c.Fill(Stroke(Arc(52 * s, 48 * s, 25 * s, 27 * s, -50, 50, 16), 6 * s), kWhite);
            break;
        case Icon::SoundOff:
            c.Fill(Grow(speaker(s), 2 * s), kWhite);
            c.Fill(Strokes({{{62 * s, 36 * s}, {84 * s, 60 * s}}, {{84 * s, 36 * s}, {62 * s, 60 * s}}},
                           7 * s),
                   kWhite);
            break;
        case Icon::Options: {
            std::vector<Shape> parts{Circle(48 * s, 48 * s, 27 * s)};
            // Eight teeth, one every 45 degrees. Each reaches down to 26 while the disc begins at
            // 48 - 27 = 21, so they join. The hole is subtracted after the union, or the disc
            // would fill it again.
            for (int i = 0; i < 8; ++i)
                parts.push_back(Rotate(RoundRect(41 * s, 8 * s, 55 * s, 26 * s, 3 * s), 48 * s,
                                       48 * s, i * 45.0f));
            c.Fill(Subtract(Union(std::move(parts)), Circle(48 * s, 48 * s, 11 * s)), kWhite);
            break;
        }
        case Icon::Arrow:
            c.Fill(Union({RoundRect(10 * s, 38 * s, 58 * s, 58 * s, 4 * s),
                          Grow(Polygon({{52 * s, 18 * s}, {86 * s, 48 * s}, {52 * s, 78 * s}}),
                               2 * s)}),
                   kWhite);
            break;
        case Icon::Leaderboard:
            // A podium with the winner's "1" cut out of the middle block.
            c.Fill(Subtract(Union({RoundRect(10 * s, 46 * s, 34 * s, 82 * s, 3 * s),
                                   RoundRect(36 * s, 22 * s, 60 * s, 82 * s, 3 * s),
                                   RoundRect(62 * s, 56 * s, 86 * s, 82 * s, 3 * s)}),
                            GlyphText("1", 43 * s, 30 * s, 20 * s, 4.5f * s)),
                   kWhite);
            break;
        case Icon::Trophy:
            c.Fill(cupShape(s, 0, 0), kWhite);
            break;
    }
    return c.TakeRgba8();
}

std::vector<uint8_t> paintCup(bool win) {
    const int n = kCupSize;
    Canvas c(n, n);
    // The losing cup is a little smaller and tipped over on its side.
    const float s = (win ? n : n * 0.8f) / 96.0f;
    const float off = (n - 96 * s) / 2;
    Shape cup = cupShape(s, off, off);
    if (!win) cup = Rotate(cup, n / 2.0f, n / 2.0f, 28);
    // Baked after the cup has its final size, place and turn, because the shadow, the dark rim and
    // the body are all derived from this one shape. They are painted in that order, each partly
    // covering the one before.
    cup = Baked(std::move(cup), n, n);
    const Rgba light = win ? Rgba{1.0f, 0.90f, 0.45f, 1} : Rgba{0.80f, 0.80f, 0.82f, 1};
    const Rgba dark = win ? Rgba{0.80f, 0.52f, 0.05f, 1} : Rgba{0.42f, 0.43f, 0.46f, 1};
    c.Shadow(Translate(cup, 2 * s, 3 * s), Rgba{0, 0, 0, 0.35f}, 3 * s);
    c.Fill(Grow(cup, 1.5f * s), Mix(dark, Rgba{0, 0, 0, 1}, 0.35f));
    c.Fill(cup, [=](float x, float) { return Mix(light, dark, clamp01((x - 22 * s) / (56 * s))); });
    // Grid positions are used here without off, which works because off is 0 for the winning cup.
    if (win) {
        // A shine on the bowl and a star on it.
        c.Fill(Stroke(Arc(48 * s, 20 * s, 18 * s, 30 * s, 110, 150, 8), 3 * s),
               Rgba{1, 1, 1, 0.6f});
        std::vector<Pt> pts;
        for (int i = 0; i < 10; ++i) {
            // Ten corners 36 degrees apart alternate between the outer and inner radius, giving
            // five points. The first is at -90 degrees, which is straight up as y grows downwards.
            const float r = (i % 2 == 0 ? 10.0f : 4.5f) * s;
            const float a = (-90 + i * 36.0f) * std::numbers::pi_v<float> / 180.0f;
            pts.push_back({48 * s + r * std::cos(a), 36 * s + r * std::sin(a)});
        }
        c.Fill(Polygon(pts), Rgba{1, 1, 0.9f, 0.9f});
    }
    return c.TakeRgba8();
}

std::vector<uint8_t> paintAddOnMark() {
    const float n = kAddOnMarkSize;
    Canvas c(kAddOnMarkSize, kAddOnMarkSize);
    // For 46 pixels this is a centre of (23, 22) and a radius of 19. The disc ends at y = 41,
    // leaving space for the shadow, which is shifted by 1 and 2.
    const float cx = n / 2, cy = n / 2 - 1, r = n / 2 - 4;
    c.Shadow(Circle(cx + 1, cy + 2, r), Rgba{0, 0, 0, 0.45f}, 2.5f);
    c.Fill(Circle(cx, cy, r), Rgba{0.02f, 0.28f, 0.10f, 1});
    // The smaller disc leaves 2.5 pixels of the dark one visible as the rim.
    c.Fill(Circle(cx, cy, r - 2.5f), [=](float, float y) {
        return Mix(Rgba{0.25f, 0.78f, 0.36f, 1}, Rgba{0.05f, 0.52f, 0.20f, 1},
                   clamp01((y - (cy - r)) / (2 * r)));
    });
    const float arm = r * 0.58f, bar = r * 0.30f;
    c.Fill(Union({RoundRect(cx - arm, cy - bar / 2, cx + arm, cy + bar / 2, bar * 0.3f),
                  RoundRect(cx - bar / 2, cy - arm, cx + bar / 2, cy + arm, bar * 0.3f)}),
           kWhite);
    return c.TakeRgba8();
}

}  // namespace

engine::SpritePtr Felt() {
    engine::SpriteRegistry& reg = engine::Sprites();
    // An entry named "Felt" counts only if it has a row painter; otherwise the felt is registered
    // again with one.
    if (engine::SpritePtr s = reg.Find("Felt"); s && s->painter()) return s;
    return reg.AddPainted("Felt", kFeltWidth, kFeltHeight, paintFeltRows, true);
}

engine::SpritePtr Button(int w, int h, bool pressed) {
    // Clamped before the name is built, so a request for 3x3 shares "Button_8x8". The body is
    // inset by 5.5 pixels in height, so much smaller values would turn it inside out.
    w = std::max(w, 8);
    h = std::max(h, 8);
    return cached(sized(pressed ? "ButtonPressed_" : "Button_", w, h), w, h,
                  [=] { return paintButton(w, h, pressed); });
}

engine::SpritePtr Backdrop() {
    return cached("Backdrop", 4, 4, [] {
        std::vector<uint8_t> px(4 * 4 * 4, 0);
        for (size_t i = 3; i < px.size(); i += 4) px[i] = 153;  // alpha 0.6
        return px;
    });
}

engine::SpritePtr Panel(int w, int h) {
    // At 48x48 the body is 42 by 39, still enough for two corner radii of 18.
    w = std::max(w, 48);
    h = std::max(h, 48);
    return cached(sized("Panel_", w, h), w, h, [=] { return paintPanel(w, h); });
}

engine::SpritePtr RoundedRect(int w, int h, int radius) {
    w = std::max(w, 2);
    h = std::max(h, 2);
    radius = std::max(radius, 0);
    // The radius is part of the name because it changes the pixels, as in "Rounded_40x30_6". The
    // sizes are captured by value since a large picture may be painted after this function has
    // returned.
    return cached(sized("Rounded_", w, h) + "_" + std::to_string(radius), w, h, [=] {
        Canvas c(w, h);
        c.Fill(RoundRect(0, 0, static_cast<float>(w), static_cast<float>(h),
                         static_cast<float>(radius)),
               kWhite);
        return c.TakeRgba8();
    });
}

engine::SpritePtr HighlightFrame(int w, int h) {
    // The ring is inset by 8 on each side, so 32 leaves it at least 16 across.
    w = std::max(w, 32);
    h = std::max(h, 32);
    return cached(sized("Highlight_", w, h), w, h, [=] { return paintHighlight(w, h); });
}

std::string IconName(Icon icon) {
    switch (icon) {
        case Icon::SoundOn: return "Icon_SoundOn";
        case Icon::SoundOff: return "Icon_SoundOff";
        case Icon::Options: return "Icon_Options";
        case Icon::Arrow: return "Icon_Arrow";
        case Icon::Leaderboard: return "Icon_Leaderboard";
        case Icon::Trophy: return "Icon_Trophy";
    }
    // Reached only by a value outside the enum. A new icon needs its own name here, because the
    // name is also the key in cached, plus a case in paintIcon and an entry in
    // RegisterStandardArt.
    return "Icon_Unknown";
}

engine::SpritePtr IconSprite(Icon icon) {
    return cached(IconName(icon), kIconSize, kIconSize, [icon] { return paintIcon(icon); });
}

engine::SpritePtr AddOnMark() {
    return cached("AddOnMark", kAddOnMarkSize, kAddOnMarkSize, paintAddOnMark);
}

engine::SpritePtr CupWin() {
    return cached("CupWin", kCupSize, kCupSize, [] { return paintCup(true); });
}

engine::SpritePtr CupLose() {
    return cached("CupLose", kCupSize, kCupSize, [] { return paintCup(false); });
}

// A sum of painting times, not elapsed time: work on the background painter may overlap other
// work, and the total can still grow while large pictures are pending.
double PaintMilliseconds() { return paintedMs; }
size_t PaintedBytes() { return paintedBytes; }

// Pictures whose size the caller chooses, and AddOnMark, are registered when their own function is
// first called.
void RegisterStandardArt() {
    Felt();
    Backdrop();
    for (Icon i : {Icon::SoundOn, Icon::SoundOff, Icon::Options, Icon::Arrow, Icon::Leaderboard,
                   Icon::Trophy})
        IconSprite(i);
    CupWin();
    CupLose();
}

}  // namespace art
