/*
 * Builds pictures from closures: a primitive returns a distance function with a bounding box, and
 * the combining functions wrap the closures they get into new ones, so distances are worked out
 * only when a pixel asks, except in Baked, which samples at once. Canvas::Fill, Shadow and
 * Rasterize walk the box and turn distances into coverage, which is blended over premultiplied
 * pixels in call order. Suits and glyphs start in unit space and are scaled to pixels. Distances
 * must stay in pixels, since coverage depends on their scale, and the box must hold the shape,
 * since pixels well outside it are not visited.
 */
#include "scene/Paint.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>

namespace art {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// std::hypot guards against overflow we never meet, at several times the cost.
float len(float x, float y) { return std::sqrt(x * x + y * y); }

// Projects the point onto the line through a and b and clamps the position t to 0..1, so beyond an
// end the distance is to that end point. A segment of zero length takes t = 0 and becomes a plain
// distance to a, which is what makes single dots and repeated points work.
float segmentDistance(float px, float py, Pt a, Pt b) {
    const float ex = b.x - a.x, ey = b.y - a.y;
    const float wx = px - a.x, wy = py - a.y;
    const float ee = ex * ex + ey * ey;
    const float t = ee > 0 ? clamp01((wx * ex + wy * ey) / ee) : 0.0f;
    const float dx = wx - ex * t, dy = wy - ey * t;
    return std::sqrt(dx * dx + dy * dy);
}

void boundsOf(const std::vector<Pt>& pts, float pad, Shape& s) {
    // The box starts inside out so that the first point sets all four sides, wherever it lies.
    s.x0 = s.y0 = 1e30f;
    s.x1 = s.y1 = -1e30f;
    for (const Pt& p : pts) {
        s.x0 = std::min(s.x0, p.x - pad);
        s.y0 = std::min(s.y0, p.y - pad);
        s.x1 = std::max(s.x1, p.x + pad);
        s.y1 = std::max(s.y1, p.y + pad);
    }
}

// The unit shape (drawn in about -1..1) scaled by k and moved to (cx, cy).
Shape placed(Shape unit, float cx, float cy, float k) {
    Shape s;
    s.x0 = cx + unit.x0 * k;
    s.y0 = cy + unit.y0 * k;
    s.x1 = cx + unit.x1 * k;
    s.y1 = cy + unit.y1 * k;
    // The point is taken back to unit space and the distance multiplied by k again: 0.1 in a unit
    // shape scaled by 20 is 2 pixels. Without that factor the edges would blur or harden with
    // size.
    s.d = [d = std::move(unit.d), cx, cy, k](float x, float y) {
        return d((x - cx) / k, (y - cy) / k) * k;
    };
    return s;
}

// Heart in unit space: a square turned 45 degrees with a disc on each upper side,
// tip down, 2 wide and about 1.83 high, centred.
Shape unitHeart() {
    // k is half the diagonal of the turned square and r half its side, so a disc centred on the
    // middle of an upper side spans that side exactly. Half the width is k / 2 + r = 0.414 +
    // 0.586, about 1. Before the shift the heart runs from -0.828 to 1; shift moves it to about
    // -0.914..0.914.
    const float k = 0.828f;
    const float shift = -0.086f;
    const float r = k / std::numbers::sqrt2_v<float>;
    Shape square = Polygon({{0, 1 + shift}, {-k, 1 - k + shift}, {0, 1 - 2 * k + shift},
                            {k, 1 - k + shift}});
    return Union({square, Circle(-k / 2, 1 - 1.5f * k + shift, r),
                  Circle(k / 2, 1 - 1.5f * k + shift, r)});
}

// The flared foot of the spade and the club, from the body at y0 down to y = 1.
Shape unitStem(float y0, float halfTop, float halfFoot) {
    // Down the right edge, then up the left one, so the joined points go round the outline in
    // order. The polygon closes itself across the top, at y0, where the suit's body overlaps the
    // stem and hides the straight cut.
    std::vector<Pt> pts = Bezier({halfTop, y0}, {halfTop + 0.04f, 0.82f}, {halfFoot, 1.0f}, 5);
    std::vector<Pt> left = Bezier({-halfFoot, 1.0f}, {-halfTop - 0.04f, 0.82f}, {-halfTop, y0}, 5);
    pts.insert(pts.end(), left.begin(), left.end());
    return Polygon(std::move(pts));
}

// An index other than 0, 1 or 2 draws the spade.
Shape unitSuit(int suit) {
    switch (suit) {
        case 0:  // diamond
            return Polygon({{0, -1}, {0.76f, 0}, {0, 1}, {-0.76f, 0}});
        case 1:  // club: three leaves and a foot
            // The fourth, smaller circle fills the hole between the leaves: the point (0, 0) is
            // 0.5 from the top leaf's centre and about 0.56 from the others, outside their radius
            // of 0.45.
            return Union({Circle(0, -0.5f, 0.45f), Circle(-0.52f, 0.2f, 0.45f),
                          Circle(0.52f, 0.2f, 0.45f), Circle(0, 0.02f, 0.28f),
                          unitStem(0.1f, 0.08f, 0.42f)});
        case 2:
            return unitHeart();
        default: {  // spade: the heart upside down on a foot
            Shape heart = unitHeart();
            Shape body;
            const float sx = 0.94f, sy = 0.86f, oy = -0.2f;
            // The box is set by hand from the heart's half height of 0.914: 0.914 * 0.86 = 0.786,
            // moved up by 0.2, gives about -0.986..0.586. The stem starts at 0.3, well inside the
            // body. Changing sx, sy or oy moves the box along with the shape.
            body.x0 = -sx;
            body.x1 = sx;
            body.y0 = -0.914f * sy + oy;
            body.y1 = 0.914f * sy + oy;
            // The minus sign turns the heart over. Unequal scales distort distances, so the result
            // is multiplied by the smaller one, which keeps it from overstating how far an outside
            // point is.
            body.d = [d = heart.d, sx, sy, oy](float x, float y) {
                return d(x / sx, -(y - oy) / sy) * std::min(sx, sy);
            };
            return Union({body, unitStem(0.3f, 0.07f, 0.42f)});
        }
    }
}

// The width sets how far the pen advances, not where the ink ends: the tail of the Q reaches x =
// 0.74 in a glyph 0.7 wide.
struct Glyph {
    float width = 0.6f;
    std::vector<std::vector<Pt>> lines;
};

// Centre lines of the face glyphs in a box one unit high (y down), rounded sans.
Glyph glyphFor(char c) {
    auto flip = [](Glyph g) {  // turned half a circle in its box (6 -> 9)
        for (auto& l : g.lines)
            for (Pt& p : l) p = {g.width - p.x, 1 - p.y};
        return g;
    };
    switch (c) {
        case '0':
        case 'O':
            return {0.62f, {Arc(0.31f, 0.5f, 0.31f, 0.5f, 0, 360, 28)}};
        case '1':
            return {0.32f, {{{0, 0.22f}, {0.32f, 0}, {0.32f, 1}}}};
        case '2': {
            // Starts left of the bowl, runs over the top and stops at 395, that is 35 degrees
            // below the right side; the two added points make the diagonal and the base.
            auto top = Arc(0.3f, 0.29f, 0.3f, 0.29f, 195, 395, 16);
            top.push_back({0.0f, 1.0f});
            top.push_back({0.62f, 1.0f});
            return {0.62f, {top}};
        }
        case '3':
            // Both bowls touch (0.29, 0.5): the upper arc ends there at 450 degrees, the lower one
            // begins there at 270.
            return {0.6f,
                    {Arc(0.29f, 0.25f, 0.27f, 0.25f, 200, 450, 16),
                     Arc(0.29f, 0.75f, 0.31f, 0.25f, 270, 520, 16)}};
        case '4':
            return {0.64f, {{{0.47f, 1}, {0.47f, 0}, {0, 0.68f}, {0.64f, 0.68f}}}};
        case '5': {
            std::vector<Pt> l{{0.56f, 0}, {0.1f, 0}, {0.06f, 0.46f}};
            // The arc starts at about (0.08, 0.45), close to the last point of l, so the joining
            // segment is too short to show as a corner of its own.
            return {0.62f, {Join(l, Arc(0.31f, 0.67f, 0.31f, 0.33f, 222, 512, 18))}};
        }
        case '6':
            return {0.62f,
                    {Arc(0.31f, 0.68f, 0.31f, 0.32f, 0, 360, 24),
                     Bezier({0.0f, 0.68f}, {0.0f, 0.04f}, {0.54f, 0.02f}, 10)}};
        case '7':
            return {0.6f, {{{0, 0}, {0.6f, 0}, {0.2f, 1}}}};
        case '8':
            return {0.6f,
                    {Arc(0.3f, 0.25f, 0.25f, 0.25f, 0, 360, 20),
                     Arc(0.3f, 0.74f, 0.3f, 0.26f, 0, 360, 22)}};
        case '9':
            return flip(glyphFor('6'));
        case 'J':
            // The stem is the segment that Join leaves between (0.5, 0) and the arc's start at
            // (0.5, 0.72).
            return {0.5f, {Join({{0.5f, 0}}, Arc(0.25f, 0.72f, 0.25f, 0.28f, 0, 168, 14))}};
        case 'Q': {
            Glyph g = glyphFor('O');
            g.width = 0.7f;
            g.lines[0] = Arc(0.35f, 0.5f, 0.35f, 0.5f, 0, 360, 28);
            g.lines.push_back({{0.44f, 0.7f}, {0.74f, 1.02f}});
            return g;
        }
        case 'K':
            return {0.58f, {{{0, 0}, {0, 1}}, {{0.58f, 0}, {0, 0.6f}}, {{0.2f, 0.42f}, {0.6f, 1}}}};
        case 'A':
            return {0.72f, {{{0, 1}, {0.36f, 0}, {0.72f, 1}}, {{0.13f, 0.66f}, {0.59f, 0.66f}}}};
        case 'E':
            return {0.48f, {{{0.48f, 0}, {0, 0}, {0, 1}, {0.48f, 1}}, {{0, 0.5f}, {0.4f, 0.5f}}}};
        case 'R': {
            std::vector<Pt> l{{0, 1}, {0, 0}, {0.3f, 0}};
            // The arc ends at (0.3, 0.52), so the next point closes the bowl back to the stem at
            // the same height.
            l = Join(l, Arc(0.3f, 0.26f, 0.26f, 0.26f, 270, 450, 16));
            l.push_back({0, 0.52f});
            return {0.58f, {l, {{0.28f, 0.52f}, {0.6f, 1}}}};
        }
        case 'L':
            return {0.46f, {{{0, 0}, {0, 1}, {0.46f, 1}}}};
        case 'U':
            // The angles decrease from 180 to 0, passing 90, which is down; increasing ones would
            // bend the U over the top.
            return {0.58f, {Join({{0, 0}}, Join(Arc(0.29f, 0.7f, 0.29f, 0.3f, 180, 0, 16),
                                                 {{0.58f, 0}}))}};
        case 'M':
            return {0.74f, {{{0, 1}, {0, 0}, {0.37f, 0.62f}, {0.74f, 0}, {0.74f, 1}}}};
        default:
            // No lines but a width, so an unknown character still moves the pen.
            return {0.5f, {}};
    }
}

}  // namespace

