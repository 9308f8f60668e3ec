// Card records and values, the hand queries the rules and players share, and the
// pairs the rack reads.
#include <gtest/gtest.h>

#include "RulesTestSupport.h"
#include "rules/Card.h"
#include "rules/RackReading.h"
#include "rules/TableBuilder.h"
#include "rules/bots/Analysis.h"

namespace lumora::testing {
namespace {

TEST(CardRecord, CodeGivesSuitPictureAndName) {
    struct Row {
        int code;
        CardType type;
        const char* fileName;
        const char* name;
    };
    const Row rows[] = {
        {0, CardType::Karo, "karo_1", "2♦"},
        {12, CardType::Karo, "karo_13", "A♦"},   // the ace of diamonds
        {13, CardType::Sinek, "sinek_1", "2♣"},  // clubs carry Sinek (0), not suit index 1
        {34, CardType::Kupa, "kupa_9", "10♥"},
        {49, CardType::Maca, "maca_11", "Q♠"},
        {51, CardType::Maca, "maca_13", "A♠"},
        {52, CardType::Joker, "joker", "Joker"},
        {kEmpty, CardType::Karo, "karo_0", "-"},  // an empty slot's record: suit index 0
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        const Card card(row.code);
        EXPECT_EQ(card.cardNum, row.code);
        EXPECT_EQ(card.cardType, row.type);
        EXPECT_EQ(card.cardFileName, row.fileName);
        EXPECT_EQ(cardName(row.code), row.name);
    }
}

// The computer players' card helpers: the joker has suit 4 and no rank, an empty
// slot neither; both are worth 1.
TEST(CardValues, AsTheBotsSeeThem) {
    struct Row {
        int code, suit, rank, value;
    };
    const Row rows[] = {
        {52, 4, -1, 1}, {-1, -1, -1, 1}, {0, 0, 0, 2},    {8, 0, 8, 10},
        {9, 0, 9, 10},  {11, 0, 11, 10}, {12, 0, 12, 11}, {29, 2, 3, 5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        EXPECT_EQ(bots::suitOf(r.code), r.suit);
        EXPECT_EQ(bots::rankOf(r.code), r.rank);
        EXPECT_EQ(bots::gtv(r.code), r.value);
    }
}

TEST(HandQueries, CountHoldAndPenalty) {
    Table t = TableBuilder()
                  .hand(1, {J, D(14), D(5), C(7), C(7)})
                  .hand(2, {})
                  .opened(2)
                  .turn(1, Phase::MayDiscard)
                  .build();
    t.playerCards[1][2] = kEmpty;  // a gap in the slots counts nothing
    t.playerCards[1][6] = static_cast<std::int8_t>(D(5));
    EXPECT_EQ(t.countTheCards(1), 5);
    EXPECT_EQ(t.getPunishmentPoint(1), 25 + 11 + 5 + 7 + 7);
    EXPECT_TRUE(t.isTileOnBot(C(7), 1));
    EXPECT_FALSE(t.isTileOnBot(S(9), 1));
    EXPECT_EQ(t.getPunishmentPoint(2), 0);  // an empty hand costs nothing
    EXPECT_EQ(t.countTheCards(4), 0);       // no such seat
    EXPECT_EQ(t.getPunishmentPoint(-1), 0);

    // A discard named by code empties the lowest slot holding it, one copy at a time.
    Move discard = makeMove(MoveType::Discard, 1, C(7));
    ASSERT_TRUE(t.apply(discard).ok);
    EXPECT_EQ(t.playerCards[1][3], kEmpty);
    EXPECT_EQ(t.playerCards[1][4], C(7));
}

TEST(RackPairs, NeighboursPairOffFromTheLeft) {
    struct Row {
        CardList tiles;
        MeldList pairs;
        std::vector<int> positions;
    };
    const Row rows[] = {
        {{3, 3, 3, 7, 52, 52}, {{3, 3}, {7, 52}}, {0, 3}},
        {{5, 52, 52}, {{5, 52}}, {0}},
        {{52, 52}, {{52, 52}}, {0}},
        {{9, 9, 52}, {{9, 9}}, {0}},        // the joker is left over
        {{7, -1, 7, 8, 8}, {{8, 8}}, {3}},  // empty slots never pair
        {{-1, -1}, {}, {}},
        {{4}, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.tiles));
        std::vector<int> positions;
        EXPECT_EQ(findPairs(row.tiles, &positions), row.pairs);
        EXPECT_EQ(positions, row.positions);
        EXPECT_EQ(findPairs(row.tiles), row.pairs);
    }
}

}  // namespace
}  // namespace lumora::testing
