// A whole computer-player turn on prepared hands, decks and tables, with no scene.
#include "BotFixture.h"

namespace lumora::testing {
namespace {

// 81 points of runs (hearts 10..A, spades 10..Q) and six loose cards.
const CardList kRichHand = {H(10), H(11), H(12), H(13), H(14), S(10), S(11),
                            S(12), D(2),  C(4),  D(6),  C(8),  S(5),  D(12)};

using BotTurn = BotFixture;

TEST_F(BotTurn, OpeningIsHeldWhileTheDeckHoldsThirtySixCards) {
    struct Row {
        int deckLeft;
        bool opens;
    };
    for (const Row row : {Row{48, false}, Row{36, false}, Row{35, true}}) {
        resetState();
        giveHand(1, kRichHand);
        setDeck(row.deckLeft, {C(14)});
        play(1);
        EXPECT_EQ(GameCore::playerData_didOpenned[1], row.opens) << row.deckLeft;
        EXPECT_EQ(GameCore::middleCardSetList.size(), row.opens ? 2u : 0u) << row.deckLeft;
        // The hold never outlives the turn.
        EXPECT_EQ(GameCore::minTotalOpen, 51);
        EXPECT_EQ(GameCore::minTotalOpenPair, 5);
        EXPECT_EQ(held(1), row.opens ? 14 - 8 : 14) << row.deckLeft;
        ASSERT_EQ(view.throws.size(), 1u);
        EXPECT_TRUE(view.throws[0].nextMove);
    }
}

TEST_F(BotTurn, StarterWithFifteenCardsDoesNotDraw) {
    CardList hand = kRichHand;
    hand.push_back(C(14));
    giveHand(2, hand);
    setDeck(48, {D(3)});
    play(2);
    EXPECT_FALSE(GameAI::lastTurn.drew);
    EXPECT_EQ(view.draws, 0);
    EXPECT_EQ(GameLogic::getNumOfCardsInMainDeck(), 48);
    EXPECT_EQ(held(2), 14);
    EXPECT_FALSE(GameCore::playerData_didOpenned[2]);
}

TEST_F(BotTurn, LayingMustLeaveTwoCardsCountedBeforeTheDraw) {
    // Runs cover 13 of 14 cards; the draw either extends a run (14 of 15) or not.
    const CardList hand = {H(2), H(3),  H(4),  H(5),  H(6),  H(7),  H(8),
                           S(9), S(10), S(11), S(12), S(13), S(14), D(5)};
    struct Row {
        int drawn;
        bool opens;
    };
    for (const Row row : {Row{H(9), false}, Row{C(7), true}}) {
        resetState();
        giveHand(3, hand);
        setDeck(20, {row.drawn});
        play(3);
        EXPECT_EQ(GameCore::playerData_didOpenned[3], row.opens) << row.drawn;
        EXPECT_EQ(held(3), row.opens ? 1 : 14) << row.drawn;
    }
}

TEST_F(BotTurn, PairsMustLeaveTwoCardsCountedBeforeTheDraw) {
    // Seven pairs are all 14 cards of the hand: laying them would leave only the drawn
    // card, so the bot lays none. Six pairs and two loose cards are laid.
    const CardList sevenPairs = {D(2), D(2), C(5), C(5), H(8), H(8), S(11),
                                 S(11), D(14), D(14), C(9), C(9), H(12), H(12)};
    CardList sixPairs = sevenPairs;
    sixPairs[12] = S(4);
    sixPairs[13] = C(13);
    struct Row {
        const char* what;
        CardList hand;
        bool opens;
        int heldAfter;
    };
    const std::vector<Row> rows = {
        {"seven pairs in fourteen cards", sevenPairs, false, 14},
        {"six pairs and two loose cards", sixPairs, true, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        resetState();
        giveHand(2, row.hand);
        setDeck(30, {S(7)});
        play(2);
        EXPECT_EQ(GameCore::playerData_didOpenned[2], row.opens);
        EXPECT_EQ(GameCore::playerData_isPair[2], row.opens);
        EXPECT_EQ(GameCore::middleCardSetList.size(), row.opens ? 6u : 0u);
        EXPECT_EQ(held(2), row.heldAfter);
        EXPECT_FALSE(GameAI::lastTurn.finished);
    }
}

TEST_F(BotTurn, DoublingRaisesTheMinimumsForLaterOpeners) {
    // Runs 10..A of hearts (51) and the four fours (16): 67 points.
    GameCore::isKatlamali = true;
    giveHand(1, {H(10), H(11), H(12), H(13), H(14), D(4), C(4), H(4), S(4), D(7), C(9), S(2), D(12),
                 C(13)});
    setDeck(20, {S(8)});
    play(1);
    EXPECT_TRUE(GameCore::playerData_didOpenned[1]);
    EXPECT_EQ(GameCore::minTotalOpen, 68);
    EXPECT_TRUE(GameCore::IS_OPENNED_AND_FINISHED == false);  // cleared by its discard
    ASSERT_EQ(view.warnings.size(), 1u);
    EXPECT_EQ(view.warnings[0], "AI_1 67 puanlık seri açıyor!");
    EXPECT_EQ(view.labels.back(), "AI_1 (67)");

    // Six pairs and nothing else worth opening with.
    giveHand(2, {D(2), D(2), C(3), C(3), C(5), C(5), H(8), H(8), S(11), S(11), D(13), D(13), H(2),
                 S(7)});
    setDeck(20, {C(10)});
    play(2);
    EXPECT_TRUE(GameCore::playerData_isPair[2]);
    EXPECT_TRUE(GameCore::isPairOpenned);
    EXPECT_EQ(GameCore::minTotalOpenPair, 7);
    EXPECT_EQ(GameCore::middleCardSetList.size(), 2u + 6u);
    EXPECT_EQ(view.labels.back(), "AI_2 (6Double)");
}

TEST_F(BotTurn, PlainModeLeavesTheMinimumsAlone) {
    giveHand(1, {H(10), H(11), H(12), H(13), H(14), D(4), C(4), H(4), S(4), D(7), C(9), S(2), D(12),
                 C(13)});
    setDeck(20, {S(8)});
    play(1);
    EXPECT_TRUE(GameCore::playerData_didOpenned[1]);
    EXPECT_EQ(GameCore::minTotalOpen, 51);
}

TEST_F(BotTurn, PairsOpenersLayOnlyPairsAndSeriesOpenersPairsOnlyAfterAPairsOpening) {
    // A run of three, a pair and loose cards.
    const CardList hand = {H(5), H(6), H(7), C(9), C(9), D(2), S(4), D(11), S(13)};
    struct Row {
        bool openedWithPairs;
        bool pairsOpenedByABot;
        size_t runsLaid, pairsLaid;
    };
    const std::vector<Row> rows = {
        {true, true, 0, 1},
        {false, false, 1, 0},
        {false, true, 1, 1},
    };
    for (const Row& row : rows) {
        resetState();
        opened(1, row.openedWithPairs);
        GameCore::isPairOpenned = row.pairsOpenedByABot;
        giveHand(1, hand);
        setDeck(20, {D(8)});
        play(1);
        size_t runs = 0, pairs = 0;
        for (const MiddleCardSet& m : GameCore::middleCardSetList) {
            runs += m.setType == kSetRun;
            pairs += m.setType == kSetPair;
        }
        EXPECT_EQ(runs, row.runsLaid) << row.openedWithPairs << row.pairsOpenedByABot;
        EXPECT_EQ(pairs, row.pairsLaid) << row.openedWithPairs << row.pairsOpenedByABot;
    }
}

TEST_F(BotTurn, SeriesThatCoverTooManyCardsBlockThePairsToo) {
    // Doubled runs (six pairs) and 10-J of clubs; the drawn queen makes runs of all 15
    // cards, 87 points. They cannot be laid (15 is not below 14), and while they reach
    // the minimum the pairs are not even looked at; under a minimum of 101 they are.
    const CardList hand = {H(2), H(2), H(3), H(3), H(4), H(4),  S(5),
                           S(5), S(6), S(6), S(7), S(7), C(10), C(11)};
    struct Row {
        int minTotalOpen;
        bool openedWithPairs;
        size_t melds;
    };
    for (const Row row : {Row{51, false, 0}, Row{101, true, 6}}) {
        resetState();
        GameCore::minTotalOpen = row.minTotalOpen;
        giveHand(1, hand);
        setDeck(20, {C(12)});
        play(1);
        EXPECT_EQ(GameCore::playerData_didOpenned[1], row.openedWithPairs) << row.minTotalOpen;
        EXPECT_EQ(GameCore::playerData_isPair[1], row.openedWithPairs) << row.minTotalOpen;
        EXPECT_EQ(GameCore::middleCardSetList.size(), row.melds) << row.minTotalOpen;
    }
}

TEST_F(BotTurn, FullAdditionNearTheEndKeepsOneCardToDiscard) {
    struct Row {
        const char* what;
        CardList hand;
        int drawn;
        int addedCards;
        bool finishes;
    };
    const std::vector<Row> rows = {
        {"three cards, one fits", {S(2), D(9)}, H(8), 1, false},
        {"two cards that both fit", {H(8)}, H(4), 1, true},
    };
    for (const Row& row : rows) {
        resetState();
        putOnTable({H(5), H(6), H(7)}, kSetRun);
        opened(1);
        giveHand(1, row.hand);
        setDeck(20, {row.drawn});
        play(1);
        EXPECT_EQ(GameAI::lastTurn.cardsAdded, row.addedCards) << row.what;
        EXPECT_EQ(GameCore::middleCardSetList[0].cardNumbers.size(), 3u + row.addedCards)
            << row.what;
        EXPECT_EQ(GameAI::lastTurn.finished, row.finishes) << row.what;
        EXPECT_FALSE(GameAI::lastTurn.penalised) << row.what;
        EXPECT_EQ(held(1), row.finishes ? 0 : 1) << row.what;
        ASSERT_EQ(view.throws.size(), 1u) << row.what;
        EXPECT_EQ(view.throws[0].nextMove, !row.finishes) << row.what;
    }
    EXPECT_TRUE(GameCore::handEnd.ended);
    EXPECT_EQ(GameCore::handEnd.finisher, 1);
    EXPECT_EQ(GameCore::handEnd.cardNum, H(4));
    ASSERT_EQ(view.finishes.size(), 1u);
    EXPECT_EQ(view.finishes[0].player, 1);
}

TEST_F(BotTurn, MidHandAdditionTakesOnlyLooseCards) {
    // 8♥ would fit but belongs to the two-card run 8♥ 9♥; 4♥ is loose and fits.
    putOnTable({H(5), H(6), H(7)}, kSetRun);
    opened(2);
    giveHand(2, {H(8), H(9), H(4), D(2), C(6), S(10), D(12), C(13)});
    setDeck(20, {D(5)});
    play(2);
    EXPECT_EQ(GameCore::middleCardSetList[0].cardNumbers, (CardList{H(4), H(5), H(6), H(7)}));
    EXPECT_TRUE(GameAI::isTileOnBot(H(8), 2));
    EXPECT_FALSE(GameAI::isTileOnBot(H(4), 2));
}

TEST_F(BotTurn, MidHandAdditionKeepsThreeCardsSoTwoRemainAfterTheDiscard) {
    // Five loose cards that each fit a table run (no two of them make a pair, a group
    // or a two-card run), with or without one more card that fits nowhere.
    const CardList fitting = {H(4), S(12), D(9), C(6), H(10)};
    struct Row {
        const char* what;
        int drawn;
        bool extraCard;
        int added;
    };
    const std::vector<Row> rows = {
        {"five fitting, a drawn card that fits nowhere", D(2), false, 3},
        {"five fitting and two that fit nowhere", D(2), true, 4},
        {"five fitting and a sixth drawn", C(2), false, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        resetState();
        putOnTable({H(5), H(6), H(7)}, kSetRun);
        putOnTable({S(9), S(10), S(11)}, kSetRun);
        putOnTable({D(10), D(11), D(12)}, kSetRun);
        putOnTable({C(3), C(4), C(5)}, kSetRun);
        opened(1);
        CardList hand = fitting;
        if (row.extraCard) hand.push_back(S(3));
        giveHand(1, hand);
        setDeck(20, {row.drawn});
        play(1);
        EXPECT_EQ(GameAI::lastTurn.cardsAdded, row.added);
        EXPECT_EQ(held(1), 2);
        EXPECT_FALSE(GameAI::lastTurn.finished);
        ASSERT_EQ(view.throws.size(), 1u);
        EXPECT_TRUE(view.throws[0].nextMove);
    }
}

TEST_F(BotTurn, JokerComesBackWhenAnAddedCardTakesItsPlace) {
    // 8♠ takes the joker's place; the joker comes back into the hand and, near the end
    // of the bot's cards, goes straight onto the top of the same run.
    putOnTable({S(7), J, S(9)}, kSetRun);
    opened(3);
    giveHand(3, {D(2), S(8)});
    setDeck(20, {C(12)});
    play(3);
    EXPECT_EQ(GameCore::middleCardSetList[0].cardNumbers, (CardList{S(7), S(8), S(9), J}));
    EXPECT_EQ(GameAI::lastTurn.cardsAdded, 2);
    EXPECT_EQ(GameCore::droppedCards, (CardList{C(12)}));
    EXPECT_EQ(GameLogic::toCardList(3),
              (CardList{D(2), -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
}

TEST_F(BotTurn, JokerTakenIntoAFullHandIsKeptOnceTheAddedCardLeaves) {
    // An opened bot with 14 cards draws to 15, so no slot is free when its loose 8♠
    // takes the table joker; the joker must still end up in its hand.
    putOnTable({S(7), J, S(9)}, kSetRun);
    opened(1);
    giveHand(1, {S(8), D(2), D(5), D(9), D(13), C(3), C(7), C(11), H(4), H(10), H(14), S(2),
                 S(5), C(14)});
    setDeck(20, {D(7)});
    play(1);
    EXPECT_EQ(GameCore::middleCardSetList[0].cardNumbers, (CardList{S(7), S(8), S(9)}));
    EXPECT_TRUE(GameAI::isTileOnBot(J, 1));
    EXPECT_EQ(GameAI::countTheCards(1), 14);
    EXPECT_EQ(GamePlayHelper::jokersOwed[1], 0);
}

TEST_F(BotTurn, DiscardStagesKeepCardsThatFitTheTableUntilEveryCardFits) {
    // Not opened: nothing is added. The only loose card (8♥) fits the table run, so the
    // discard comes from the colour pair 9♦ 9♣.
    putOnTable({H(5), H(6), H(7)}, kSetRun);
    giveHand(1,
             {D(2), D(3), D(4), C(2), C(3), C(4), S(2), S(3), S(4), D(9), C(9), S(6), S(7), H(8)});
    setDeck(20, {D(5)});
    play(1);
    EXPECT_EQ(GameAI::TILE_WILL_THROW, D(9));
    EXPECT_EQ(penalty(1), 0);
    EXPECT_EQ(GameCore::droppedCards, (CardList{D(9)}));

    // Every card fits: the bot throws one anyway and pays 51.
    GameCore::middleCardSetList.clear();
    GameCore::droppedCards.clear();
    for (int suit = 0; suit < kSuitCount; ++suit) {
        putOnTable({suit * 13 + 3, suit * 13 + 4, suit * 13 + 5, suit * 13 + 6, suit * 13 + 7},
                   kSetRun);
    }
    giveHand(2,
             {D(4), D(4), C(4), C(4), H(4), H(4), S(4), S(4), D(10), D(10), C(10), C(10), H(10)});
    setDeck(40, {H(10)});  // held: the 62 points of groups may not open
    play(2);
    EXPECT_FALSE(GameCore::playerData_didOpenned[2]);
    EXPECT_EQ(GameAI::TILE_WILL_THROW, D(4));
    EXPECT_EQ(penalty(2), 51);
}

TEST_F(BotTurn, PenaltyWithTheLastTwoCardsOnlyForTheJoker) {
    // Opened, two jokers, nothing on the table a joker can join (a pair only).
    putOnTable({C(9), C(9)}, kSetPair);
    opened(1);
    giveHand(1, {J});
    setDeck(20, {J});
    play(1);
    EXPECT_EQ(GameAI::TILE_WILL_THROW, J);
    EXPECT_EQ(held(1), 1);
    EXPECT_EQ(penalty(1), 51);

    // Two plain cards that both fit (a bot that has not opened adds nothing): the one
    // thrown is asked after it left the hand, when a single card can fit nowhere.
    resetState();
    putOnTable({H(5), H(6), H(7)}, kSetRun);
    giveHand(1, {H(8)});
    setDeck(20, {H(4)});
    play(1);
    EXPECT_EQ(GameAI::TILE_WILL_THROW, H(4));
    EXPECT_EQ(held(1), 1);
    EXPECT_EQ(penalty(1), 0);
}

TEST_F(BotTurn, EmptyDeckAtTheDrawEndsTheHandWithoutAFinisher) {
    giveHand(1, kRichHand);
    setDeck(0, {});
    play(1);
    EXPECT_TRUE(GameAI::lastTurn.deckEmpty);
    EXPECT_TRUE(GameCore::handEnd.ended);
    EXPECT_EQ(GameCore::handEnd.finisher, -1);
    ASSERT_EQ(view.finishes.size(), 1u);
    EXPECT_EQ(view.finishes[0].player, -1);
    EXPECT_EQ(view.finishes[0].card, -1);
    EXPECT_TRUE(view.throws.empty());
    EXPECT_EQ(held(1), 14);
}

TEST_F(BotTurn, SameStateSameMoves) {
    auto runOnce = [&]() {
        resetState();
        putOnTable({H(5), H(6), H(7)}, kSetRun);
        giveHand(3, kRichHand);
        setDeck(30, {H(8), C(2)});
        play(3);
        auto result = std::make_pair(GameCore::middleCardSetList.size(), GameAI::TILE_WILL_THROW);
        return result;
    };
    EXPECT_EQ(runOnce(), runOnce());
}

TEST_F(BotTurn, ArrangementRowsBreakBeforeSevenCards) {
    // Runs of five and four: the five fill the upper row, the four start the middle.
    // Loose cards follow by rank; a row takes no seventh card from a new meld.
    GameAI::BotAI({H(2), H(3), H(4), H(5), H(6), S(9), S(10), S(11), S(12), D(13), C(7), D(2)},
                  kHumanPlayer, -1);
    EXPECT_EQ(GameAI::_upperRow, (CardList{H(2), H(3), H(4), H(5), H(6)}));
    EXPECT_EQ(GameAI::_middleRow, (CardList{S(9), S(10), S(11), S(12), D(2), C(7)}));
    EXPECT_EQ(GameAI::_bottomRow, (CardList{D(13)}));
    EXPECT_TRUE(GameCore::middleCardSetList.empty());
    EXPECT_TRUE(GameCore::droppedCards.empty());

    // The pass that places the groups of two still makes the break test for the four
    // nines placed before it: 4 + 4 moves on to the bottom row, although the two queens
    // alone (4 + 2) would have stayed in the middle one.
    GameAI::BotAI({H(2), H(3), H(4), H(5), H(6), D(9), C(9), H(9), S(9), D(12), C(12)},
                  kHumanPlayer, -1);
    EXPECT_EQ(GameAI::_upperRow, (CardList{H(2), H(3), H(4), H(5), H(6)}));
    EXPECT_EQ(GameAI::_middleRow, (CardList{D(9), C(9), H(9), S(9)}));
    EXPECT_EQ(GameAI::_bottomRow, (CardList{D(12), C(12)}));
}

TEST_F(BotTurn, ArrangementPutsEveryCardOfTheHandInARow) {
    uint32_t state = 12345;
    auto next = [&]() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int round = 0; round < 300; ++round) {
        CardList hand;
        const int n = 10 + static_cast<int>(next() % 6);
        std::array<int, kCardCodeCount> copies{};
        while (static_cast<int>(hand.size()) < n) {
            const int code = static_cast<int>(next() % kCardCodeCount);
            if (copies[code] < 2) {
                ++copies[code];
                hand.push_back(code);
            }
        }
        GameAI::BotAI(hand, kHumanPlayer, -1);
        CardList rows = GameAI::_upperRow;
        rows.insert(rows.end(), GameAI::_middleRow.begin(), GameAI::_middleRow.end());
        rows.insert(rows.end(), GameAI::_bottomRow.begin(), GameAI::_bottomRow.end());
        std::sort(rows.begin(), rows.end());
        std::sort(hand.begin(), hand.end());
        ASSERT_EQ(rows, hand) << "round " << round;
        EXPECT_LE(GameAI::_upperRow.size(), 8u);
        EXPECT_LE(GameAI::_middleRow.size(), 8u);
    }
}

}  // namespace
}  // namespace lumora::testing