Shape Circle(float cx, float cy, float r) {
    return {[=](float x, float y) { return len(x - cx, y - cy) - r; }, cx - r, cy - r,
            cx + r, cy + r};
}

Shape Ellipse(float cx, float cy, float rx, float ry) {
    return {[=](float x, float y) {
                const float px = (x - cx) / rx, py = (y - cy) / ry;
                const float k0 = len(px, py);
                // k0 is the distance in a space where the ellipse is a unit circle, and k1 brings
                // it back to pixels. With rx = 10, ry = 5 and the point (12, 0) from the centre,
                // k0 = 1.2 and k1 = 0.12, giving 1.2 * 0.2 / 0.12 = 2. At the centre k1 is 0 and
                // would divide, so the smaller radius is returned instead.
                const float k1 = len(px / rx, py / ry);
                if (k1 <= 0.0f) return -std::min(rx, ry);
                return k0 * (k0 - 1.0f) / k1;
            },
            cx - rx, cy - ry, cx + rx, cy + ry};
}

Shape RoundRect(float x0, float y0, float x1, float y1, float radius) {
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const float hx = (x1 - x0) / 2, hy = (y1 - y0) / 2;
    // The radius is capped at half the shorter side: a 100 x 40 box with radius 30 gets 20 and
    // becomes a pill.
    const float r = std::min({radius, hx, hy});
    return {[=](float x, float y) {
                // qx and qy are measured from an inner rectangle that is smaller by r on all
                // sides. Past its corner the length of both counts, which rounds the corner;
                // inside it the larger, negative one does. Subtracting r moves the outline back
                // out.
                const float qx = std::fabs(x - cx) - (hx - r);
                const float qy = std::fabs(y - cy) - (hy - r);
                const float outside = len(std::max(qx, 0.0f), std::max(qy, 0.0f));
                return outside + std::min(std::max(qx, qy), 0.0f) - r;
            },
            x0, y0, x1, y1};
}

