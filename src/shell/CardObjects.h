#pragma once
// Components of the card pictures on the table.
#include "core/Card.h"
#include "engine/GameObject.h"

// The card code a table card or a discard-pile picture shows, read back by the
// rules' view and by the scene checks.
class CardNumberComponent : public engine::Component, public lumora::CardNumberHolder {
  public:
    CardNumberComponent() = default;
    explicit CardNumberComponent(int code) { numberOfOpenedCard = code; }
};
