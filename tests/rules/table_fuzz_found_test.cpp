// Positions the move fuzz target (tests/fuzz/table_moves_fuzz.cpp) found where a move
// the rules accept left a table check() refuses; each stays fixed here.
#include <gtest/gtest.h>

#include "rules/Table.h"
#include "rules/TableBuilder.h"

namespace lumora {
namespace {

constexpr int H(int face) {
    return 26 + face - 2;
}

Move add(int seat, int card) {
    Move m;
    m.type = MoveType::AddCard;
    m.seat = static_cast<std::int8_t>(seat);
    m.card = static_cast<std::int8_t>(card);
    return m;
}

// The human, opened, takes the top discard and adds it to a table meld: the taken
// discard is used and binds nothing any more. With a second copy still in the hand
// the card stays the taken one.
TEST(TableFuzzFound, ATakenDiscardAddedToAMeldIsNoLongerTaken) {
    for (const bool secondCopy : {false, true}) {
        // Eleven cards: the fourteen dealt less the three laid.
        const int first = secondCopy ? H(8) : 10;
        Table t = TableBuilder()
                      .hand(0, {first, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9})
                      .meld(0, kSetRun, {H(5), H(6), H(7)})
                      .opened(0)
                      .pile({H(8)})
                      .turn(0, Phase::MayDraw)
                      .build();
        ASSERT_EQ(t.check(), "");
        Move take;
        take.type = MoveType::TakeDiscard;
        ASSERT_TRUE(t.apply(take).ok);
        ASSERT_EQ(t.takenDiscard, H(8));
        ASSERT_TRUE(t.apply(add(0, H(8))).ok);
        EXPECT_EQ(t.check(), "") << (secondCopy ? "a second copy in the hand" : "one copy");
        EXPECT_EQ(t.takenDiscard, secondCopy ? H(8) : kEmpty);
    }
}

}  // namespace
}  // namespace lumora
