#pragma once
// The arithmetic of the rack that does not need the scene: where a row's cards
// stand on the arc, which row a pointer height names, and the rows of the
// pairs arrangement. The scene code in this folder applies the results.
#include "rules/Card.h"

namespace lumora::rack {

inline constexpr int kDefaultCardSize = 7;  // Rack::DEFAULT_MAX_CARD_SIZE

// Spacing of a row's cards in arc points: tighter once a row is crowded.
int rowSpacing(int cardsInRow, int cardSize);
// Arc index of the card at list position k of a row of n cards spaced d apart,
// centred on the middle of an arc of curveSize points (integer arithmetic).
int rowArcIndex(int k, int n, int d, int curveSize);
// An arc index kept on the arc: below 0 reads 0, curveSize or more reads curveSize - 2.
int clampArcOrder(int order, int curveSize);

// Which way a card dragged sideways to pointerX swaps: +1 with its right
// neighbour, -1 with its left one, 0 not at all. Two things must hold: the
// pointer has gone `threshold` from `fromX` (where the drag began or the last
// swap happened), and it is nearer the neighbour's place than the card's own
// (past the middle between the two places). The first keeps a wavering hand from
// swapping back and forth; the second gives one swap per neighbour crossed, however
// far apart the places stand. `place`, `leftPlace`, `rightPlace`: x of the places
// in the row layout; a missing neighbour (hasLeft / hasRight false) never swaps.
int sideSwap(float pointerX, float fromX, float threshold, float place, bool hasLeft, float leftPlace,
             bool hasRight, float rightPlace);

// The y of the rack arc at x (between its sample points; held at its ends).
float arcYAt(const float* xs, const float* ys, int curveSize, float x);

// Which row's band the pointer is in: 0, 1, 2, or -1 above the rack. `upperY` is
// the height an upper-row card's centre has at the pointer's x, `rowStep` the
// distance between rows, `cardHeight` a card's drawn height; `middleShown`,
// `lowerShown`: whether those rows have cards drawn. A lower row is drawn over the
// one above it, so a row is seen from its top edge down to the top edge of the row
// in front, or down to its own bottom edge when that row is empty; the bands end
// there, between the visible rows. Below the middle row's band is the lower row's.
int rackRowAt(float pointerY, float upperY, float rowStep, float cardHeight,
              bool middleShown = true, bool lowerShown = true);

// Codes of the three rows, upper first.
struct RowCodes {
    CardList upper, middle, lower;
    CardList& row(int r) { return r == 0 ? upper : r == 1 ? middle : lower; }
};

// The pairs arrangement: the hand sorted by code, its pairs first (three to a row
// in the upper and middle rows), then the single cards ascending, six to a row,
// the lower row taking the rest.
RowCodes pairsArrangement(const CardList& handCodes);

}  // namespace lumora::rack
