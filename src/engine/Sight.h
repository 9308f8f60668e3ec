#pragma once
// What a person sees of the scene: where an object is drawn and which part of it is
// not covered by what is drawn after it. Read off the draw list every backend draws
// (later items cover earlier ones), so the SDL window, the headless backend and any
// other renderer give the same answer. Whoever aims the pointer as a person does
// (the pointer player, scene tests) aims from this and nothing else.
#include <span>
#include <vector>

#include "engine/Engine.h"
#include "engine/Math.h"

namespace engine {

// An axis-aligned box in canvas coordinates (y up).
struct Box {
    Vec2 lo{0, 0};
    Vec2 hi{0, 0};
    bool empty() const { return hi.x <= lo.x || hi.y <= lo.y; }
    Vec2 centre() const { return (lo + hi) * 0.5f; }
    bool Contains(Vec2 p) const { return lo.x <= p.x && p.x <= hi.x && lo.y <= p.y && p.y <= hi.y; }
};

// What is seen of one object (or of a group of objects looked at as one thing).
struct Seen {
    bool drawn = false;    // some of it is drawn, not fully transparent
    bool visible = false;  // some of that is not covered
    Box drawnBox;          // bounds of the drawn rectangles
    Box visibleBox;        // bounds of the uncovered part
    Vec2 centre{0, 0};     // the middle of the uncovered part, on the uncovered part
    float share = 0.0f;    // how much of the drawn area is uncovered, 0..1
    // The uncovered part's vertical extent in the column through x (within the drawn
    // box's width); false where nothing of it is seen in that column.
    bool ColumnAt(float x, float& low, float& high) const;

    std::vector<Vec2> samples;  // uncovered sample points, each the middle of a small cell
    float step = 0.0f;          // width of the cells
    float rise = 0.0f;          // height of the cells
};

class Sight {
public:
    // A snapshot of what is drawn now.
    explicit Sight(const Engine& engine = Engine::Current());
    void Refresh();

    // The object's own pictures (its children too when `withChildren`); its own
    // children never count as covering it (a tint or a mark on a card is part of it).
    Seen Look(const GameObject* object, bool withChildren = false) const;
    // Several objects seen as one thing (a meld of table cards, the discard pile).
    Seen Look(std::span<const GameObject* const> objects, bool withChildren = false) const;
    // The topmost drawn object at p (nullptr for none).
    const GameObject* TopAt(Vec2 p) const;

    const std::vector<DrawItem>& items() const { return items_; }

private:
    const Engine* engine_;
    std::vector<DrawItem> items_;
};

}  // namespace engine
