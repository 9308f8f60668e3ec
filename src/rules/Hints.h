#pragma once
#include <cstdint>

#include "rules/FixedList.h"
#include "rules/Table.h"

// What a seat can do now, read from its own view: the learning aids of the table (the
// hint button, "show hints always") and the warning asked before a discard. Pure
// functions of a SeatView; every move they name is one the table accepts in the
// position the view was taken of.
namespace lumora::hints {

// The best lay-down of one kind (series, or pairs) from the hand as it is, whatever
// the rack's arrangement: the most points (series) or pairs, never every card (one is
// kept to discard). Before the first opening `total` is measured against `minimum`;
// after it any lay-down of that kind is allowed (minimum 0).
struct Opening {
    bool pairs = false;
    int total = 0;    // series points (a joker counts as the card it stands for) or pairs
    int minimum = 0;  // the seat's minimum now; 0 once it has opened
    bool allowed = false;  // the table accepts it now: enough, and of a kind the seat may lay
    // Short of a doubled minimum but over 50, accepted as all but one card kept fit the
    // table.
    bool doublingRescue = false;
    FixedList<TableMeld, kMaxMovesMelds> melds;  // owner = the seat
    FixedList<std::int8_t, kHandSlots> slots;    // hand slot of each laid card, meld after meld
    std::int8_t seat = 0;
    Move move() const;  // the Open move that lays it
};

// A card of the hand that the table takes into one of its melds now. `joker` is set
// when the card takes a joker's place: the joker comes back to the hand.
struct Addition {
    std::int8_t card = kEmpty;
    std::int8_t slot = -1;
    std::int8_t meld = -1;
    JokerEnd end = JokerEnd::Auto;  // a joker added to a run open at both ends: Back
    bool joker = false;             // takes back the joker at `position`
    std::int8_t position = -1;
    Move move(int seat) const;
};

struct Hints {
    bool onTurn = false;  // the seat may move now (MayDiscard); nothing else is named otherwise
    FixedList<Opening, 2> openings;  // series first, then pairs: the kinds the seat may lay
    // Every (card, meld) the table takes, jokers taken back too, each code once from its
    // lowest slot (a joker may fit most melds of a full table: room for 128).
    FixedList<Addition, 128> additions;
    // The taken discard binds the human: open with it or put it back; no opening is
    // allowed, so it goes back.
    bool mustReturnDiscard = false;
    // What the normal computer player would discard from this hand, after the lay-downs
    // it would make first (-1 when it names none).
    std::int8_t discard = kEmpty;
    std::int8_t discardSlot = -1;

    // The first opening the table accepts now, or null.
    const Opening* allowedOpening() const;
};

Hints hintsFor(const SeatView& view);

// Why a discard costs the 51 points, as the table charges them.
enum class Cost : std::uint8_t {
    None,
    FitsTableMeld,  // the card fits a table meld (whether the seat has opened or not)
    Joker,          // a discarded joker is always charged
};

// What a discard of `code` would do, asked before the card leaves the hand.
struct DiscardCheck {
    bool refused = false;        // the table refuses it: a taken discard not used to open
    bool endsHand = false;       // the last card: the hand ends, nothing is charged
    int penalty = 0;             // kDiscardPenalty or 0
    Cost reason = Cost::None;
    std::int8_t meld = -1;       // FitsTableMeld: the first table meld the card fits
};

DiscardCheck checkDiscard(const SeatView& view, int code);

}  // namespace lumora::hints
