#include "scene/CardArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <utility>
#include <numbers>

#include "scene/Paint.h"

namespace art {

namespace {

constexpr int kJokerCode = 52;

constexpr Rgba kRed{0.80f, 0.07f, 0.11f, 1};
constexpr Rgba kBlack{0.09f, 0.09f, 0.12f, 1};
constexpr Rgba kPaperTop{1.0f, 1.0f, 0.985f, 1};
constexpr Rgba kPaperBottom{0.935f, 0.935f, 0.915f, 1};
constexpr Rgba kEdge{0.50f, 0.50f, 0.54f, 0.9f};
constexpr Rgba kShadow{0, 0, 0, 0.38f};
constexpr Rgba kGold{1.0f, 0.80f, 0.18f, 1};
constexpr Rgba kGoldDark{0.62f, 0.40f, 0.02f, 1};
constexpr Rgba kPurpleTop{0.40f, 0.12f, 0.62f, 1};
constexpr Rgba kPurpleBottom{0.78f, 0.13f, 0.46f, 1};

// The four-colour deck: hearts keep the red and spades the black; diamonds are blue and
// clubs green, each dark enough to read on the paper in grey as well as in colour.
constexpr Rgba kFourDiamonds{0.05f, 0.27f, 0.78f, 1};
constexpr Rgba kFourClubs{0.0f, 0.45f, 0.16f, 1};

bool isRed(int suit) { return suit == 0 || suit == 2; }  // diamonds, hearts

Rgba inkOf(int suit, const FaceStyle& style) {
    if (style.fourColour) {
        if (suit == 0) return kFourDiamonds;
        if (suit == 1) return kFourClubs;
    }
    return isRed(suit) ? kRed : kBlack;
}

// The paper inside a court card's frame: a pale shade of the suit's ink.
Rgba courtTint(int suit, const FaceStyle& style) {
    if (style.fourColour && suit == 0) return Rgba{0.90f, 0.93f, 1.0f, 1};
    if (style.fourColour && suit == 1) return Rgba{0.90f, 0.98f, 0.91f, 1};
    return isRed(suit) ? Rgba{1.0f, 0.92f, 0.90f, 1} : Rgba{0.91f, 0.93f, 1.0f, 1};
}

// What many faces share, kept while a set of cards is painted (see ReleasePaintCaches).
std::map<std::pair<int, int>, Canvas> blankCards;       // rack-size blank by size
std::map<std::pair<int, int>, Canvas> blankSmallCards;  // table-size blank by size
std::map<std::string, Mask> shapeMasks;

// The card's body inside its picture: room is left on the right and below for the
// shadow, so neighbouring table cards stay apart.
struct Body {
    float x0, y0, x1, y1, radius;
    float cx() const { return (x0 + x1) / 2; }
    float cy() const { return (y0 + y1) / 2; }
    Shape shape() const { return RoundRect(x0, y0, x1, y1, radius); }
};

Body bodyFor(int w, int h) {
    const float s = w / 120.0f;  // the layout was drawn at 120 wide
    return {1.0f, 1.0f, w - 1.0f - 1.8f * s, h - 1.0f - 2.6f * s, std::max(4.0f, 9.0f * s)};
}

// Shadow, paper, edge.
void paintBlankInto(Canvas& c, const Body& b) {
    const float s = c.width() / 120.0f;
    c.Shadow(Translate(b.shape(), 1.0f * s, 1.8f * s), kShadow, std::max(1.2f, 2.0f * s));
    const float y0 = b.y0, y1 = b.y1;
    c.Fill(b.shape(), [y0, y1](float, float y) {
        return Mix(kPaperTop, kPaperBottom, std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f));
    });
    c.Fill(Outline(Grow(b.shape(), -0.5f), 1.0f), kEdge);
}

// The blank card of that size, painted once: every face starts as a copy.
Canvas blankCard(int w, int h) {
    auto& blanks = blankCards;
    auto it = blanks.find({w, h});
    if (it == blanks.end()) {
        Canvas c(w, h);
        paintBlankInto(c, bodyFor(w, h));
        it = blanks.emplace(std::pair{w, h}, std::move(c)).first;
    }
    return it->second;
}

// Masks of the shapes many faces share (indexes, pips, court letters), made once per
// process under a key that names the shape and its exact place.
const Mask& cachedMask(const std::string& key, const std::function<Shape()>& make) {
    auto& masks = shapeMasks;
    auto it = masks.find(key);
    if (it == masks.end()) it = masks.emplace(key, Rasterize(make())).first;
    return it->second;
}

std::string keyOf(const char* what, int w, const std::string& more) {
    return std::string(what) + "/" + std::to_string(w) + "/" + more;
}

// Both the shape and the shape turned half a circle about the card's centre.
void fillTwice(Canvas& c, const Body& b, const Shape& s, Rgba color) {
    c.Fill(s, color);
    c.Fill(Rotate(s, b.cx(), b.cy(), 180), color);
}

void fillTwiceCached(Canvas& c, const Body& b, const std::string& key,
                     const std::function<Shape()>& make, Rgba color) {
    c.Fill(cachedMask(key, make), color);
    c.Fill(cachedMask(key + "/turned", [&] { return Rotate(make(), b.cx(), b.cy(), 180); }),
           color);
}

Shape star(float cx, float cy, float outer, float inner, float turnDeg = -90) {
    std::vector<Pt> pts;
    for (int i = 0; i < 10; ++i) {
        const float r = (i % 2 == 0) ? outer : inner;
        const float a = (turnDeg + i * 36.0f) * std::numbers::pi_v<float> / 180.0f;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return Polygon(std::move(pts));
}

void paintStar(Canvas& c, float cx, float cy, float outer) {
    Shape s = star(cx, cy, outer, outer * 0.45f);
    c.Fill(Grow(s, std::max(1.0f, outer * 0.08f)), kGoldDark);
    c.Fill(s, [cy, outer](float, float y) {
        return Mix(Rgba{1.0f, 0.93f, 0.55f, 1}, kGold, std::clamp((y - cy + outer) / (2 * outer), 0.0f, 1.0f));
    });
}

void paintPurplePanel(Canvas& c, const Shape& panel, float y0, float y1) {
    c.Fill(panel, [y0, y1](float, float y) {
        return Mix(kPurpleTop, kPurpleBottom, std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f));
    });
}

// Pip positions of 2..10 as (column -1/0/1, row 0..1 from top to bottom).
struct PipAt {
    int column;
    float row;
};
std::vector<PipAt> pipLayout(int count) {
    switch (count) {
        case 2: return {{0, 0}, {0, 1}};
        case 3: return {{0, 0}, {0, 0.5f}, {0, 1}};
        case 4: return {{-1, 0}, {1, 0}, {-1, 1}, {1, 1}};
        case 5: return {{-1, 0}, {1, 0}, {0, 0.5f}, {-1, 1}, {1, 1}};
        case 6: return {{-1, 0}, {1, 0}, {-1, 0.5f}, {1, 0.5f}, {-1, 1}, {1, 1}};
        case 7: return {{-1, 0}, {1, 0}, {0, 0.25f}, {-1, 0.5f}, {1, 0.5f}, {-1, 1}, {1, 1}};
        case 8:
            return {{-1, 0}, {1, 0}, {0, 0.25f}, {-1, 0.5f}, {1, 0.5f}, {0, 0.75f}, {-1, 1}, {1, 1}};
        case 9: {
            std::vector<PipAt> v{{0, 0.5f}};
            for (int col : {-1, 1})
                for (float r : {0.0f, 1 / 3.0f, 2 / 3.0f, 1.0f}) v.push_back({col, r});
            return v;
        }
        case 10: {
            std::vector<PipAt> v{{0, 1 / 6.0f}, {0, 5 / 6.0f}};
            for (int col : {-1, 1})
                for (float r : {0.0f, 1 / 3.0f, 2 / 3.0f, 1.0f}) v.push_back({col, r});
            return v;
        }
        default: return {};
    }
}

// A suit pip, turned upside down in the lower half like printed cards.
Shape pip(int suit, float cx, float cy, float size, bool turned) {
    Shape s = Suit(suit, cx, cy, size);
    return turned ? Rotate(s, cx, cy, 180) : s;
}

// The same pip from a mask: one per suit, size, turn and quarter-pixel phase.
void fillPip(Canvas& c, int suit, float x, float y, float size, bool turned, Rgba ink) {
    const float ix = std::floor(x), iy = std::floor(y);
    const float qx = std::round((x - ix) * 4) / 4, qy = std::round((y - iy) * 4) / 4;
    constexpr float kAt = 64;  // where the mask's pip is drawn
    const std::string key = "pip/" + std::to_string(suit) + "/" + std::to_string(size) + "/" +
                            (turned ? "t" : "u") + "/" + std::to_string(qx) + "/" +
                            std::to_string(qy);
    const Mask& m =
        cachedMask(key, [&] { return pip(suit, kAt + qx, kAt + qy, size, turned); });
    c.Fill(m, ink, static_cast<int>(ix - kAt), static_cast<int>(iy - kAt));
}

void paintJokerCorner(Canvas& c, const Body& b, float s) {
    // "JOKER" down the corner, letter under letter.
    const float letterH = 10.5f * s, weight = 2.5f * s, step = 12.2f * s;
    const float colX = 14.5f * s;
    const char* word = "JOKER";
    std::vector<Shape> letters;
    for (int i = 0; i < 5; ++i) {
        const std::string_view ch(word + i, 1);
        const float w = GlyphTextWidth(ch, letterH, weight);
        letters.push_back(GlyphText(ch, colX - w / 2, 7.0f * s + i * step, letterH, weight));
    }
    Shape text = Union(std::move(letters));
    fillTwice(c, b, text, kPurpleTop);
    Shape small = star(colX, 7.0f * s + 5 * step + 5.0f * s, 6.0f * s, 2.7f * s);
    fillTwice(c, b, small, kPurpleBottom);
}

}  // namespace

