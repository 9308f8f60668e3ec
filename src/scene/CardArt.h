#pragma once
// The card pictures as pixels (RGBA8, top row first), painted by code. Pure functions:
// the holder decides where the pictures go.
#include <cstdint>
#include <string>
#include <vector>

namespace art {

// How the faces are drawn, as the player's options choose. The default is the classic
// two-colour deck with the usual corner indices.
struct FaceStyle {
    bool fourColour = false;  // a colour of its own for each suit
    bool largeIndex = false;  // rack-size corners larger, to read in a crowded rack
    friend bool operator==(const FaceStyle&, const FaceStyle&) = default;
};

// Straight RGB in 0..1, as the painter fills it.
struct Ink {
    float r, g, b;
};
// The ink of a suit (0 diamonds, 1 clubs, 2 hearts, 3 spades) in a style, and the
// lightest and darkest paper of the face (its gradient runs from one to the other).
Ink SuitInk(int suit, const FaceStyle& style);
Ink PaperLight();
Ink PaperDark();

// Rack-size face of a card code (0..51, 52 the joker): rank and suit in the top-left
// corner and turned in the bottom-right, pips for 2..10, a framed letter for J Q K, one
// large pip for the ace, and a star on purple for the joker.
std::vector<uint8_t> PaintCardFace(int code, int width, int height, const FaceStyle& style = {});
// Table-meld face: a large rank at the top left and a large suit below, readable at the
// small size where table cards lie side by side.
std::vector<uint8_t> PaintSmallCardFace(int code, int width, int height,
                                        const FaceStyle& style = {});
// Back designs: 0 red lattice, 1 blue dots.
std::vector<uint8_t> PaintCardBack(int design, int width, int height);

// Lets go of the blank cards and shape masks kept while faces are painted (about a
// megabyte); painting again later makes them again.
void ReleasePaintCaches();

// The index text of a rank index 0..12: "2".."10", "J", "Q", "K", "A".
std::string RankLabel(int rankIndex);

}  // namespace art
