// The deal: the shuffle, the indicator, the blocks of fourteen, the starter's
// fifteenth card, and what a new hand and a new match reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/Random.h"
#include "rules/Table.h"

namespace lumora::testing {
namespace {

std::vector<int> numbers(const std::string& text) {
    std::vector<int> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) out.push_back(std::stoi(item));
    return out;
}

// The deals the game made before the table model, from four seeds, two hands each,
// with the opening minimum 71: seed, hand, starter, indicator, deck index, the deck
// order and the four hands in slot order.
TEST(Deal, SameDealsFromTheSameSeedsAsTheGameAlwaysDealt) {
    std::ifstream in(LUMORA_TEST_DATA "/deals.txt");
    ASSERT_TRUE(in) << "deals.txt missing";
    std::string line;
    int deals = 0;
    Table t;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        int seed = 0, hand = 0, starter = 0, indicator = 0, cardIndex = 0;
        std::string deck, hands;
        fields >> seed >> hand >> starter >> indicator >> cardIndex >> deck >> hands;
        SCOPED_TRACE("seed " + std::to_string(seed) + " hand " + std::to_string(hand));
        Events events;
        if (hand == 1) {
            Random::Seed(static_cast<uint64_t>(seed));
            t = Table{};
            t.tempMinTotalOpen = 71;
            t.tempIsKatlamali = true;
            t.StartNewGame(&events);
        } else {
            t.StartNewHand(&events);
        }
        const std::vector<int> order = numbers(deck);
        ASSERT_EQ(order.size(), static_cast<size_t>(kDeckSize));
        for (int i = 0; i < kDeckSize; ++i) ASSERT_EQ(t.CardsInMainDeck[i], order[i]) << i;
        std::stringstream handList(hands);
        std::string one;
        for (int p = 0; p < kPlayerCount && std::getline(handList, one, ';'); ++p) {
            const std::vector<int> slots = numbers(one);
            for (int s = 0; s < kHandSlots; ++s) EXPECT_EQ(t.playerCards[p][s], slots[s]) << p;
        }
        EXPECT_EQ(t.card_index, cardIndex);
        EXPECT_EQ(t.GOSTERGE_CARD, indicator);
        EXPECT_EQ(t.player_turn, starter);
        EXPECT_EQ(t.in_game_player_turn, starter);
        EXPECT_EQ(t.numOfPlayedGame, hand);
        EXPECT_EQ(t.minTotalOpen, 71);
        EXPECT_TRUE(t.isKatlamali);  // the option, applied at every hand start
        EXPECT_EQ(t.phase, Phase::MayDiscard);
        EXPECT_EQ(t.countTheCards(starter), kHandSlots);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].type, EventType::HandStarted);
        EXPECT_EQ(events[0].seat, starter);
        EXPECT_EQ(events[0].card, indicator);
        EXPECT_EQ(events[0].amount, 71);
        ++deals;
    }
    EXPECT_EQ(deals, 8);
}

// Each seat holds the deck slots of its block of fourteen (the human first), sorted
// with the highest code in front; the starter's fifteenth card is the next slot.
TEST(Deal, BlocksOfFourteenSortedAndTheStartersFifteenth) {
    Random::Seed(5);
    Table t;
    for (int hand = 0; hand < 8; ++hand) {
        t.StartNewHand();
        for (int p = 0; p < kPlayerCount; ++p) {
            std::vector<int> expected;
            for (int slot = 1 + kDealtCards * p; slot <= kDealtCards * (p + 1); ++slot)
                expected.push_back(t.CardsInMainDeck[slot]);
            if (p == t.player_turn) expected.push_back(t.CardsInMainDeck[57]);
            std::sort(expected.rbegin(), expected.rend());
            expected.resize(kHandSlots, kEmpty);
            EXPECT_EQ(std::vector<int>(t.playerCards[p].begin(), t.playerCards[p].end()), expected)
                << "player " << p;
        }
        EXPECT_EQ(t.card_index, 57);
        EXPECT_EQ(t.getNumOfCardsInMainDeck(), 48);
    }
}

TEST(Deal, ReplaysFromASeed) {
    Random::Seed(42);
    Table a;
    a.StartNewGame();
    Random::Seed(42);
    Table b;
    b.StartNewGame();
    EXPECT_TRUE(a == b);
    b.StartNewHand();
    EXPECT_FALSE(a.CardsInMainDeck == b.CardsInMainDeck);
}

// Where the two jokers (the last deck slots before the shuffle) end up over many seeded
// deals. The indicator is never the joker, so slot 0 is left out; over the other slots a
// uniform shuffle spreads them evenly. The swap-with-any-slot pass puts a card from the
// end in the slots near the end about 1.36 times too often, which this check sees.
TEST(Deal, TheShuffleMovesACardToEverySlotEvenly) {
    constexpr int kTrials = kDeckSize * 200;
    std::array<int, kDeckSize> landed{};
    Random::Seed(2024);
    Table t;
    for (int trial = 0; trial < kTrials; ++trial) {
        t.StartNewHand();
        for (int i = 0; i < kDeckSize; ++i) landed[i] += t.CardsInMainDeck[i] == kJoker;
    }
    ASSERT_EQ(landed[0], 0);
    double chiSquare = 0;
    const double expected = 2.0 * kTrials / (kDeckSize - 1);
    for (int i = 1; i < kDeckSize; ++i)
        chiSquare += (landed[i] - expected) * (landed[i] - expected) / expected;
    // 104 degrees of freedom: the 99.9% point is about 159.
    EXPECT_LT(chiSquare, 159.0);
}

