#pragma once
// Which card a rack card object ("Card_<slot>") stands for. The rack keeps only
// this and where the object stands; the hand itself is the rule state.
#include "rules/Card.h"
#include "engine/GameObject.h"

class RackCard final : public engine::Component {
public:
    RackCard() = default;
    RackCard(int handSlot, int cardCode) : slot(handSlot), code(cardCode) {}

    int slot = -1;              // its slot in seat 0's hand
    int code = lumora::kEmpty;  // the card it shows; -1 once it has left the hand
    int line = 0;               // its rack row (RowType value); -1 once it has left the hand
};