Shape Polygon(std::vector<Pt> v) {
    Shape s;
    // The box has to be computed before v is moved into the closure.
    boundsOf(v, 0, s);
    s.d = [v = std::move(v)](float px, float py) {
        const size_t n = v.size();
        if (n == 0) return 1e30f;
        // d holds a squared distance until the return, so the loop needs no square root per edge.
        float d = (px - v[0].x) * (px - v[0].x) + (py - v[0].y) * (py - v[0].y);
        float sign = 1.0f;
        for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
            const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
            const float wx = px - v[i].x, wy = py - v[i].y;
            const float ee = ex * ex + ey * ey;
            const float t = ee > 0 ? clamp01((wx * ex + wy * ey) / ee) : 0.0f;
            const float bx = wx - ex * t, by = wy - ey * t;
            d = std::min(d, bx * bx + by * by);
            // Flips the sign for an edge that crosses the horizontal ray to the right of the
            // point; an odd number of crossings means inside, whichever way the points run round.
            // One comparison includes equality and the other does not, so a vertex shared by two
            // edges is not counted twice, and a horizontal edge never flips.
            const bool c1 = py >= v[i].y, c2 = py < v[j].y, c3 = ex * wy > ey * wx;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
        }
        return sign * std::sqrt(d);
    };
    return s;
}

