#pragma once
// Where a person would put the pointer to reach a thing on the table, worked out
// from what is drawn (engine::Sight) and nothing else: the middle of a card's
// visible part, of a meld, of the pile, a point inside a row's band. The pointer
// player aims with these, and so do the scene tests that drag.
#include <optional>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Sight.h"

class GameManager;

namespace lumora::rack::aim {

// The middle of what is seen of a rack card (not the part the row in front hides).
std::optional<engine::Vec2> Card(const engine::Sight& sight, const engine::GameObject* card);

// Height range of row `row`'s band at x, as drawn: the part of its cards that is
// seen, between its cards and past its ends too; for an empty row the space where
// it would be seen, next to the rows that are drawn. `except` (the card being
// moved) does not count as part of its row.
struct Band {
    float low = 0.0f;
    float high = 0.0f;
    float middle() const { return (low + high) * 0.5f; }
};
std::optional<Band> RowBand(const engine::Sight& sight, const GameManager& gm, int row, float x,
                            const engine::GameObject* except = nullptr);
// A point in row `row`'s band at x (its middle).
std::optional<engine::Vec2> InRow(const engine::Sight& sight, const GameManager& gm, int row,
                                  float x, const engine::GameObject* except = nullptr);

// The middle of table meld m as drawn.
std::optional<engine::Vec2> Meld(const engine::Sight& sight, const GameManager& gm, int m);

// The middle of the discard pile as drawn (its top cards), or of the discard area's
// outline while the pile is empty.
std::optional<engine::Vec2> Pile(const engine::Sight& sight, const GameManager& gm);

// The middle of what is seen of any object (a button, the deck).
std::optional<engine::Vec2> Object(const engine::Sight& sight, const engine::GameObject* o,
                                   bool withChildren = true);

}  // namespace lumora::rack::aim
