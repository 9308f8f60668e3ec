#pragma once
#include <array>

namespace lumora {

// Colour of a dye overlay, components 0..1.
struct Tint {
    float r, g, b, a;
};

// Overlay tints of the series of one rack reading, picked by RackReading.setCounter.
inline constexpr std::array<Tint, 6> kSeriesTints{{
    {1.0f, 0.5843137f, 0.0f, 1.0f},
    {0.38039216f, 0.99215686f, 0.11372549f, 1.0f},
    {0.10980392f, 1.0f, 0.7764706f, 1.0f},
    {0.6627451f, 0.18039216f, 1.0f, 1.0f},
    {1.0f, 0.0f, 0.0f, 1.0f},
    {0.0f, 0.4f, 1.0f, 1.0f},
}};

// What a rack card object should show after a reading of its row. The rack applies
// it to the card's two children (dye overlay and add-on icon).
struct CardDisplay {
    static constexpr int kKeepTint = -1;  // show the overlay with the tint it had before

    bool dyeVisible = false;
    int tintIndex = kKeepTint;  // index into kSeriesTints when dyeVisible, or kKeepTint
    bool addOnIcon = false;     // the card could be added to a meld on the table
};

}  // namespace lumora
