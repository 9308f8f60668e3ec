#pragma once
// The match options of the options pop-up: match length, opening minimum, the
// doubling mode and the rack's hand. Built by code and wired to GameManager.
#include <vector>

#include "engine/Components.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

class GameManager;

namespace lumora::match {

// Colours of the option buttons: the selected one is tinted beige.
inline constexpr engine::Color kSelectedOption{0.7411765f, 0.64705884f, 0.5176471f, 1.0f};
inline constexpr engine::Color kUnselectedOption{1.0f, 1.0f, 1.0f, 1.0f};

// Builds the buttons under `parent`, sets gm's fields for them and returns their
// fixed labels by "textList_" index (empty entries for labels not made here).
std::vector<engine::Handle<engine::Text>> BuildMatchOptionButtons(GameManager& gm,
                                                                  engine::GameObject* parent);

}  // namespace lumora::match