Shape Stroke(std::vector<Pt> pts, float width) {
    return Strokes({std::move(pts)}, width);
}

Shape Strokes(const std::vector<std::vector<Pt>>& lines, float width) {
    // Flattened into segments, each with its box, for the per-pixel loop.
    struct Seg {
        Pt a, b;
        float x0, y0, x1, y1;
    };
    std::vector<Seg> segs;
    std::vector<Pt> all;
    auto add = [&](Pt a, Pt b) {
        segs.push_back({a, b, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                        std::max(a.y, b.y)});
    };
    for (const auto& l : lines) {
        for (size_t i = 0; i < l.size(); ++i) {
            all.push_back(l[i]);
            if (i + 1 < l.size()) add(l[i], l[i + 1]);
            // A line of one point becomes a segment of zero length, drawn as a round dot.
            if (l.size() == 1) add(l[0], l[0]);
        }
    }
    Shape s;
    // Half the width is both the padding of the box and the amount taken off the distance to the
    // centre line; since that distance is measured to end points too, ends and joins come out
    // round.
    const float half = width / 2;
    boundsOf(all, half, s);
    s.d = [segs = std::move(segs), half](float x, float y) {
        // As a float, 1e30 squared overflows to infinity, so the first segment is not skipped.
        float d = 1e30f;
        for (const Seg& g : segs) {
            // A segment whose box is farther than the best so far cannot be nearer.
            const float bx = std::max({g.x0 - x, 0.0f, x - g.x1});
            const float by = std::max({g.y0 - y, 0.0f, y - g.y1});
            if (bx * bx + by * by >= d * d) continue;
            d = std::min(d, segmentDistance(x, y, g.a, g.b));
        }
        return d - half;
    };
    return s;
}

