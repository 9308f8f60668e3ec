#pragma once
// The size of the rack's cards: as drawn, or larger with the large-cards option (the
// faces then also carry larger corner indices; the card holder paints those).
#include "settings/Options.h"

namespace lumora::shell {

// The rack's cards with the option on: about a third larger, which still leaves the
// rows' places apart and the upper rows' corner indices clear of the row in front.
inline constexpr float kLargeCardScale = 1.3f;

// The scale of the rack's card group as the stored option asks.
inline float StoredRackCardScale() { return Options::LargeCards() ? kLargeCardScale : 1.0f; }

}  // namespace lumora::shell