// Over many seeded deals: every invariant of the table, the indicator, hand sizes and
// order, the deck count and the rotation of the starting seat.
TEST(Deal, TenThousandDealsKeepEveryInvariant) {
    Random::Seed(7);
    Table t;
    t.finishNum = 7;
    t.StartNewGame();
    for (int deal = 0; deal < 10000; ++deal) {
        if (deal > 0) {
            const int previousStarter = t.player_turn;
            if (t.numOfPlayedGame == t.finishNum) {
                t.StartNewGame();
            } else {
                t.StartNewHand();
                ASSERT_EQ(t.player_turn, (previousStarter + 1) % kPlayerCount);
            }
        }
        ASSERT_EQ(t.check(), "") << "deal " << deal;
        const int starter = t.player_turn;
        ASSERT_EQ(t.in_game_player_turn, starter);
        ASSERT_NE(t.GOSTERGE_CARD, kJoker);
        ASSERT_EQ(t.GOSTERGE_CARD, t.CardsInMainDeck[0]);
        ASSERT_EQ(t.getNumOfCardsInMainDeck(), 48);
        std::array<int, kCardCodeCount> copies{};
        ++copies[t.GOSTERGE_CARD];
        for (int p = 0; p < kPlayerCount; ++p) {
            const auto& hand = t.playerCards[p];
            ASSERT_EQ(t.countTheCards(p), p == starter ? 15 : 14);
            ASSERT_TRUE(std::is_sorted(hand.begin(), hand.end(), std::greater<int>()));
            for (int code : hand) {
                if (code != kEmpty) ++copies[code];
            }
        }
        for (int slot = t.card_index + 1; slot < kDeckSize; ++slot)
            ++copies[t.CardsInMainDeck[slot]];
        for (int code = 0; code < kCardCodeCount; ++code)
            ASSERT_EQ(copies[code], 2) << "code " << code << " in deal " << deal;
    }
}

TEST(Deal, ANewMatchClearsTotalsAndEveryHandRow) {
    Random::Seed(3);
    Table t;
    t.finishNum = kMaxHandNumber;
    t.StartNewGame();
    for (int hand = 1; hand <= kMaxHandNumber; ++hand) {
        if (hand > 1) t.StartNewHand();
        EXPECT_EQ(t.numOfPlayedGame, hand);
        for (int p = 0; p < kPlayerCount; ++p) {
            t.playerPointDatas_positive[hand][p] = 10 * hand + p;
            t.playerPointDatas_negative[hand][p] = -100;
            t.playersTotalPoints[p] += 10 * hand;
        }
    }
    t.StartNewGame();
    EXPECT_EQ(t.numOfPlayedGame, 1);
    for (int hand = 0; hand <= kMaxHandNumber; ++hand) {
        EXPECT_EQ(t.playerPointDatas_positive[hand], (std::array<int, 4>{})) << hand;
        EXPECT_EQ(t.playerPointDatas_negative[hand], (std::array<int, 4>{})) << hand;
    }
    EXPECT_EQ(t.playersTotalPoints, (std::array<int, 4>{}));
}

TEST(Deal, AHandStartResetsTheHandAndUsesTheChosenMinimum) {
    Table t;
    t.tempMinTotalOpen = 81;
    t.isPairOpenned = t.isKatlamali = t.IS_OPENNED_AND_FINISHED = true;
    t.isClickedCiftButton = true;
    t.minTotalOpen = 120;
    t.minTotalOpenPair = 9;
    t.playerData_didOpenned = {true, true, true, true};
    t.playerData_isPair = {true, false, true, false};
    TableMeld meld;
    meld.cardNumbers.push_back(1);
    t.middleCardSetList.push_back(meld);
    t.droppedCards.push_back(7);
    t.jokersOwed = {0, 1, 0, 0};
    t.takenDiscard = 7;
    t.lastDrawn = 9;
    t.handEnd = {true, 2, 7};
    t.playersTotalPoints = {5, 6, 7, 8};

    Random::Seed(11);
    t.StartNewHand();
    EXPECT_EQ(t.minTotalOpen, 81);
    EXPECT_EQ(t.minTotalOpenPair, 5);
    EXPECT_TRUE(t.middleCardSetList.empty());
    EXPECT_TRUE(t.droppedCards.empty());
    EXPECT_FALSE(t.isPairOpenned || t.isKatlamali || t.IS_OPENNED_AND_FINISHED ||
                 t.isClickedCiftButton);
    EXPECT_EQ(t.playerData_didOpenned, (std::array<bool, 4>{}));
    EXPECT_EQ(t.playerData_isPair, (std::array<bool, 4>{}));
    EXPECT_EQ(t.jokersOwed, (std::array<std::int8_t, 4>{}));
    EXPECT_EQ(t.takenDiscard, kEmpty);
    EXPECT_EQ(t.lastDrawn, kEmpty);
    EXPECT_FALSE(t.handEnd.ended);
    EXPECT_EQ(t.playersTotalPoints, (std::array<int, 4>{5, 6, 7, 8}));  // the match goes on
}

}  // namespace
}  // namespace lumora::testing
