#pragma once
#include <vector>

#include "rules/CardDisplay.h"
#include "rules/Table.h"

namespace lumora {

// One meld found in the human's rack: its cards as the table would hold them (a run
// read right to left is reversed so it ascends) and the rack slots of its cards, in
// rack order.
struct RackCandidate {
    TableMeld meld;
    FixedList<std::int8_t, kMaxMeldCards> slots;
};

// What meld detection reads in the three rack rows: the series and pairs an opening
// would lay, their points and count, and the ordinal of the next series' tint.
struct RackReading {
    FixedList<RackCandidate, kMaxMovesMelds> series;
    FixedList<RackCandidate, kMaxMovesMelds> pairs;
    int seriCount = 0;   // opening points of the series
    int pairCount = 0;   // pairs found
    int setCounter = 0;  // series read so far: picks the next tint
};

// Reads one rack row (codes left to right, and the rack slot of each) into reading;
// rows are read upper, middle, lower into one reading. pairsMode (the human plays
// pairs) shows no series tints; melds and heldCards decide the add-on marks (a card
// that fits a table meld while the human keeps a card to discard). display, when
// given, receives one entry per card.
void readRackRow(RackReading& reading, const CardList& codes, const std::vector<int>& slots,
                 bool pairsMode, const FixedList<TableMeld, kMaxTableMelds>& melds, int heldCards,
                 std::vector<CardDisplay>* display = nullptr);

// Neighbouring equal cards, or a card next to a joker, pair off from the left; a card
// paired once is not used again. positions (optional) receives each pair's first index.
MeldList findPairs(const CardList& tiles, std::vector<int>* positions = nullptr);

}  // namespace lumora
