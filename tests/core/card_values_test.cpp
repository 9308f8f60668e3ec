#include <gtest/gtest.h>

#include "RulesFixture.h"
#include "core/Card.h"

namespace lumora::test {
namespace {

TEST(CardRecord, CodeGivesSuitPictureAndValue) {
    struct Row {
        int code;
        CardType type;
        const char* fileName;
        const char* name;
        int value;
    };
    const Row rows[] = {
        {0, CardType::Karo, "karo_1", "2♦", 2},
        {12, CardType::Karo, "karo_13", "A♦", 11},  // the ace of diamonds
        {13, CardType::Sinek, "sinek_1", "2♣", 2},  // clubs carry Sinek (0), not suit index 1
        {34, CardType::Kupa, "kupa_9", "10♥", 10},
        {49, CardType::Maca, "maca_11", "Q♠", 10},
        {51, CardType::Maca, "maca_13", "A♠", 11},
        {52, CardType::Joker, "joker", "Joker", 3},
        {kEmpty, CardType::Karo, "karo_0", "-", 1},  // an empty slot's record: suit index 0
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        const Card card(row.code);
        EXPECT_EQ(card.cardNum, row.code);
        EXPECT_EQ(card.cardType, row.type);
        EXPECT_EQ(card.cardFileName, row.fileName);
        EXPECT_EQ(cardName(row.code), row.name);
        EXPECT_EQ(GamePlayHelper::getCardValue(row.code), row.value);
    }
}

// The two value families differ exactly for the joker and the empty slot.
TEST(CardValues, HelperAndBotFamilies) {
    struct Row {
        int code;
        int helperSuit, helperRank, helperValue;
        int aiSuit, aiRank, aiValue;
    };
    const Row rows[] = {
        {52, 4, 1, 3, 4, -1, 1},    {-1, 0, -1, 1, -1, -1, 1}, {0, 0, 0, 2, 0, 0, 2},
        {8, 0, 8, 10, 0, 8, 10},    {9, 0, 9, 10, 0, 9, 10},   {11, 0, 11, 10, 0, 11, 10},
        {12, 0, 12, 11, 0, 12, 11}, {29, 2, 3, 5, 2, 3, 5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        EXPECT_EQ(GamePlayHelper::getSuit(r.code), r.helperSuit);
        if (r.code >= 0) {
            EXPECT_EQ(GamePlayHelper::getNumber(r.code), r.helperRank);
            EXPECT_EQ(GamePlayHelper::getCardValue(r.code), r.helperValue);
        }
        EXPECT_EQ(GameAI::getSuit(r.code), r.aiSuit);
        EXPECT_EQ(GameAI::getNumber(r.code), r.aiRank);
        EXPECT_EQ(GameAI::gtv(r.code), r.aiValue);
    }
}

TEST(CardValues, WildcardComparisons) {
    // Ace and two are never neighbours, in either suit arrangement.
    EXPECT_FALSE(GamePlayHelper::getNumberEqual(13, 12, -1));
    EXPECT_FALSE(GamePlayHelper::getNumberEqual(0, 12, -1));
    EXPECT_FALSE(GamePlayHelper::getNumberEqual(12, 0, 1));
    EXPECT_TRUE(GamePlayHelper::getNumberEqual(1, 0, -1));  // three above two
    EXPECT_TRUE(GamePlayHelper::getNumberEqual(5, 18, 0));  // same rank, other suit
    // The joker matches anything, and both suit tests hold with it.
    EXPECT_TRUE(GamePlayHelper::getNumberEqual(5, 52, 7));
    EXPECT_TRUE(GamePlayHelper::getSuitNotEqual(52, 52));
    EXPECT_TRUE(GamePlayHelper::getSuitEqual(52, 40));
    EXPECT_TRUE(GamePlayHelper::getSuitNotEqual(3, 52));
    EXPECT_TRUE(GamePlayHelper::getSuitEqual(3, 5));
    EXPECT_FALSE(GamePlayHelper::getSuitNotEqual(3, 5));
    EXPECT_FALSE(GamePlayHelper::getSuitEqual(3, 16));
}

class BotHandHelpers : public RulesTest {};

TEST_F(BotHandHelpers, CountRemoveAndPenalty) {
    setHand(1, {J, D(R(14)), D(R(5)), C(R(7)), C(R(7))});
    EXPECT_EQ(GameAI::countTheCards(1), 5);
    EXPECT_EQ(GameAI::countTheCards2(1), 5);
    EXPECT_EQ(GameAI::getPunishmentPoint(1), 25 + 11 + 5 + 7 + 7);

    // The lowest slot holding the code is emptied, one copy at a time.
    GameAI::disableTile(1, C(R(7)));
    EXPECT_EQ(GameLogic::playerCards[1][3], kEmpty);
    EXPECT_EQ(GameLogic::playerCards[1][4], C(R(7)));
    EXPECT_TRUE(GameAI::isTileOnBot(C(R(7)), 1));
    GameAI::disableTile(1, S(R(9)));  // not held: nothing happens
    EXPECT_EQ(GameAI::countTheCards(1), 4);

    GameAI::disableValidPairsTiles({{J, D(R(14))}, {C(R(7))}}, 1);
    EXPECT_EQ(GameAI::countTheCards(1), 1);
    EXPECT_FALSE(GameAI::isTileOnBot(J, 1));
    EXPECT_EQ(GameAI::getPunishmentPoint(1), 5);
    setHand(2, {});
    EXPECT_EQ(GameAI::getPunishmentPoint(2), 0);  // an empty hand costs nothing
}

TEST(BotPairs, NeighboursPairOffFromTheLeft) {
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
        EXPECT_EQ(GameAI::getCiftPairs(row.tiles), row.pairs);
        GamePlayHelper::cardSPairPos.clear();
        EXPECT_EQ(GameAI::getCiftPairsPlayer(row.tiles), row.pairs);
        EXPECT_EQ(GamePlayHelper::cardSPairPos, row.positions);
    }
    GamePlayHelper::cardSPairPos.clear();

    // Bots search a sorted copy: jokers last, empty slots first; the input is untouched.
    const CardList hand{52, 7, -1, 3, 7};
    EXPECT_EQ(GameAI::copyBotTiles(hand), (CardList{-1, 3, 7, 7, 52}));
    EXPECT_EQ(GameAI::copyPlayerTiles(hand), hand);
    EXPECT_EQ(GameAI::getCiftPairs(GameAI::copyBotTiles(hand)), (MeldList{{7, 7}}));
}

}  // namespace
}  // namespace lumora::test
