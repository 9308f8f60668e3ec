#pragma once
// The card code carried by a table card ("Element_<meld>_<position>") or a discard
// picture ("DropCard_<n>"), so the scene can be read back without the rule state.
#include "rules/Card.h"
#include "engine/GameObject.h"

class CardNumberHolder : public engine::Component, public lumora::CardNumberHolder {
public:
    CardNumberHolder() = default;
    explicit CardNumberHolder(int code) { numberOfOpenedCard = code; }
    CardNumberHolder(const CardNumberHolder& other)
        : engine::Component(other), lumora::CardNumberHolder(other) {}
};