Shape Union(std::vector<Shape> parts) {
    Shape s;
    s.x0 = s.y0 = 1e30f;
    s.x1 = s.y1 = -1e30f;
    for (const Shape& p : parts) {
        s.x0 = std::min(s.x0, p.x0);
        s.y0 = std::min(s.y0, p.y0);
        s.x1 = std::max(s.x1, p.x1);
        s.y1 = std::max(s.y1, p.y1);
    }
    s.d = [parts = std::move(parts)](float x, float y) {
        float d = 1e30f;
        for (const Shape& p : parts) {
            // The distance to a part's box is a lower bound of the distance to the
            // part: a part whose box is farther than the nearest edge so far cannot
            // change the result, which keeps many-part unions cheap and exact.
            const float bx = std::max({p.x0 - x, 0.0f, x - p.x1});
            const float by = std::max({p.y0 - y, 0.0f, y - p.y1});
            // The check on d matters on an outline: with d = 0 the squared test would pass for any
            // part, even one that holds the point deeper inside.
            if (bx * bx + by * by >= d * d && d > 0) continue;
            d = std::min(d, p.d(x, y));
        }
        return d;
    };
    return s;
}

Shape Subtract(Shape a, Shape b) {
    // Taking b away cannot make a larger, so the box of a still holds the result.
    Shape s{nullptr, a.x0, a.y0, a.x1, a.y1};
    s.d = [da = std::move(a.d), db = std::move(b.d)](float x, float y) {
        // Negating b's distance swaps its inside and outside; the larger value is inside only
        // where both are.
        return std::max(da(x, y), -db(x, y));
    };
    return s;
}

Shape Intersect(Shape a, Shape b) {
    // For boxes far apart x0 ends up beyond x1, and the loops in Canvas::Fill run zero times.
    Shape s{nullptr, std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1),
            std::min(a.y1, b.y1)};
    s.d = [da = std::move(a.d), db = std::move(b.d)](float x, float y) {
        return std::max(da(x, y), db(x, y));
    };
    return s;
}

Shape Outline(Shape s, float width) {
    const float half = width / 2;
    Shape o{nullptr, s.x0 - half, s.y0 - half, s.x1 + half, s.y1 + half};
    // Folding the distance makes both sides of the outline alike: with width 4, points from 2
    // inside to 2 outside are in the band.
    o.d = [d = std::move(s.d), half](float x, float y) { return std::fabs(d(x, y)) - half; };
    return o;
}

Shape Grow(Shape s, float by) {
    // When shrinking, the old box is kept: it is larger than needed but still holds the shape.
    const float pad = std::max(by, 0.0f);
    Shape o{nullptr, s.x0 - pad, s.y0 - pad, s.x1 + pad, s.y1 + pad};
    o.d = [d = std::move(s.d), by](float x, float y) { return d(x, y) - by; };
    return o;
}

Shape Rotate(Shape s, float cx, float cy, float degrees) {
    const float a = degrees * kPi / 180.0f;
    const float c = std::cos(a), sn = std::sin(a);
    // The corners are turned forwards to find the new box, while the closure turns the sampled
    // point backwards into the unturned shape. The new box surrounds the turned old one, so it may
    // be looser than the shape itself.
    std::vector<Pt> corners{{s.x0, s.y0}, {s.x1, s.y0}, {s.x1, s.y1}, {s.x0, s.y1}};
    for (Pt& p : corners) {
        const float dx = p.x - cx, dy = p.y - cy;
        p = {cx + dx * c - dy * sn, cy + dx * sn + dy * c};
    }
    Shape o;
    boundsOf(corners, 0, o);
    o.d = [d = std::move(s.d), cx, cy, c, sn](float x, float y) {
        const float dx = x - cx, dy = y - cy;  // turned back by the angle
        return d(cx + dx * c + dy * sn, cy - dx * sn + dy * c);
    };
    return o;
}