Ink SuitInk(int suit, const FaceStyle& style) {
    const Rgba c = inkOf(suit, style);
    return {c.r, c.g, c.b};
}
Ink PaperLight() { return {kPaperTop.r, kPaperTop.g, kPaperTop.b}; }
Ink PaperDark() { return {kPaperBottom.r, kPaperBottom.g, kPaperBottom.b}; }

void ReleasePaintCaches() {
    blankCards.clear();
    blankSmallCards.clear();
    shapeMasks.clear();
}

std::string RankLabel(int rankIndex) {
    static const char* labels[13] = {"2", "3", "4", "5", "6", "7", "8",
                                     "9", "10", "J", "Q", "K", "A"};
    return (rankIndex >= 0 && rankIndex < 13) ? labels[rankIndex] : "";
}

std::vector<uint8_t> PaintCardFace(int code, int w, int h, const FaceStyle& style) {
    Canvas c = blankCard(w, h);
    const Body b = bodyFor(w, h);
    const float s = w / 120.0f;

    if (code == kJokerCode || code < 0 || code > kJokerCode) {
        // Purple panel with a gold star: nothing else on the table looks like it.
        const float px0 = b.cx() - 28 * s, px1 = b.cx() + 28 * s;
        const float py0 = b.cy() - 58.5f * s, py1 = b.cy() + 58.5f * s;
        paintPurplePanel(c, RoundRect(px0, py0, px1, py1, 6 * s), py0, py1);
        c.Fill(Outline(RoundRect(px0 + 3 * s, py0 + 3 * s, px1 - 3 * s, py1 - 3 * s, 4 * s),
                       1.2f * s),
               WithAlpha(kGold, 0.8f));
        paintStar(c, b.cx(), b.cy() + 2 * s, 24 * s);
        for (float dy : {-40.0f, 44.0f}) {
            Shape tiny = star(b.cx(), b.cy() + dy * s, 7 * s, 3 * s);
            c.Fill(tiny, kGold);
        }
        paintJokerCorner(c, b, s);
        return c.TakeRgba8();
    }

    const int suit = code / 13, rank = code % 13;
    const Rgba ink = inkOf(suit, style);

    // Corner index: rank, and the suit under it. The large index is taller and bolder,
    // inside the frame a meld's tint draws round the card and still clear of the pips.
    const std::string label = RankLabel(rank);
    const bool large = style.largeIndex;
    const float idxH = (large ? 33.0f : 27.0f) * s, idxW = (large ? 5.6f : 4.6f) * s;
    const float idxCx = (large ? 21.0f : 19.0f) * s, idxTop = (large ? 9.5f : 7.0f) * s;
    const float suitGap = (large ? 14.5f : 13.0f) * s, suitSize = (large ? 20.0f : 17.0f) * s;
    // The "10" is narrowed to keep clear of the pips beside it.
    const float spacing = label.size() > 1 ? (large ? 0.02f : 0.05f) : 0.12f;
    const float condense = label.size() > 1 ? (large ? 0.72f : 0.8f) : 1.0f;
    const float tw = GlyphTextWidth(label, idxH, idxW, spacing, condense);
    const char* indexKey = large ? "indexLarge" : "index";
    const char* suitKey = large ? "indexSuitLarge" : "indexSuit";
    fillTwiceCached(c, b, keyOf(indexKey, w, label), [&] {
        return GlyphText(label, idxCx - tw / 2, idxTop, idxH, idxW, spacing, condense);
    }, ink);
    fillTwiceCached(c, b, keyOf(suitKey, w, std::to_string(suit)),
                    [&] { return Suit(suit, idxCx, idxTop + idxH + suitGap, suitSize); }, ink);

    if (rank <= 8) {  // 2..10: pips
        const float colDx = 16.0f * s, pipSize = 16.0f * s;
        const float top = b.cy() - 55.5f * s, bottom = b.cy() + 55.5f * s;
        for (const PipAt& p : pipLayout(rank + 2)) {
            const float x = b.cx() + p.column * colDx;
            const float y = top + (bottom - top) * p.row;
            fillPip(c, suit, x, y, pipSize, p.row > 0.5f, ink);
        }
    } else if (rank == 12) {  // ace: one large pip
        fillPip(c, suit, b.cx(), b.cy(), 52.0f * s, false, ink);
    } else {  // J Q K: a framed large letter
        const float fx0 = b.cx() - 28 * s, fx1 = b.cx() + 28 * s;
        const float fy0 = b.cy() - 58.5f * s, fy1 = b.cy() + 58.5f * s;
        const Rgba tint = courtTint(suit, style);
        Shape frame = RoundRect(fx0, fy0, fx1, fy1, 5 * s);
        c.Fill(frame, tint);
        c.Fill(Outline(Grow(frame, -0.8f * s), 1.6f * s), ink);
        const float letterH = 50.0f * s, letterW = 8.0f * s;
        const float lw = GlyphTextWidth(label, letterH, letterW);
        c.Fill(cachedMask(keyOf("court", w, label),
                          [&] {
                              return GlyphText(label, b.cx() - lw / 2, b.cy() - letterH / 2,
                                               letterH, letterW);
                          }),
               ink);
        fillPip(c, suit, b.cx(), fy0 + 14 * s, 15 * s, false, ink);
        fillPip(c, suit, b.cx(), fy1 - 14 * s, 15 * s, true, ink);
    }
    return c.TakeRgba8();
}

