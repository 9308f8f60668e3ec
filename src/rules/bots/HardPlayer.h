#pragma once
#include <array>
#include <cstdint>

#include "rules/FixedList.h"
#include "rules/Table.h"

namespace lumora {

struct BotOptions;
struct TurnPlan;

// The hard computer player: at each decision it deals the cards its seat cannot see
// at random, consistently with what the seat has seen (the hand and deck counts, the
// cards each player took off the pile and has not played since), plays every
// candidate out on a copy of the table with normal players to the hand's end, and
// takes the candidate with the best mean result in match points. The candidates of a
// decision are all played on the same deals; the normal player's choice is the first.
namespace bots {

// What the hard player keeps from one of its turns to the next: the pile and the
// deck as its discard left them, to read what the others took off the pile since.
struct HardMemory {
    int hand = -1;  // numOfPlayedGame the record is of
    // The cards each player took off the pile and, as far as the table shows, still holds.
    std::array<FixedList<std::int8_t, kHandSlots>, kPlayerCount> known{};
    bool pending = false;  // a discard of ours is recorded and not yet read back
    int deckAfter = 0;
    std::size_t meldsAfter = 0;
    FixedList<std::int8_t, kDeckSize> pileAfter;
};

// Reads the view into the record: at the start of a turn, what the other players took
// off the pile since our discard; a new hand clears it.
void observe(HardMemory& memory, const SeatView& view);
// Records our discard of card from the position in view.
void rememberDiscard(HardMemory& memory, const SeatView& view, int card);

// The draw (the deck or the top discard) and the plan of the rest of the turn.
Move hardDraw(const SeatView& view, const BotOptions& options, const HardMemory& memory);
void hardPlan(const SeatView& view, bool drewFromDeck, const BotOptions& options,
              const HardMemory& memory, TurnPlan& plan);

// The cards the seat cannot see, dealt at random: the other hands and the deck in
// draw order, filled into a copy of the table built from the view. False when the
// view's counts do not add up (the table is then unusable).
struct DealSource {
    std::uint64_t state = 0;
    std::uint64_t next();
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
};
bool sampleTable(const SeatView& view, const HardMemory& memory, DealSource& random, Table& out);

}  // namespace bots

}  // namespace lumora
