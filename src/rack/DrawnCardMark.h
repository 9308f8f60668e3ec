#pragma once
// The mark on the card the player has just drawn: a soft gold frame around it, on top
// of the rack, from the draw until the player's next move (a meld, an added card or
// the discard) or the end of the turn. It follows the card when the card is carried.
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "rules/Table.h"

class Rack;

namespace lumora::rack {

class DrawnCardMark : public engine::Component {
  public:
    engine::PartHandle<Rack> controller;  // the rack it marks
    engine::Handle<engine::GameObject> frame;  // the mark's picture, beside the rack's cards

    void LateUpdate() override;

    // The rack card the mark is on; null while there is none.
    engine::GameObject* markedCard() const { return marked_.Get(); }

  private:
    void hide();

    lumora::Table::Hand before_{};       // the hand as it was before the draw
    bool drawSeen_ = false;
    int drawnSlot_ = -1;
    int signature_ = 0;                  // what a move would change, at the draw
    engine::Handle<engine::GameObject> marked_;
};

// Adds the mark to the scene of `rack` (once).
DrawnCardMark* AddDrawnCardMark(Rack& rack);

}  // namespace lumora::rack