Shape Translate(Shape s, float dx, float dy) {
    Shape o{nullptr, s.x0 + dx, s.y0 + dy, s.x1 + dx, s.y1 + dy};
    o.d = [d = std::move(s.d), dx, dy](float x, float y) { return d(x - dx, y - dy); };
    return o;
}

Shape Baked(Shape s, int w, int h) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    // The grid is shared because copying a Shape copies its closure: copies then refer to the same
    // samples instead of duplicating them.
    auto grid = std::make_shared<std::vector<float>>(static_cast<size_t>(w) * h);
    // Samples sit at pixel centres, where Canvas::Fill and Shadow ask, so an unmoved baked shape
    // gives back its stored values. This must run before s.d is moved into the closure below.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) (*grid)[static_cast<size_t>(y) * w + x] = s.d(x + 0.5f, y + 0.5f);
    Shape o{nullptr, s.x0, s.y0, s.x1, s.y1};
    o.d = [grid, w, h, d = std::move(s.d)](float x, float y) {
        const float gx = x - 0.5f, gy = y - 0.5f;
        if (gx < 0 || gy < 0 || gx > w - 1 || gy > h - 1) return d(x, y);
        // The cell index stops at w - 2 so that a right neighbour exists: with w = 10, x = 9.5
        // gives gx = 9, ix = 8 and fx = 1, the last sample. In a grid one pixel wide ix is 0, and
        // at() clamps the neighbour to the same column.
        const int ix = std::min(static_cast<int>(gx), w - 2 < 0 ? 0 : w - 2);
        const int iy = std::min(static_cast<int>(gy), h - 2 < 0 ? 0 : h - 2);
        const float fx = gx - ix, fy = gy - iy;
        auto at = [&](int xx, int yy) {
            return (*grid)[static_cast<size_t>(std::min(yy, h - 1)) * w + std::min(xx, w - 1)];
        };
        const float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * fx;
        const float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * fx;
        return top + (bottom - top) * fy;
    };
    return o;
}

std::vector<Pt> Arc(float cx, float cy, float rx, float ry, float fromDeg, float toDeg,
                    int segments) {
    // Without a count, one segment per 10 degrees but at least 4: 90 degrees gives 9, 20 degrees
    // gives 4.
    if (segments <= 0)
        segments = std::max(4, static_cast<int>(std::fabs(toDeg - fromDeg) / 10.0f));
    std::vector<Pt> pts;
    pts.reserve(segments + 1);
    // Both ends are included, so there is one point more than segments, and a full turn repeats
    // its first point, which closes a stroke. If toDeg is less than fromDeg the points run the
    // other way.
    for (int i = 0; i <= segments; ++i) {
        const float a = (fromDeg + (toDeg - fromDeg) * i / segments) * kPi / 180.0f;
        pts.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return pts;
}

// Quadratic curve through a and b, pulled towards control without touching it in general. Unlike
// Arc there is no automatic count: segments divides, so it must be at least 1.
std::vector<Pt> Bezier(Pt a, Pt control, Pt b, int segments) {
    std::vector<Pt> pts;
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / segments, u = 1 - t;
        pts.push_back({u * u * a.x + 2 * u * t * control.x + t * t * b.x,
                       u * u * a.y + 2 * u * t * control.y + t * t * b.y});
    }
    return pts;
}

