/*
 * Checks the deck and the start of hands and matches. The early tests drive single steps of
 * GameLogic on its shared deck array and card_index, the slot of the last card drawn; the later
 * ones run GameCore's StartNewHand and StartNewGame whole and look at the state and the view calls
 * they leave behind. All of this state is static, so RulesTest resets it around the tests. Where
 * the outcome hangs on the shuffle, Random is seeded first so that a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "RulesFixture.h"
#include "core/Random.h"

namespace lumora::test {
namespace {

class DeckTest : public RulesTest {};

TEST_F(DeckTest, ResetSortsTheDeckAndEmptiesHands) {
    GameLogic::resetGameElements();
    // Both copies of a code lie side by side: slots 0 and 1 hold code 0, slots 104 and 105 the
    // joker, 52.
    for (int i = 0; i < kDeckSize; ++i) ASSERT_EQ(GameLogic::CardsInMainDeck[i], i / 2);
    // With -1 nothing is drawn yet. The cards left are the slots after the index: 106 - 1 - (-1) =
    // 106.
    EXPECT_EQ(GameLogic::card_index, -1);
    EXPECT_EQ(GameLogic::getNumOfCardsInMainDeck(), 106);
    for (int p = 0; p < kPlayerCount; ++p) {
        // Parentheses, not braces: kHandSlots copies of kEmpty, not a list of two numbers.
        EXPECT_EQ(GameLogic::toCardList(p), CardList(kHandSlots, kEmpty));
    }
}

TEST_F(DeckTest, DrawingPastTheLastCardIsRefused) {
    GameLogic::resetGameElements();
    for (int i = 0; i < kDeckSize; ++i) EXPECT_EQ(GameLogic::getCardFromMainDeck(), i / 2);
    EXPECT_EQ(GameLogic::getNumOfCardsInMainDeck(), 0);
    // A refused draw must leave the index on the last slot, or the count of cards left would fall
    // below zero.
    EXPECT_EQ(GameLogic::getCardFromMainDeck(), kEmpty);
    EXPECT_EQ(GameLogic::card_index, kDeckSize - 1);
    EXPECT_EQ(GameLogic::getNumOfCardsInMainDeck(), 0);
}

// One descending sort gives both ends, as the joker has the highest code, 52, and an empty slot
// the lowest, -1. It covers all 15 slots: the 20 in the last one moves up to third place and the
// gaps close.
TEST_F(DeckTest, SortPutsJokersFirstAndEmptySlotsLast) {
    GameLogic::playerCards[2] = {5, -1, 52, 0, 51, -1, 5, 13, -1, -1, -1, -1, -1, -1, 20};
    GameLogic::sortTables(2);
    EXPECT_EQ(GameLogic::toCardList(2),
              (CardList{52, 51, 20, 13, 5, 5, 0, -1, -1, -1, -1, -1, -1, -1, -1}));
}

TEST_F(DeckTest, DealIsInBlocksOfFourteen) {
    GameLogic::resetGameElements();  // unshuffled: the blocks are visible in the codes
    // Slot 0 counts as drawn, so the deal begins at slot 1.
    GameLogic::card_index = 0;       // as after the indicator draw
    GameLogic::giveFirstCardsFromMainDeskToPlayers();
    for (int p = 0; p < kPlayerCount; ++p) {
        CardList expected;
        // Player 0 gets slots 1 to 14, codes 0, 1, 1, up to 6, 6, 7; player 3 gets slots 43 to 56.
        for (int slot = 1 + 14 * p; slot <= 14 * (p + 1); ++slot) expected.push_back(slot / 2);
        // Sorting through reverse iterators puts the highest code first, the order a dealt hand is
        // kept in.
        std::sort(expected.rbegin(), expected.rend());
        expected.push_back(kEmpty);
        EXPECT_EQ(GameLogic::toCardList(p), expected) << "player " << p;
    }
    // Four blocks of 14 end at slot 56; the starter's fifteenth card is not part of this step.
    EXPECT_EQ(GameLogic::card_index, 56);
}

TEST_F(DeckTest, ShuffleIsAPermutationAndReplaysFromASeed) {
    GameLogic::resetGameElements();
    Random::Seed(42);
    GameLogic::shuffleCards();
    const auto first = GameLogic::CardsInMainDeck;
    std::array<int, kCardCodeCount> copies{};
    for (int code : first) ++copies[code];
    // Two copies of each code: the shuffle neither loses nor doubles a card.
    for (int code = 0; code < kCardCodeCount; ++code) EXPECT_EQ(copies[code], 2) << code;

    // The shuffle works on the order it finds, so a replay needs the sorted deck back as well as
    // the seed.
    GameLogic::resetGameElements();
    Random::Seed(42);
    GameLogic::shuffleCards();
    EXPECT_EQ(GameLogic::CardsInMainDeck, first);
}

// Where the card that starts in the last deck slot ends up, over many seeded shuffles.
// A uniform shuffle sends it to every slot equally often; the swap-with-any-slot pass
// puts it in the slots near the end about 1.36 times too often and in the first ones
// about 0.74 times too rarely, which this check sees clearly.
TEST_F(DeckTest, ShuffleMovesACardToEverySlotEvenly) {
    // 21200 shuffles, so that 200 landings are expected in each slot.
    constexpr int kTrials = kDeckSize * 200;
    constexpr int kTracked = kDeckSize - 1;
    std::array<int, kDeckSize> landed{};
    // Seeded once, outside the loop; seeding per trial would repeat the same shuffle.
    Random::Seed(2024);
    for (int t = 0; t < kTrials; ++t) {
        // Card codes would not do, as each occurs twice. Refilling the deck also puts the tracked
        // mark back in the last slot before each shuffle.
        for (int i = 0; i < kDeckSize; ++i) GameLogic::CardsInMainDeck[i] = i;  // distinct marks
        GameLogic::shuffleCards();
        const auto& deck = GameLogic::CardsInMainDeck;
        ++landed[std::find(deck.begin(), deck.end(), kTracked) - deck.begin()];
    }
    double chiSquare = 0;
    const double expected = kTrials / static_cast<double>(kDeckSize);
    // A slot hit 220 times instead of 200 adds 20 * 20 / 200 = 2 to the sum.
    for (int count : landed) chiSquare += (count - expected) * (count - expected) / expected;
    // 105 degrees of freedom: the 99.9% point is about 160; the biased pass gives ~780.
    EXPECT_LT(chiSquare, 160.0);
}

// Over many seeded deals: conservation of every card, the indicator, hand sizes and
// order, the deck count and the rotation of the starting seat.
TEST_F(DeckTest, TenThousandDealsKeepEveryInvariant) {
    Random::Seed(7);
    GameCore::finishNum = 7;
    GameCore::StartNewGame();
    for (int deal = 0; deal < 10000; ++deal) {
        if (deal > 0) {
            const int previousStarter = GameLogic::player_turn;
            // After the seventh hand a new match begins. The rotation of the starter is checked
            // just between hands of one match.
            if (GameCore::numOfPlayedGame == GameCore::finishNum) {
                GameCore::StartNewGame();
            } else {
                GameCore::StartNewHand();
                ASSERT_EQ(GameLogic::player_turn, (previousStarter + 1) % kPlayerCount);
            }
        }
        const int starter = GameLogic::player_turn;
        ASSERT_EQ(GameLogic::in_game_player_turn, starter);
        ASSERT_NE(GameCore::GOSTERGE_CARD, kJoker);
        ASSERT_EQ(GameCore::GOSTERGE_CARD, GameLogic::CardsInMainDeck[0]);
        // 106 cards less the indicator, 15 for the starter and 3 * 14 for the others.
        ASSERT_EQ(GameLogic::getNumOfCardsInMainDeck(), 48);

        // Indicator, hands and undrawn slots together, 1 + 57 + 48, must give the full 106 cards
        // again, two of each code.
        std::array<int, kCardCodeCount> copies{};
        ++copies[GameCore::GOSTERGE_CARD];
        for (int p = 0; p < kPlayerCount; ++p) {
            const auto& hand = GameLogic::playerCards[p];
            const int size = p == starter ? 15 : 14;
            ASSERT_EQ(GameAI::countTheCards(p), size);
            ASSERT_TRUE(std::is_sorted(hand.begin(), hand.end(), std::greater<int>()));
            // The starter's 15 cards fill the hand, so the last slot is empty for the other
            // players alone.
            if (size < kHandSlots) {
                ASSERT_EQ(hand[kHandSlots - 1], kEmpty);
            }
            for (int code : hand) {
                if (code != kEmpty) ++copies[code];
            }
        }
        // Slots up to card_index are already dealt and were counted in the hands or as the
        // indicator.
        for (int slot = GameLogic::card_index + 1; slot < kDeckSize; ++slot) {
            ++copies[GameLogic::CardsInMainDeck[slot]];
        }
        for (int code = 0; code < kCardCodeCount; ++code) {
            ASSERT_EQ(copies[code], 2) << "code " << code << " in deal " << deal;
        }
    }
}

TEST_F(DeckTest, NewMatchClearsTotalsAndEveryHandRow) {
    Random::Seed(3);
    GameCore::finishNum = GameCore::MAX_HAND_NUMBER;
    GameCore::StartNewGame();
    for (int hand = 1; hand <= GameCore::MAX_HAND_NUMBER; ++hand) {
        // StartNewGame has already begun hand 1.
        if (hand > 1) GameCore::StartNewHand();
        EXPECT_EQ(GameCore::numOfPlayedGame, hand);
        for (int p = 0; p < kPlayerCount; ++p) {
            // The values differ by hand and player, 32 for player 2 in hand 3, and none is zero,
            // so a row left uncleared shows up.
            GameCore::playerPointDatas_positive[hand][p] = 10 * hand + p;
            GameCore::playerPointDatas_negative[hand][p] = -100;
            GameCore::playersTotalPoints[p] += 10 * hand;
        }
    }
    GameCore::StartNewGame();
    // A new match includes the start of its first hand.
    EXPECT_EQ(GameCore::numOfPlayedGame, 1);
    // Row 0 was not filled above but has to read zero as well.
    for (int hand = 0; hand <= GameCore::MAX_HAND_NUMBER; ++hand) {
        for (int p = 0; p < kPlayerCount; ++p) {
            EXPECT_EQ(GameCore::playerPointDatas_positive[hand][p], 0);
            EXPECT_EQ(GameCore::playerPointDatas_negative[hand][p], 0);
        }
    }
    EXPECT_EQ(GameCore::playersTotalPoints, (std::array<int, 4>{}));
}

TEST_F(DeckTest, HandStartResetsHandStateAndUsesTheChosenMinimum) {
    // The chosen minimum is kept apart from minTotalOpen, which is set to 120 below and must
    // return to 81. The other fields get values a fresh hand must not have, so that each reset can
    // be seen.
    GameCore::tempMinTotalOpen = 81;
    GameCore::isPairOpenned = GameCore::didAPersonOpenned = true;
    GameCore::isKatlamali = GameCore::IS_OPENNED_AND_FINISHED = true;
    GameCore::isClickedCiftButton = true;
    GameCore::canPullCard = true;
    GameCore::minTotalOpen = 120;
    GameCore::minTotalOpenPair = 9;
    GameCore::playerData_didOpenned = {true, true, true, true};
    GameCore::playerData_isPair = {true, false, true, false};
    GameCore::middleCardSetList.emplace_back(CardList{1, 2, 3}, kSetRun, true);
    GamePlayHelper::jokersOwed = {0, 1, 0, 0};

    Random::Seed(11);
    GameCore::StartNewHand();
    EXPECT_EQ(GameCore::minTotalOpen, 81);
    EXPECT_EQ(GameCore::minTotalOpenPair, 5);
    EXPECT_EQ(GameCore::middlePerOrder, -1);
    EXPECT_EQ(GameCore::middlePairOrder, -1);
    EXPECT_TRUE(GameCore::middleCardSetList.empty());
    EXPECT_FALSE(GameCore::isPairOpenned || GameCore::didAPersonOpenned || GameCore::isKatlamali ||
                 GameCore::IS_OPENNED_AND_FINISHED || GameCore::isClickedCiftButton ||
                 GameCore::canPullCard);
    EXPECT_EQ(GameCore::playerData_didOpenned, (std::array<bool, 4>{}));
    EXPECT_EQ(GameCore::playerData_isPair, (std::array<bool, 4>{}));
    EXPECT_EQ(GamePlayHelper::jokersOwed, (std::array<int, 4>{}));
}

TEST_F(DeckTest, HandStartTellsTheTableWhoStarts) {
    struct Row {
        int previousStarter;
        int hand;  // numOfPlayedGame before the start
        bool canThrow;
        std::vector<std::string> calls;
    };
    // These calls come first for either starter. The whole list is compared, so a changed order or
    // an extra call fails too.
    const std::vector<std::string> common{"ShowBotNames", "ClearCardPullFromCorner",
                                          "SetPairsButtonLabel textList_19"};
    // The starter is the seat after the previous one: 3 leads to (3 + 1) % 4 = 0, the human, and 0
    // leads to seat 1, a bot.
    const Row rows[] = {
        // the human starts: discard hint on, pile not touchable, no bot scheduled
        {3, 0, true, {"SetDiscardPileReceivesHits 0", "OpenCardsThrowBG 1"}},
        // a bot starts: pile touchable, hint off, its turn is scheduled
        {0, 0, false, {"SetDiscardPileReceivesHits 1", "CloseCardsThrowBG", "InvokePlayBot"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.previousStarter);
        RecordingView view;
        TableView::Set(&view);
        GameLogic::player_turn = row.previousStarter;
        GameCore::numOfPlayedGame = row.hand;
        GameCore::StartNewHand();
        std::vector<std::string> expected = common;
        expected.insert(expected.end(), row.calls.begin(), row.calls.end());
        EXPECT_EQ(view.calls, expected);
        EXPECT_EQ(GameCore::canThrowCard, row.canThrow);
        // The view dies at the end of this pass, so it must not stay registered.
        TableView::Set(nullptr);
    }

    // The last hand of the match preloads the rewarded video for the match-end offer.
    RecordingView view;
    TableView::Set(&view);
    GameCore::finishNum = 3;
    // Starting the hand raises the count to 3, which equals finishNum and makes it the last one.
    GameCore::numOfPlayedGame = 2;
    GameCore::StartNewHand();
    // Looks for the call anywhere in the list; its place among the others is left open.
    EXPECT_NE(std::find(view.calls.begin(), view.calls.end(), "PreloadRewardedVideo"),
              view.calls.end());
}

}  // namespace
}  // namespace lumora::test
