// Seeded headless hands under the invariants, and the checks themselves.
#include "app/modes/SelfPlay.h"

#include "BotFixture.h"
#include "rules/Melds.h"
#include "rules/RackReading.h"

namespace lumora::testing {
namespace {

using selfplay::Driver;
using selfplay::Options;

class SelfPlay : public BotFixture {};

TEST_F(SelfPlay, TwoThousandSeededHandsKeepEveryInvariant) {
    struct Config {
        uint64_t seed;
        int matches, length, minimum;
        bool doubling, takeDiscard;
    };
    // 4 x 500 hands over the opening minimums, doubling and taking the top discard.
    const std::vector<Config> configs = {
        {1, 100, 5, 51, false, false},
        {2000, 100, 5, 71, true, false},
        {4000, 100, 5, 81, false, true},
        {6000, 100, 5, 101, true, true},
    };
    int hands = 0;
    int finished = 0;
    int openings = 0;
    for (const Config& c : configs) {
        Options o;
        o.seed = c.seed;
        o.matches = c.matches;
        o.length = c.length;
        o.minimum = c.minimum;
        o.doubling = c.doubling;
        o.takeDiscard = c.takeDiscard;
        Driver driver(o);
        ASSERT_TRUE(driver.run()) << driver.failure();
        hands += driver.stats().hands;
        finished += driver.stats().handsFinished;
        openings += driver.stats().openingsSeries + driver.stats().openingsPairs;
    }
    EXPECT_EQ(hands, 2000);
    // Hands are really played out: players open and finish.
    EXPECT_GT(finished, 200);
    EXPECT_GT(openings, 2000);
}

TEST_F(SelfPlay, SameSeedSameMatch) {
    Options o;
    o.seed = 77;
    o.length = 3;
    Driver first(o);
    ASSERT_TRUE(first.run());
    Driver second(o);
    ASSERT_TRUE(second.run());
    EXPECT_EQ(second.table().playersTotalPoints, first.table().playersTotalPoints);
    EXPECT_EQ(second.table(), first.table());
    EXPECT_EQ(first.stats().turns, second.stats().turns);
}

TEST_F(SelfPlay, ChecksCatchLostDuplicatedAndInvalidCards) {
    Options o;
    o.seed = 5;
    o.length = 1;
    Table table;
    table.finishNum = 1;
    table.StartNewGame();
    EXPECT_EQ(table.check(), "");
    Table duplicated = table;
    duplicated.droppedCards.push_back(table.playerCards[1][0]);  // a discard that never left the hand
    EXPECT_NE(duplicated.check(), "");
    Table lost = table;
    lost.playerCards[1][0] = kEmpty;  // a card lost
    EXPECT_NE(lost.check(), "");

    struct Row {
        CardList cards;
        int type;
        bool valid;
    };
    const std::vector<Row> rows = {
        {{H(5), H(6), H(7)}, kSetRun, true},
        {{H(5), J, H(7)}, kSetRun, true},
        {{J, H(3), H(4)}, kSetRun, true},
        {{J, J, H(3)}, kSetRun, false},         // jokers below the two
        {{H(13), H(14), J}, kSetRun, false},    // a joker above the ace
        {{D(14), C(2), C(3)}, kSetRun, false},  // no ace-two wrap
        {{H(5), H(6)}, kSetRun, false},
        {{H(5), S(6), H(7)}, kSetRun, false},
        {{D(7), C(7), J, S(7)}, kSetGroup, true},
        {{D(7), C(7), D(7)}, kSetGroup, false},
        {{D(7), C(7), H(7), S(7), J}, kSetGroup, false},
        {{D(7), C(8), H(7)}, kSetGroup, false},
        {{D(7), D(7)}, kSetPair, true},
        {{J, D(7)}, kSetPair, true},
        {{D(7), C(7)}, kSetPair, false},
    };
    for (const Row& r : rows) {
        TableMeld meld;
        for (int code : r.cards) meld.cardNumbers.push_back(static_cast<std::int8_t>(code));
        meld.setType = static_cast<std::int8_t>(r.type);
        EXPECT_EQ(melds::describeInvalidMeld(meld).empty(), r.valid)
            << cardName(r.cards[0]) << " " << cardName(r.cards[1]) << " type " << r.type;
    }
}

// Self-play found the rack reading joker, joker, 3♥ as a run from below the two and
// laying it; such rows now read as runs that exist, or not as runs at all.
TEST_F(SelfPlay, RackReadingNeverMakesJokersStandBeyondTheTwoOrTheAce) {
    struct Row {
        CardList row;
        MeldList sets;
    };
    const std::vector<Row> rows = {
        {{J, J, H(3)}, {{H(3), J, J}}},               // read downwards: 5 4 3
        {{S(12), S(13), J, J}, {{S(12), S(13), J}}},  // Q K A; the second joker stays out
        {{H(3), J, J}, {{H(3), J, J}}},               // 3 4 5 upwards, unchanged
        {{J, J, S(14)}, {{J, J, S(14)}}},             // Q K A
    };
    for (const Row& r : rows) {
        std::vector<int> slots(r.row.size());
        for (size_t i = 0; i < slots.size(); ++i) slots[i] = static_cast<int>(i);
        RackReading reading;
        readRackRow(reading, r.row, slots, false, {}, static_cast<int>(r.row.size()));
        MeldList found;
        for (const RackCandidate& set : reading.series) {
            found.push_back(CardList(set.meld.cardNumbers.begin(), set.meld.cardNumbers.end()));
            EXPECT_EQ(melds::describeInvalidMeld(set.meld), "");
        }
        EXPECT_EQ(found, r.sets) << cardName(r.row[0]) << " " << cardName(r.row.back());
    }
}

}  // namespace
}  // namespace lumora::testing