// Nothing is inserted between the lists; whoever draws the result connects the end of a to the
// start of b with a straight segment.
std::vector<Pt> Join(std::vector<Pt> a, const std::vector<Pt>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Shape Suit(int suit, float cx, float cy, float size) {
    // Unit suits are about 2 high, so half the size is the scale. Size 40 gives 20: the heart
    // comes out 40 wide, the diamond, 0.76 to each side, 30.4 wide and 40 high.
    return placed(unitSuit(suit), cx, cy, size / 2);
}

float GlyphTextWidth(std::string_view text, float height, float weight, float spacing,
                     float condense) {
    // The stroke adds half its weight around the centre lines, so these get height - weight. "10"
    // at height 20, weight 2 and default spacing: 0.32 * 18 + 2 = 7.76, a gap of 2.4, then 0.62 *
    // 18 + 2 = 13.16, in all 23.32. The advance must stay in step with GlyphText, or text aligned
    // by this width shifts.
    const float scale = height - weight;
    float w = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        w += glyphFor(text[i]).width * scale * condense + weight;
        if (i + 1 < text.size()) w += spacing * height;
    }
    return w;
}

Shape GlyphText(std::string_view text, float x, float top, float height, float weight,
                float spacing, float condense) {
    const float scale = height - weight;
    std::vector<std::vector<Pt>> lines;
    // The pen follows the centre lines, so it starts half a stroke in and the ink begins at x.
    float pen = x + weight / 2;
    for (char c : text) {
        Glyph g = glyphFor(c);
        for (auto& l : g.lines) {
            // Condensing narrows only the x positions; the stroke keeps its weight, so narrow
            // letters look as bold as wide ones.
            for (Pt& p : l) p = {pen + p.x * scale * condense, top + weight / 2 + p.y * scale};
            lines.push_back(std::move(l));
        }
        pen += g.width * scale * condense + weight + spacing * height;
    }
    // The text becomes a single shape, so a translucent colour does not darken where strokes
    // overlap.
    return Strokes(lines, weight);
}

// Negative sizes become 0. The size of px_ is computed from w_ and h_, which relies on their being
// declared before it in the class.
Canvas::Canvas(int width, int height, Rgba fill)
    : w_(std::max(width, 0)), h_(std::max(height, 0)), px_(static_cast<size_t>(w_) * h_ * 4) {
    for (size_t i = 0; i < px_.size(); i += 4) {
        px_[i] = fill.r * fill.a;
        px_[i + 1] = fill.g * fill.a;
        px_[i + 2] = fill.b * fill.a;
        px_[i + 3] = fill.a;
    }
}

void Canvas::blend(int x, int y, Rgba c, float coverage) {
    const float a = c.a * coverage;
    if (a <= 0.0f) return;
    float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
    const float keep = 1.0f - a;
    p[0] = c.r * a + p[0] * keep;
    p[1] = c.g * a + p[1] * keep;
    p[2] = c.b * a + p[2] * keep;
    p[3] = a + p[3] * keep;
}

void Canvas::Fill(const Shape& s, Rgba color) {
    Fill(s, [color](float, float) { return color; });
}

void Canvas::Fill(const Shape& s, const std::function<Rgba(float, float)>& paint) {
    // One pixel of margin, because coverage reaches half a pixel beyond the outline, then clipped
    // to the canvas as blend requires.
    const int x0 = std::max(0, static_cast<int>(std::floor(s.x0)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(s.y0)) - 1);
    const int x1 = std::min(w_, static_cast<int>(std::ceil(s.x1)) + 1);
    const int y1 = std::min(h_, static_cast<int>(std::ceil(s.y1)) + 1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float fx = x + 0.5f, fy = y + 0.5f;
            // Coverage falls from 1 at half a pixel inside to 0 at half a pixel outside. For a
            // vertical edge at x = 10.25 the pixel centred on 10.5 has distance 0.25 and coverage
            // 0.25, the share of it that is covered.
            const float cov = clamp01(0.5f - s.d(fx, fy));
            if (cov > 0.0f) blend(x, y, paint(fx, fy), cov);
        }
    }
}

