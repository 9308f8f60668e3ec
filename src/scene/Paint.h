#pragma once
// A small software painter for the art made at start-up. Shapes are signed distance
// functions in pixels (negative inside, y down, pixel centres at +0.5), so every edge
// is anti-aliased by its distance, at any size, without supersampling. Colours are
// straight RGBA 0..1; the canvas keeps premultiplied floats and hands out RGBA8.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace art {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};
constexpr Rgba Transparent{0, 0, 0, 0};
constexpr Rgba WithAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }
inline Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

struct Pt {
    float x = 0, y = 0;
};

// A shape: distance of a point to its outline (negative inside) and a box holding it.
struct Shape {
    std::function<float(float, float)> d;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// --- primitives ---------------------------------------------------------------
Shape Circle(float cx, float cy, float r);
Shape Ellipse(float cx, float cy, float rx, float ry);  // close to exact near the outline
Shape RoundRect(float x0, float y0, float x1, float y1, float radius);
Shape Polygon(std::vector<Pt> points);
// A line of `width` with round ends and joins through the points.
Shape Stroke(std::vector<Pt> points, float width);
Shape Strokes(const std::vector<std::vector<Pt>>& lines, float width);

// --- combining ----------------------------------------------------------------
Shape Union(std::vector<Shape> parts);
Shape Subtract(Shape a, Shape b);  // a without b
Shape Intersect(Shape a, Shape b);
Shape Outline(Shape s, float width);   // a band of `width` centred on the outline
Shape Grow(Shape s, float by);         // negative shrinks
Shape Rotate(Shape s, float cx, float cy, float degrees);  // clockwise on screen
Shape Translate(Shape s, float dx, float dy);
// The shape's distances sampled once on the pixel grid of a w x h picture (read back
// bilinearly): a costly shape painted several times (shadow, rim, body) is evaluated
// once. Outside the grid it answers the original shape.
Shape Baked(Shape s, int w, int h);

// --- point lists --------------------------------------------------------------
// Angles in degrees, 0 = right, 90 = down: increasing angles run clockwise on screen.
std::vector<Pt> Arc(float cx, float cy, float rx, float ry, float fromDeg, float toDeg,
                    int segments = 0);
std::vector<Pt> Bezier(Pt a, Pt control, Pt b, int segments = 12);
std::vector<Pt> Join(std::vector<Pt> a, const std::vector<Pt>& b);

// --- suits and glyphs ---------------------------------------------------------
// Suit index as in the card codes: 0 diamonds, 1 clubs, 2 hearts, 3 spades. The shape
// is centred at (cx, cy) and `size` pixels wide (a little less high than wide for the
// heart and the diamond, a little more for the others).
Shape Suit(int suit, float cx, float cy, float size);
// Text of the card faces: the digits, A J Q K, and the letters of JOKER and LUMORA.
// `height` is the height of the ink, `weight` the stroke width; the text starts at
// left x and top y; `spacing` is the gap between letters as a share of the height, and
// `condense` narrows the letters (a "10" in a narrow corner). Unknown characters leave
// a gap.
Shape GlyphText(std::string_view text, float x, float top, float height, float weight,
                float spacing = 0.12f, float condense = 1.0f);
// Width of the ink GlyphText would draw.
float GlyphTextWidth(std::string_view text, float height, float weight, float spacing = 0.12f,
                     float condense = 1.0f);

// A shape's coverage, computed once and painted again at whole-pixel offsets: the
// same pip or index appears on many cards.
struct Mask {
    int x0 = 0, y0 = 0, w = 0, h = 0;
    std::vector<float> coverage;
};
Mask Rasterize(const Shape& s);

class Canvas {
public:
    Canvas(int width, int height, Rgba fill = Transparent);
    Canvas(const Canvas&) = default;  // a painted background reused for many pictures

    int width() const { return w_; }
    int height() const { return h_; }

    // Paints the shape in a colour (its alpha included), coverage from the distance.
    void Fill(const Shape& s, Rgba color);
    // Paints with a colour chosen per pixel.
    void Fill(const Shape& s, const std::function<Rgba(float, float)>& paint);
    // Paints a mask in a colour, moved by (dx, dy) pixels.
    void Fill(const Mask& m, Rgba color, int dx = 0, int dy = 0);
    // A soft shadow: the shape's coverage smoothed over `blur` pixels.
    void Shadow(const Shape& s, Rgba color, float blur);
    // Every pixel from a function (the felt): replaces what was there.
    void Paint(const std::function<Rgba(float, float)>& paint);

    Rgba At(int x, int y) const;  // straight colour
    std::vector<uint8_t> TakeRgba8() const;

private:
    void blend(int x, int y, Rgba c, float coverage);
    int w_, h_;
    std::vector<float> px_;  // premultiplied r g b a
};

}  // namespace art