std::vector<uint8_t> PaintSmallCardFace(int code, int w, int h, const FaceStyle& style) {
    const float s = w / 60.0f;
    const Body b{1.0f, 1.0f, w - 2.2f * s, h - 3.0f * s, 5.5f * s};
    auto& blanks = blankSmallCards;
    auto it = blanks.find({w, h});
    if (it == blanks.end()) {
        Canvas blank(w, h);
        blank.Shadow(Translate(b.shape(), 0.8f * s, 1.4f * s), kShadow, 1.2f * s);
        const float y0 = b.y0, y1 = b.y1;
        blank.Fill(b.shape(), [y0, y1](float, float y) {
            return Mix(kPaperTop, kPaperBottom, std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f));
        });
        blank.Fill(Outline(Grow(b.shape(), -0.5f), 1.0f), kEdge);
        it = blanks.emplace(std::pair{w, h}, std::move(blank)).first;
    }
    Canvas c = it->second;

    if (code == kJokerCode || code < 0 || code > kJokerCode) {
        Shape panel = RoundRect(b.x0 + 4 * s, b.y0 + 4 * s, b.x1 - 4 * s, b.y1 - 4 * s, 4 * s);
        paintPurplePanel(c, panel, b.y0, b.y1);
        paintStar(c, b.cx(), b.cy() + 1 * s, 19 * s);
        c.Fill(star(b.x0 + 12 * s, b.y0 + 12 * s, 5 * s, 2.2f * s), kGold);
        c.Fill(star(b.x1 - 12 * s, b.y1 - 12 * s, 5 * s, 2.2f * s), kGold);
        return c.TakeRgba8();
    }

    const int suit = code / 13, rank = code % 13;
    const Rgba ink = inkOf(suit, style);
    const std::string label = RankLabel(rank);
    const float rh = 30.0f * s, rw = 5.2f * s;
    const float spacing = label.size() > 1 ? 0.04f : 0.12f;
    const float tw = GlyphTextWidth(label, rh, rw, spacing);
    // Centred over the suit, unless that would run into the corner.
    const float x = std::max(b.x0 + 3.5f * s, b.cx() - tw / 2 - 6.0f * s);
    c.Fill(cachedMask(keyOf("smallIndex", w, label),
                      [&] { return GlyphText(label, x, b.y0 + 3.5f * s, rh, rw, spacing); }),
           ink);
    fillPip(c, suit, b.cx() + 1.0f * s, b.y1 - 19.0f * s, 30.0f * s, false, ink);
    return c.TakeRgba8();
}

