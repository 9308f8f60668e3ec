#pragma once
// The arithmetic of the rack that does not need the scene: where a row's cards
// stand on the arc, which row a pointer height names, and the rows of the
// pairs arrangement. The scene code in this folder applies the results.
#include "core/Card.h"

namespace lumora::rack {

inline constexpr int kDefaultCardSize = 7;  // GameManager.DEFAULT_MAX_CARD_SIZE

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

// The row a dragged card aims at from the pointer's height: 0 above the middle
// line, 2 below the lower line, 1 between (both lines included).
int targetRowForY(float pointerY, float middleLineY, float lowerLineY);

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
