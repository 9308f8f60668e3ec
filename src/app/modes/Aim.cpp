#include "app/modes/Aim.h"

#include <algorithm>

#include "shell/GameManager.h"

using engine::GameObject;
using engine::Seen;
using engine::Vec2;

namespace lumora::rack::aim {
namespace {

// Where each card of a row is seen, left to right: the top and bottom of what is
// seen in the column through its middle.
struct SeenCard {
    float x, low, high;
};

std::vector<SeenCard> seenRow(const engine::Sight& sight, const GameManager& gm, int row,
                              const GameObject* except) {
    std::vector<SeenCard> out;
    const Rack::CardRow* list = gm.rack.RowList(row);
    if (!list) return out;
    for (const auto& h : *list) {
        const GameObject* card = h.Get();
        if (!card || card == except) continue;
        const Seen s = sight.Look(card);
        SeenCard c{s.centre.x, 0.0f, 0.0f};
        if (s.visible && s.ColumnAt(c.x, c.low, c.high)) out.push_back(c);
    }
    std::sort(out.begin(), out.end(),
              [](const SeenCard& a, const SeenCard& b) { return a.x < b.x; });
    return out;
}

// Along the line through the nearest cards at x (the rows follow a gentle arc).
std::optional<Band> alongRow(const std::vector<SeenCard>& cards, float x) {
    if (cards.empty()) return std::nullopt;
    if (cards.size() == 1) return Band{cards[0].low, cards[0].high};
    size_t right = 0;
    while (right < cards.size() && cards[right].x < x) ++right;
    const size_t a = right == 0 ? 0 : right == cards.size() ? cards.size() - 2 : right - 1;
    const SeenCard& p = cards[a];
    const SeenCard& q = cards[a + 1];
    const float t = q.x != p.x ? (x - p.x) / (q.x - p.x) : 0.0f;
    return Band{p.low + (q.low - p.low) * t, p.high + (q.high - p.high) * t};
}

// A row with cards is seen as a strip: from its top edge down to the top edge of the
// row in front of it, or to its own bottom where no row is in front.
std::optional<Band> bandOfCards(const engine::Sight& sight, const GameManager& gm, int row, float x,
                                const GameObject* except) {
    std::optional<Band> band = alongRow(seenRow(sight, gm, row, except), x);
    if (!band) return std::nullopt;
    for (int front = row + 1; front <= 2; ++front)
        if (const auto f = alongRow(seenRow(sight, gm, front, except), x))
            band->low = std::max(band->low, f->high);
    return band;
}

// A rack card's drawn height, from any card of the rack that is drawn.
float drawnCardHeight(const engine::Sight& sight, const GameManager& gm) {
    for (int r = 0; r < 3; ++r)
        for (const auto& h : *gm.rack.RowList(r))
            if (h) {
                const Seen s = sight.Look(h.Get());
                if (s.drawn) return s.drawnBox.hi.y - s.drawnBox.lo.y;
            }
    return 0.0f;
}

}  // namespace

std::optional<Vec2> Card(const engine::Sight& sight, const GameObject* card) {
    if (!card) return std::nullopt;
    const Seen s = sight.Look(card);
    if (!s.visible) return std::nullopt;
    return s.centre;
}

std::optional<Band> RowBand(const engine::Sight& sight, const GameManager& gm, int row, float x,
                            const GameObject* except) {
    if (row < 0 || row > 2) return std::nullopt;
    if (auto b = bandOfCards(sight, gm, row, x, except)) return b;
    // An empty row is seen as the space next to the rows that are drawn, about a
    // third of a card tall per row.
    const float h = drawnCardHeight(sight, gm);
    if (h <= 0.0f) return std::nullopt;
    const float q = h * 0.25f;
    std::optional<Band> up, down;
    int upRow = -1, downRow = -1;
    for (int r = row - 1; r >= 0 && !up; --r)
        if ((up = bandOfCards(sight, gm, r, x, except))) upRow = r;
    for (int r = row + 1; r <= 2 && !down; ++r)
        if ((down = bandOfCards(sight, gm, r, x, except))) downRow = r;
    if (up && down && up->low > down->high) return Band{down->high, up->low};
    if (up) {
        const float middle = up->low - q - 2.5f * q * static_cast<float>(row - upRow - 1);
        return Band{middle - q, middle + q};
    }
    if (down) {
        const float middle = down->high + q + 2.5f * q * static_cast<float>(downRow - row - 1);
        return Band{middle - q, middle + q};
    }
    return std::nullopt;
}

std::optional<Vec2> InRow(const engine::Sight& sight, const GameManager& gm, int row, float x,
                          const GameObject* except) {
    const auto band = RowBand(sight, gm, row, x, except);
    if (!band) return std::nullopt;
    return Vec2{x, band->middle()};
}

std::optional<Vec2> Meld(const engine::Sight& sight, const GameManager& gm, int m) {
    if (m < 0 || m >= static_cast<int>(gm.tableArea.middleSmallCardObjects.size()))
        return std::nullopt;
    std::vector<const GameObject*> cards;
    for (const auto& h : gm.tableArea.middleSmallCardObjects[static_cast<size_t>(m)])
        if (h) cards.push_back(h.Get());
    const Seen s = sight.Look(cards);
    if (!s.visible) return std::nullopt;
    return s.centre;
}

std::optional<Vec2> Pile(const engine::Sight& sight, const GameManager& gm) {
    if (const GameObject* pile = gm.tableArea.thrownCardImgParent.Get()) {
        for (int i = pile->childCount() - 1; i >= 0; --i) {
            const Seen s = sight.Look(pile->GetChild(i));
            if (s.visible) return s.centre;
        }
    }
    return Object(sight, gm.tableArea.throwCardPanel.Get());
}

std::optional<Vec2> Object(const engine::Sight& sight, const GameObject* o, bool withChildren) {
    if (!o) return std::nullopt;
    const Seen s = sight.Look(o, withChildren);
    if (!s.visible) return std::nullopt;
    return s.centre;
}

}  // namespace lumora::rack::aim