std::vector<uint8_t> PaintCardBack(int design, int w, int h) {
    Canvas c(w, h);
    const Body b = bodyFor(w, h);
    const float s = w / 120.0f;
    c.Shadow(Translate(b.shape(), 1.0f * s, 1.8f * s), kShadow, std::max(1.2f, 2.0f * s));
    c.Fill(b.shape(), Rgba{0.98f, 0.98f, 0.96f, 1});
    c.Fill(Outline(Grow(b.shape(), -0.5f), 1.0f), kEdge);

    const float m = 6.0f * s;
    Shape inner = RoundRect(b.x0 + m, b.y0 + m, b.x1 - m, b.y1 - m, std::max(3.0f, 5.0f * s));
    const float y0 = b.y0 + m, y1 = b.y1 - m;
    const float cx = b.cx(), cy = b.cy();
    if (design == 0) {
        // Deep red with a diagonal lattice.
        const float period = 11.0f * s;
        c.Fill(inner, [=](float x, float y) {
            const Rgba base = Mix(Rgba{0.70f, 0.09f, 0.13f, 1}, Rgba{0.46f, 0.04f, 0.08f, 1},
                                  std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f));
            auto line = [&](float v) {
                const float f = std::fabs(std::fmod(std::fabs(v), period) - period / 2);
                return std::clamp(period / 2 - f - (period / 2 - 0.9f * s), 0.0f, 1.0f);
            };
            const float l = std::max(line(x + y), line(x - y + 1000 * period));
            return Mix(base, Rgba{0.95f, 0.55f, 0.50f, 1}, l * 0.55f);
        });
    } else {
        // Midnight blue with a grid of soft dots.
        const float period = 10.0f * s;
        c.Fill(inner, [=](float x, float y) {
            const Rgba base = Mix(Rgba{0.10f, 0.24f, 0.56f, 1}, Rgba{0.04f, 0.12f, 0.36f, 1},
                                  std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f));
            const float dx = std::fmod(std::fabs(x - cx) + period / 2, period) - period / 2;
            const float dy = std::fmod(std::fabs(y - cy) + period / 2, period) - period / 2;
            const float dot = std::clamp(2.2f * s - std::hypot(dx, dy), 0.0f, 1.0f);
            return Mix(base, Rgba{0.55f, 0.72f, 1.0f, 1}, dot * 0.5f);
        });
    }
    c.Fill(Outline(Grow(inner, -2.5f * s), 1.4f * s), Rgba{1, 1, 1, 0.55f});
    // Centre emblem: a gold ring around a star.
    const float r = 21.0f * s;
    c.Fill(Circle(cx, cy, r), design == 0 ? Rgba{0.36f, 0.02f, 0.05f, 1} : Rgba{0.03f, 0.08f, 0.26f, 1});
    c.Fill(Outline(Circle(cx, cy, r - 1.5f * s), 3.0f * s), kGold);
    paintStar(c, cx, cy + 1 * s, 13.0f * s);
    return c.TakeRgba8();
}

}  // namespace art