// Uses the same ramp as Canvas::Fill but does not clip, as the target position is not known yet;
// x0 and y0 may be negative. The shape's position within a pixel is fixed in the coverage, which
// is why masks move by whole pixels.
Mask Rasterize(const Shape& s) {
    Mask m;
    m.x0 = static_cast<int>(std::floor(s.x0)) - 1;
    m.y0 = static_cast<int>(std::floor(s.y0)) - 1;
    m.w = std::max(0, static_cast<int>(std::ceil(s.x1)) + 1 - m.x0);
    m.h = std::max(0, static_cast<int>(std::ceil(s.y1)) + 1 - m.y0);
    m.coverage.resize(static_cast<size_t>(m.w) * m.h);
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            m.coverage[static_cast<size_t>(y) * m.w + x] =
                clamp01(0.5f - s.d(m.x0 + x + 0.5f, m.y0 + y + 0.5f));
    return m;
}

void Canvas::Fill(const Mask& m, Rgba color, int dx, int dy) {
    for (int y = 0; y < m.h; ++y) {
        // Clipping happens after the offset, so a mask may hang over any side of the canvas.
        const int cy = m.y0 + dy + y;
        if (cy < 0 || cy >= h_) continue;
        for (int x = 0; x < m.w; ++x) {
            const int cx = m.x0 + dx + x;
            if (cx < 0 || cx >= w_) continue;
            const float cov = m.coverage[static_cast<size_t>(y) * m.w + x];
            if (cov > 0.0f) blend(cx, cy, color, cov);
        }
    }
}

void Canvas::Shadow(const Shape& s, Rgba color, float blur) {
    // The shadow reaches blur pixels past the outline, so the box is widened by that much before
    // clipping.
    const int pad = static_cast<int>(std::ceil(blur)) + 1;
    const int x0 = std::max(0, static_cast<int>(std::floor(s.x0)) - pad);
    const int y0 = std::max(0, static_cast<int>(std::floor(s.y0)) - pad);
    const int x1 = std::min(w_, static_cast<int>(std::ceil(s.x1)) + pad);
    const int y1 = std::min(h_, static_cast<int>(std::ceil(s.y1)) + pad);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // t goes from 1 at blur inside to 0 at blur outside and is 0.5 on the outline; the
            // next line eases both ends. With blur 4 and distance 2, t = 0.25 and coverage is
            // about 0.16. blur must be above 0, as it divides.
            const float t = clamp01((blur - s.d(x + 0.5f, y + 0.5f)) / (2 * blur));
            const float cov = t * t * (3 - 2 * t);
            if (cov > 0.0f) blend(x, y, color, cov);
        }
    }
}

void Canvas::Paint(const std::function<Rgba(float, float)>& paint) {
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            const Rgba c = paint(x + 0.5f, y + 0.5f);
            float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
            // Stored without blend, so a translucent result also replaces the old pixel; the
            // function returns straight colour, which is premultiplied here.
            p[0] = c.r * c.a;
            p[1] = c.g * c.a;
            p[2] = c.b * c.a;
            p[3] = c.a;
        }
    }
}

Rgba Canvas::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return Transparent;
    const float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
    // Colour cannot be recovered from zero alpha, and the division below needs it above 0.
    if (p[3] <= 0.0f) return Transparent;
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

// Copies the pixels out row by row from the top and leaves the canvas as it was, so painting can
// go on afterwards.
std::vector<uint8_t> Canvas::TakeRgba8() const {
    std::vector<uint8_t> out(static_cast<size_t>(w_) * h_ * 4);
    for (size_t i = 0; i < out.size(); i += 4) {
        const float a = px_[i + 3];
        if (a <= 0.0f) continue;  // stays 0,0,0,0
        // Premultiplied colour never exceeds its alpha, so only rounding needs a cap.
        const float k = 255.0f / a;
        out[i] = static_cast<uint8_t>(std::min(px_[i] * k + 0.5f, 255.0f));
        out[i + 1] = static_cast<uint8_t>(std::min(px_[i + 1] * k + 0.5f, 255.0f));
        out[i + 2] = static_cast<uint8_t>(std::min(px_[i + 2] * k + 0.5f, 255.0f));
        out[i + 3] = static_cast<uint8_t>(std::min(a, 1.0f) * 255.0f + 0.5f);
    }
    return out;
}

}  // namespace art
