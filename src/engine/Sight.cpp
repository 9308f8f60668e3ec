/*
 * Works out how much of an object's pictures can be seen on the canvas, and which object is on top
 * at a point. Refresh fills a snapshot of the engine's draw list, in which later items lie over
 * earlier ones, and Look and TopAt read only that snapshot, so it must be refreshed after the
 * scene changes. Look lays a grid of sample points over each picture, drops those on transparent
 * parts or under other objects' pictures, and sums up the rest. Transparency comes from coarse
 * masks cached per sprite and shared by all Sight objects.
 */
#include "engine/Sight.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "engine/Components.h"
#include "engine/Sprite.h"

namespace engine {
namespace {

// A picture this faint is not seen at all; one at least this opaque hides what is
// under it (a shade or a glow lets the table show through).
constexpr float kDrawnAlpha = 0.02f;
constexpr float kCoverAlpha = 0.5f;
// Sample points per side of each picture looked at.
constexpr int kGrid = 12;

// Which parts of a picture are solid: a coarse grid of its pixels' alpha, worked out
// once per picture (and again when the picture changes). A frame or a ring hides
// nothing through its hole.
constexpr int kMask = 16;
struct Mask {
    // Holds the sprite's version plus one, so 0 means the mask has not been worked out yet, even
    // for a sprite at version 0.
    uint64_t version = 0;
    bool opaque = true;
    std::array<bool, kMask * kMask> solid{};
};

const Mask& maskOf(const Sprite& sprite) {
    static std::unordered_map<uint64_t, Mask> masks;
    Mask& m = masks[sprite.id()];
    if (m.version == sprite.version() + 1) return m;
    m.version = sprite.version() + 1;
    m.opaque = sprite.opaque();
    // A picture without pixels has no rows to read, so it counts as solid all over, like an opaque
    // one.
    if (m.opaque || sprite.width() <= 0 || sprite.height() <= 0) {
        m.opaque = true;
        return m;
    }
    std::vector<uint8_t> row(static_cast<size_t>(sprite.width()) * 4u);
    for (int gy = 0; gy < kMask; ++gy) {
        // Takes the pixel row in the middle of each cell: at height 64 the cells are 4 rows high
        // and rows 2, 6, ... 62 are read. A picture under 16 pixels repeats rows.
        const int y = std::min(sprite.height() - 1, (2 * gy + 1) * sprite.height() / (2 * kMask));
        sprite.ReadRows(y, 1, row.data());
        for (int gx = 0; gx < kMask; ++gx) {
            const int x = std::min(sprite.width() - 1, (2 * gx + 1) * sprite.width() / (2 * kMask));
            m.solid[static_cast<size_t>(gy * kMask + gx)] =
                row[static_cast<size_t>(x) * 4u + 3u] >= 128;
        }
    }
    return m;
}

// Whether the picture is solid at p, a point inside the item's rectangle.
bool solidAt(const DrawItem& d, Vec2 p) {
    if (!d.image || !d.image->sprite) return true;
    const Mask& m = maskOf(*d.image->sprite);
    if (m.opaque) return true;
    // Solves p = corner 0 + fu * u + fv * v, which also holds for turned or skewed rectangles.
    // With corners (0,0), (100,0), (100,50), (0,50) and p = (25,40), det is 5000, fu 0.25 and fv
    // 0.8, so the cell is gx 4, gy 3.
    const Vec2 u = d.corners[1] - d.corners[0];
    const Vec2 v = d.corners[3] - d.corners[0];
    const float det = u.x * v.y - u.y * v.x;
    if (det == 0.0f) return false;
    const Vec2 q = p - d.corners[0];
    const float fu = (q.x * v.y - q.y * v.x) / det;
    const float fv = (u.x * q.y - u.y * q.x) / det;
    // Rows of the picture run from the top.
    const int gx = std::clamp(static_cast<int>(fu * kMask), 0, kMask - 1);
    // A point on the bottom edge has fv 0 and would give row 16; the clamp keeps it in row 15.
    const int gy = std::clamp(static_cast<int>((1.0f - fv) * kMask), 0, kMask - 1);
    return m.solid[static_cast<size_t>(gy * kMask + gx)];
}

// The caller's threshold sets the meaning: a picture with alpha 0.3 passes kDrawnAlpha and is
// seen, but fails kCoverAlpha and hides nothing.
bool drawnImage(const DrawItem& d, float minAlpha) {
    return d.image && d.image->color.a >= minAlpha && d.size.x > 0.0f && d.size.y > 0.0f;
}

Box boxOf(const DrawItem& d) {
    // Starts inside out, so the first corner sets both ends.
    Box b{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
          {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
    for (const Vec2& c : d.corners) {
        b.lo = {std::min(b.lo.x, c.x), std::min(b.lo.y, c.y)};
        b.hi = {std::max(b.hi.x, c.x), std::max(b.hi.y, c.y)};
    }
    return b;
}

bool overlap(const Box& a, const Box& b) {
    return a.lo.x <= b.hi.x && b.lo.x <= a.hi.x && a.lo.y <= b.hi.y && b.lo.y <= a.hi.y;
}

void grow(Box& b, const Box& o, bool& first) {
    if (first) {
        b = o;
        first = false;
        return;
    }
    b.lo = {std::min(b.lo.x, o.lo.x), std::min(b.lo.y, o.lo.y)};
    b.hi = {std::max(b.hi.x, o.hi.x), std::max(b.hi.y, o.hi.y)};
}

float cross(Vec2 a, Vec2 b, Vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Inside the drawn rectangle (a convex quad, corners in order round it).
bool inside(const DrawItem& d, Vec2 p) {
    // Either winding is accepted, so mirrored items work too: p is outside only if it lies left of
    // one edge and right of another. A point on an edge gives 0 and counts as inside.
    bool pos = false;
    bool neg = false;
    for (int i = 0; i < 4; ++i) {
        const float c = cross(d.corners[i], d.corners[(i + 1) % 4], p);
        pos = pos || c > 0.0f;
        neg = neg || c < 0.0f;
        if (pos && neg) return false;
    }
    return true;
}

bool isPartOf(const GameObject* o, std::span<const GameObject* const> targets,
              bool withDescendants) {
    for (const GameObject* a = o; a; a = withDescendants ? a->parent() : nullptr)
        if (std::find(targets.begin(), targets.end(), a) != targets.end()) return true;
    return false;
}

}  // namespace

bool Seen::ColumnAt(float x, float& low, float& high) const {
    bool any = false;
    // Sample columns of an upright picture stand one step apart, so any x between two of them is
    // within half a step of one. With step 10 and columns at 5 and 15, x = 10 uses both, x = 5
    // only the first.
    const float tolerance = step * 0.75f;
    for (const Vec2& s : samples) {
        if (std::abs(s.x - x) > tolerance) continue;
        low = any ? std::min(low, s.y) : s.y;
        high = any ? std::max(high, s.y) : s.y;
        any = true;
    }
    // The samples stand in the middle of their cells: the part seen reaches the cells' edges.
    if (any) {
        low -= rise * 0.5f;
        high += rise * 0.5f;
    }
    return any;
}

Sight::Sight(const Engine& engine) : engine_(&engine) {
    Refresh();
}

void Sight::Refresh() {
    engine_->CollectDrawList(items_);
}

Seen Sight::Look(const GameObject* object, bool withChildren) const {
    const GameObject* one[] = {object};
    return Look(std::span<const GameObject* const>(one), withChildren);
}

Seen Sight::Look(std::span<const GameObject* const> objects, bool withChildren) const {
    Seen seen;
    struct Part {
        size_t index;
        Box box;
    };
    std::vector<Part> parts;
    // Marks children even when withChildren is false, so that a target's own label or icon is not
    // taken for something hiding it.
    std::vector<bool> own(items_.size(), false);
    for (size_t i = 0; i < items_.size(); ++i) {
        const DrawItem& d = items_[i];
        own[i] = isPartOf(d.object, objects, true);
        if (own[i] && drawnImage(d, kDrawnAlpha) &&
            (withChildren || isPartOf(d.object, objects, false)))
            parts.push_back({i, boxOf(d)});
    }
    if (parts.empty()) return seen;
    seen.drawn = true;

    bool firstDrawn = true;
    bool firstVisible = true;
    float area = 0.0f;
    float visibleArea = 0.0f;
    Vec2 sum{0, 0};
    std::vector<size_t> coverers;
    for (const Part& part : parts) {
        grow(seen.drawnBox, part.box, firstDrawn);
        const DrawItem& d = items_[part.index];
        coverers.clear();
        // Only later items can lie on top. Picking them by box once per part spares the exact
        // tests at every sample point.
        for (size_t j = part.index + 1; j < items_.size(); ++j)
            if (!own[j] && drawnImage(items_[j], kCoverAlpha) &&
                overlap(boxOf(items_[j]), part.box))
                coverers.push_back(j);
        const Vec2 u = d.corners[1] - d.corners[0];
        const Vec2 v = d.corners[3] - d.corners[0];
        // The area one sample stands for, so larger pictures weigh more in share and centroid: 120
        // x 60 gives 7200 / 144 = 50.
        const float cell = std::abs(u.x * v.y - u.y * v.x) / static_cast<float>(kGrid * kGrid);
        seen.step =
            std::max(seen.step, (part.box.hi.x - part.box.lo.x) / static_cast<float>(kGrid));
        seen.rise = std::max(seen.rise, v.Length() / static_cast<float>(kGrid));
        for (int iy = 0; iy < kGrid; ++iy) {
            for (int ix = 0; ix < kGrid; ++ix) {
                const float fu = (static_cast<float>(ix) + 0.5f) / static_cast<float>(kGrid);
                const float fv = (static_cast<float>(iy) + 0.5f) / static_cast<float>(kGrid);
                const Vec2 p = d.corners[0] + u * fu + v * fv;
                if (!solidAt(d, p)) continue;
                area += cell;
                bool covered = false;
                for (size_t j : coverers)
                    if (inside(items_[j], p) && solidAt(items_[j], p)) {
                        covered = true;
                        break;
                    }
                if (covered) continue;
                visibleArea += cell;
                sum += p * cell;
                seen.samples.push_back(p);
                // Built from cell middles, so a fully visible upright picture 120 wide gives a box
                // from 5 to 115, while drawnBox spans 0 to 120.
                grow(seen.visibleBox, Box{p, p}, firstVisible);
            }
        }
    }
    if (seen.samples.empty()) return seen;
    seen.visible = true;
    seen.share = area > 0.0f ? visibleArea / area : 0.0f;
    const Vec2 centroid = sum * (1.0f / visibleArea);
    // Repeats the test from scratch because the centroid may fall on any part or on none: for a
    // ring it lands in the hole, where nothing is solid, and the nearest sample is used instead.
    auto uncovered = [&](Vec2 p) {
        for (const Part& part : parts) {
            if (!inside(items_[part.index], p) || !solidAt(items_[part.index], p)) continue;
            bool covered = false;
            for (size_t j = part.index + 1; j < items_.size() && !covered; ++j)
                covered = !own[j] && drawnImage(items_[j], kCoverAlpha) && inside(items_[j], p) &&
                          solidAt(items_[j], p);
            if (!covered) return true;
        }
        return false;
    };
    if (uncovered(centroid)) {
        seen.centre = centroid;
        return seen;
    }
    // The middle of an uneven shape may lie on its covered part: then the nearest
    // uncovered point.
    float best = std::numeric_limits<float>::max();
    for (const Vec2& s : seen.samples) {
        const float dd = (s - centroid).Length();
        if (dd < best) best = dd, seen.centre = s;
    }
    return seen;
}

// Walks from the topmost item down and passes through holes. It uses the lower threshold, so a
// faint shade with alpha 0.1 is returned although Look would not count it as cover.
const GameObject* Sight::TopAt(Vec2 p) const {
    for (size_t i = items_.size(); i-- > 0;)
        if (drawnImage(items_[i], kDrawnAlpha) && inside(items_[i], p) && solidAt(items_[i], p))
            return items_[i].object;
    return nullptr;
}

}  // namespace engine
