// Whole computer-player turns on built positions: the bot decides from its seat's
// view, the table applies its moves. Also the rack arrangement of the align button.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "RulesTestSupport.h"
#include "rules/TableBuilder.h"
#include "rules/bots/BotPlayer.h"

namespace lumora::testing {
namespace {

// 81 points of runs (hearts 10..A, spades 10..Q) and six loose cards.
const std::initializer_list<int> kRichHand = {H(10), H(11), H(12), H(13), H(14), S(10), S(11),
                                              S(12), D(2),  C(4),  D(6),  C(8),  S(5),  D(12)};

// The next cards drawn from the closed deck are these, in order: each is swapped in
// from wherever the builder dealt it (never the hand on turn), so every card stays
// in exactly one place.
void nextDraws(Table& t, std::initializer_list<int> codes) {
    int at = t.card_index + 1;
    for (int code : codes) {
        std::int8_t* place = nullptr;
        for (int i = at; i < kDeckSize && !place; ++i) {
            if (t.CardsInMainDeck[i] == code) place = &t.CardsInMainDeck[i];
        }
        for (auto& c : t.droppedCards) {
            if (c == code && !place) place = &c;
        }
        for (int p = 0; p < kPlayerCount && !place; ++p) {
            if (p == t.in_game_player_turn) continue;  // its hand is the test's
            for (auto& c : t.playerCards[p]) {
                if (c == code && !place) place = &c;
            }
        }
        ASSERT_NE(place, nullptr) << "no free copy of " << code;
        const bool inDeck =
            place >= &t.CardsInMainDeck[0] && place < &t.CardsInMainDeck[0] + kDeckSize;
        if (!inDeck) {
            // The deck order lists the cards dealt and drawn too: swap them there as well.
            for (int k = 1; k <= t.card_index; ++k) {
                if (t.CardsInMainDeck[k] == code) {
                    t.CardsInMainDeck[k] = t.CardsInMainDeck[at];
                    break;
                }
            }
        }
        std::swap(*place, t.CardsInMainDeck[at]);
        ++at;
    }
}

// What one turn did, read from its events.
struct Turn {
    bool drew = false;
    int cardsAdded = 0;  // jokers taken back not counted
    int discarded = kEmpty;
    bool penalised = false;
    bool finished = false;
    bool handOver = false;
    std::vector<std::string> refusals;
};

Turn play(Table& t) {
    const int seat = t.in_game_player_turn;
    BotPlayer bot;
    Turn turn;
    for (int step = 0; step < 30; ++step) {
        Events events;
        const Move move = bot.next(SeatView::of(t, seat));
        const MoveResult r = t.apply(move, &events);
        if (!r.ok) {
            turn.refusals.push_back(r.refusal);
            break;
        }
        for (const Event& e : events) {
            turn.drew |= e.type == EventType::Drawn;
            turn.cardsAdded += e.type == EventType::CardAdded;
            if (e.type == EventType::Discarded) turn.discarded = e.card;
            turn.penalised |= e.type == EventType::Penalty;
            if (e.type == EventType::HandOver) {
                turn.handOver = true;
                turn.finished = e.seat >= 0;
            }
        }
        if (move.type == MoveType::Discard || t.phase == Phase::HandOver) break;
    }
    EXPECT_TRUE(turn.refusals.empty()) << turn.refusals.front();
    return turn;
}

int penalty(const Table& t, int seat) {
    return t.playerPointDatas_positive[1][seat];
}

size_t meldsOf(const Table& t, int setType) {
    return static_cast<size_t>(
        std::count_if(t.middleCardSetList.begin(), t.middleCardSetList.end(),
                      [setType](const TableMeld& m) { return m.setType == setType; }));
}

TEST(BotTurn, OpeningIsHeldWhileTheDeckHoldsThirtySixCards) {
    for (int deckLeft : {48, 36, 35}) {
        SCOPED_TRACE(deckLeft);
        const bool opens = deckLeft < 36;
        Table t =
            TableBuilder().hand(1, kRichHand).turn(1, Phase::MayDraw).deckLeft(deckLeft).build();
        nextDraws(t, {C(14)});
        const Turn turn = play(t);
        EXPECT_TRUE(turn.drew);
        EXPECT_EQ(t.playerData_didOpenned[1], opens);
        EXPECT_EQ(t.middleCardSetList.size(), opens ? 2u : 0u);
        EXPECT_EQ(t.minTotalOpen, 51);
        EXPECT_EQ(t.minTotalOpenPair, 5);
        EXPECT_EQ(t.countTheCards(1), opens ? 14 - 8 : 14);
        EXPECT_EQ(t.in_game_player_turn, 2);  // the hand goes on
        EXPECT_EQ(t.check(), "");
    }
}

TEST(BotTurn, StarterWithFifteenCardsDoesNotDraw) {
    std::initializer_list<int> hand = {H(10), H(11), H(12), H(13), H(14), S(10), S(11), S(12),
                                       D(2),  C(4),  D(6),  C(8),  S(5),  D(12), C(14)};
    Table t =
        TableBuilder().hand(2, hand).turn(2, Phase::MayDiscard).starter(2).deckLeft(48).build();
    const Turn turn = play(t);
    EXPECT_FALSE(turn.drew);
    EXPECT_EQ(t.getNumOfCardsInMainDeck(), 48);
    EXPECT_EQ(t.countTheCards(2), 14);
    EXPECT_FALSE(t.playerData_didOpenned[2]);
}

TEST(BotTurn, LayingMustLeaveTwoCardsCountedBeforeTheDraw) {
    // Runs cover 13 of 14 cards; the draw either extends a run (14 of 15) or not.
    for (int drawn : {H(9), C(7)}) {
        SCOPED_TRACE(drawn);
        const bool opens = drawn == C(7);
        Table t = TableBuilder()
                      .hand(3, {H(2), H(3), H(4), H(5), H(6), H(7), H(8), S(9), S(10), S(11), S(12),
                                S(13), S(14), D(5)})
                      .turn(3, Phase::MayDraw)
                      .deckLeft(20)
                      .build();
        nextDraws(t, {drawn});
        play(t);
        EXPECT_EQ(t.playerData_didOpenned[3], opens);
        EXPECT_EQ(t.countTheCards(3), opens ? 1 : 14);
    }
}

TEST(BotTurn, PairsMustLeaveTwoCardsCountedBeforeTheDraw) {
    // Seven pairs are all 14 cards of the hand: laying them would leave only the drawn
    // card, so the bot lays none. Six pairs and two loose cards are laid.
    struct Row {
        const char* what;
        std::initializer_list<int> hand;
        bool opens;
        int heldAfter;
    };
    const Row rows[] = {
        {"seven pairs in fourteen cards",
         {D(2), D(2), C(5), C(5), H(8), H(8), S(11), S(11), D(14), D(14), C(9), C(9), H(12), H(12)},
         false,
         14},
        {"six pairs and two loose cards",
         {D(2), D(2), C(5), C(5), H(8), H(8), S(11), S(11), D(14), D(14), C(9), C(9), S(4), C(13)},
         true,
         2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Table t = TableBuilder().hand(2, row.hand).turn(2, Phase::MayDraw).deckLeft(30).build();
        nextDraws(t, {S(7)});
        const Turn turn = play(t);
        EXPECT_EQ(t.playerData_didOpenned[2], row.opens);
        EXPECT_EQ(t.playerData_isPair[2], row.opens);
        EXPECT_EQ(t.middleCardSetList.size(), row.opens ? 6u : 0u);
        EXPECT_EQ(t.countTheCards(2), row.heldAfter);
        EXPECT_FALSE(turn.finished);
    }
}

TEST(BotTurn, DoublingRaisesTheMinimumsForLaterOpeners) {
    // Runs 10..A of hearts (51) and the four fours (16): 67 points. Then six pairs and
    // nothing else worth opening with.
    Table t = TableBuilder()
                  .hand(1, {H(10), H(11), H(12), H(13), H(14), D(4), C(4), H(4), S(4), D(7), C(9),
                            S(2), D(12), C(13)})
                  .hand(2, {D(2), D(2), C(3), C(3), C(5), C(5), H(8), H(8), S(11), S(11), D(13),
                            D(13), H(2), S(7)})
                  .turn(1, Phase::MayDraw)
                  .deckLeft(20)
                  .match(3, 1, 51, true)
                  .build();
    nextDraws(t, {S(8), C(10)});
    play(t);
    EXPECT_TRUE(t.playerData_didOpenned[1]);
    EXPECT_EQ(t.minTotalOpen, 68);
    EXPECT_FALSE(t.IS_OPENNED_AND_FINISHED);  // cleared by its discard

    ASSERT_EQ(t.in_game_player_turn, 2);
    play(t);
    EXPECT_TRUE(t.playerData_isPair[2]);
    EXPECT_TRUE(t.isPairOpenned);
    EXPECT_EQ(t.minTotalOpenPair, 7);
    EXPECT_EQ(t.middleCardSetList.size(), 2u + 6u);
    EXPECT_EQ(t.minTotalOpen, 68);
}

TEST(BotTurn, PlainModeLeavesTheMinimumsAlone) {
    Table t = TableBuilder()
                  .hand(1, {H(10), H(11), H(12), H(13), H(14), D(4), C(4), H(4), S(4), D(7), C(9),
                            S(2), D(12), C(13)})
                  .turn(1, Phase::MayDraw)
                  .deckLeft(20)
                  .build();
    nextDraws(t, {S(8)});
    play(t);
    EXPECT_TRUE(t.playerData_didOpenned[1]);
    EXPECT_EQ(t.minTotalOpen, 51);
}

TEST(BotTurn, PairsOpenersLayOnlyPairsAndSeriesOpenersPairsOnlyAfterAPairsOpening) {
    // A run of three, a pair and loose cards.
    struct Row {
        bool openedWithPairs;
        bool pairsOpenedByAnother;
        size_t runsLaid, pairsLaid;
    };
    const Row rows[] = {{true, false, 0, 1}, {false, false, 1, 0}, {false, true, 1, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.openedWithPairs) +
                     std::to_string(row.pairsOpenedByAnother));
        TableBuilder b;
        b.hand(1, {H(5), H(6), H(7), C(9), C(9), D(2), S(4), D(11), S(13)})
            .opened(1, row.openedWithPairs)
            .turn(1, Phase::MayDraw)
            .deckLeft(20);
        if (row.pairsOpenedByAnother) b.opened(2, true);
        Table t = b.build();
        nextDraws(t, {D(8)});
        play(t);
        EXPECT_EQ(meldsOf(t, kSetRun), row.runsLaid);
        EXPECT_EQ(meldsOf(t, kSetPair), row.pairsLaid);
    }
}

TEST(BotTurn, SeriesThatCoverTooManyCardsBlockThePairsToo) {
    // Doubled runs (six pairs) and 10-J of clubs; the drawn queen makes runs of all 15
    // cards, 87 points. They cannot be laid (15 is not below 14), and while they reach
    // the minimum the pairs are not even looked at; under a minimum of 101 they are.
    for (int minimum : {51, 101}) {
        SCOPED_TRACE(minimum);
        const bool pairs = minimum == 101;
        Table t = TableBuilder()
                      .hand(1, {H(2), H(2), H(3), H(3), H(4), H(4), S(5), S(5), S(6), S(6), S(7),
                                S(7), C(10), C(11)})
                      .turn(1, Phase::MayDraw)
                      .deckLeft(20)
                      .match(3, 1, minimum)
                      .build();
        nextDraws(t, {C(12)});
        play(t);
        EXPECT_EQ(t.playerData_didOpenned[1], pairs);
        EXPECT_EQ(t.playerData_isPair[1], pairs);
        EXPECT_EQ(t.middleCardSetList.size(), pairs ? 6u : 0u);
    }
}

TEST(BotTurn, FullAdditionNearTheEndKeepsOneCardToDiscard) {
    struct Row {
        const char* what;
        std::initializer_list<int> hand;
        int drawn;
        bool finishes;
    };
    const Row rows[] = {
        {"three cards, one fits", {S(2), D(9)}, H(8), false},
        {"two cards that both fit", {H(8)}, H(4), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Table t = TableBuilder()
                      .meld(1, kSetRun, {H(5), H(6), H(7)})
                      .hand(1, row.hand)
                      .turn(1, Phase::MayDraw)
                      .deckLeft(20)
                      .build();
        nextDraws(t, {row.drawn});
        const Turn turn = play(t);
        EXPECT_EQ(turn.cardsAdded, 1);
        EXPECT_EQ(t.middleCardSetList[0].cardNumbers.size(), 4u);
        EXPECT_EQ(turn.finished, row.finishes);
        EXPECT_FALSE(turn.penalised);
        EXPECT_EQ(t.countTheCards(1), row.finishes ? 0 : 1);
        if (row.finishes) {
            EXPECT_EQ(t.handEnd, (HandEndRecord{true, 1, H(4)}));
            EXPECT_EQ(t.phase, Phase::HandOver);
        } else {
            EXPECT_EQ(t.in_game_player_turn, 2);
        }
    }
}

TEST(BotTurn, MidHandAdditionTakesOnlyLooseCards) {
    // 8♥ would fit but belongs to the two-card run 8♥ 9♥; 4♥ is loose and fits.
    Table t = TableBuilder()
                  .meld(2, kSetRun, {H(5), H(6), H(7)})
                  .hand(2, {H(8), H(9), H(4), D(2), C(6), S(10), D(12), C(13)})
                  .turn(2, Phase::MayDraw)
                  .deckLeft(20)
                  .build();
    nextDraws(t, {D(5)});
    play(t);
    EXPECT_EQ(cardsOf(t.middleCardSetList[0]), (CardList{H(4), H(5), H(6), H(7)}));
    EXPECT_TRUE(t.isTileOnBot(H(8), 2));
    EXPECT_FALSE(t.isTileOnBot(H(4), 2));
}

TEST(BotTurn, MidHandAdditionKeepsThreeCardsSoTwoRemainAfterTheDiscard) {
    // Five loose cards that each fit a table run (no two of them make a pair, a group
    // or a two-card run), with or without one more card that fits nowhere.
    struct Row {
        const char* what;
        int drawn;
        bool extraCard;
        int added;
    };
    const Row rows[] = {
        {"five fitting, a drawn card that fits nowhere", D(2), false, 3},
        {"five fitting and two that fit nowhere", D(2), true, 4},
        {"five fitting and a sixth drawn", C(2), false, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TableBuilder b;
        b.meld(1, kSetRun, {H(5), H(6), H(7)})
            .meld(1, kSetRun, {S(9), S(10), S(11)})
            .meld(1, kSetRun, {D(10), D(11), D(12)})
            .meld(1, kSetRun, {C(3), C(4), C(5)})
            .turn(1, Phase::MayDraw)
            .deckLeft(20);
        if (row.extraCard) {
            b.hand(1, {H(4), S(12), D(9), C(6), H(10), S(3)});
        } else {
            b.hand(1, {H(4), S(12), D(9), C(6), H(10)});
        }
        Table t = b.build();
        nextDraws(t, {row.drawn});
        const Turn turn = play(t);
        EXPECT_EQ(turn.cardsAdded, row.added);
        EXPECT_EQ(t.countTheCards(1), 2);
        EXPECT_FALSE(turn.finished);
        EXPECT_EQ(t.in_game_player_turn, 2);
    }
}

TEST(BotTurn, JokerComesBackWhenAnAddedCardTakesItsPlace) {
    // 8♠ takes the joker's place; the joker comes back into the hand and, near the end
    // of the bot's cards, goes straight onto the top of the same run.
    Table t = TableBuilder()
                  .meld(3, kSetRun, {S(7), J, S(9)})
                  .hand(3, {D(2), S(8)})
                  .turn(3, Phase::MayDraw)
                  .deckLeft(20)
                  .build();
    nextDraws(t, {C(12)});
    const Turn turn = play(t);
    EXPECT_EQ(cardsOf(t.middleCardSetList[0]), (CardList{S(7), S(8), S(9), J}));
    EXPECT_EQ(turn.cardsAdded, 2);
    EXPECT_EQ(turn.discarded, C(12));
    EXPECT_EQ(t.topDiscard(), C(12));
    EXPECT_EQ(held(t, 3), (std::vector<int>{D(2)}));
    EXPECT_EQ(t.playerCards[3][0], D(2));
}

TEST(BotTurn, JokerTakenIntoAFullHandIsKeptOnceTheAddedCardLeaves) {
    // An opened bot with 14 cards draws to 15, so no slot is free when its loose 8♠
    // takes the table joker; the joker must still end up in its hand.
    Table t = TableBuilder()
                  .meld(1, kSetRun, {S(7), J, S(9)})
                  .hand(1, {S(8), D(2), D(5), D(9), D(13), C(3), C(7), C(11), H(4), H(10), H(14),
                            S(2), S(5), C(14)})
                  .turn(1, Phase::MayDraw)
                  .deckLeft(20)
                  .build();
    nextDraws(t, {D(7)});
    play(t);
    EXPECT_EQ(cardsOf(t.middleCardSetList[0]), (CardList{S(7), S(8), S(9)}));
    EXPECT_TRUE(t.isTileOnBot(J, 1));
    EXPECT_EQ(t.countTheCards(1), 14);
    EXPECT_EQ(t.jokersOwed[1], 0);
}

TEST(BotTurn, DiscardStagesKeepCardsThatFitTheTableUntilEveryCardFits) {
    // Not opened: nothing is added. The only loose card (8♥) fits the table run, so the
    // discard comes from the colour pair 9♦ 9♣.
    Table t = TableBuilder()
                  .meld(0, kSetRun, {H(5), H(6), H(7)})
                  .hand(1, {D(2), D(3), D(4), C(2), C(3), C(4), S(2), S(3), S(4), D(9), C(9), S(6),
                            S(7), H(8)})
                  .turn(1, Phase::MayDraw)
                  .deckLeft(20)
                  .build();
    nextDraws(t, {D(5)});
    Turn turn = play(t);
    EXPECT_EQ(turn.discarded, D(9));
    EXPECT_EQ(penalty(t, 1), 0);
    EXPECT_EQ(t.topDiscard(), D(9));

    // Every card fits: the bot throws one anyway and pays 51.
    TableBuilder b;
    for (int suit = 0; suit < kSuitCount; ++suit) {
        b.meld(0, kSetRun,
               {suit * 13 + 3, suit * 13 + 4, suit * 13 + 5, suit * 13 + 6, suit * 13 + 7});
    }
    Table u = b.hand(2, {D(4), D(4), C(4), C(4), H(4), H(4), S(4), S(4), D(10), D(10), C(10), C(10),
                         H(10)})
                  .turn(2, Phase::MayDraw)
                  .deckLeft(40)  // held: the 62 points of groups may not open
                  .build();
    nextDraws(u, {H(10)});
    turn = play(u);
    EXPECT_FALSE(u.playerData_didOpenned[2]);
    EXPECT_EQ(turn.discarded, D(4));
    EXPECT_EQ(penalty(u, 2), 51);
}

TEST(BotTurn, PenaltyWithTheLastTwoCardsOnlyForTheJoker) {
    // Opened, two jokers, nothing on the table a joker can join (a pair only).
    Table t = TableBuilder()
                  .opened(1)
                  .meld(1, kSetPair, {C(9), C(9)})
                  .hand(1, {J})
                  .turn(1, Phase::MayDraw)
                  .deckLeft(20)
                  .build();
    nextDraws(t, {J});
    Turn turn = play(t);
    EXPECT_EQ(turn.discarded, J);
    EXPECT_EQ(t.countTheCards(1), 1);
    EXPECT_EQ(penalty(t, 1), 51);

    // Two plain cards that both fit (a bot that has not opened adds nothing): the one
    // thrown is asked after it left the hand, when a single card can fit nowhere.
    Table u = TableBuilder()
                  .meld(0, kSetRun, {H(5), H(6), H(7)})
                  .hand(1, {H(8)})
                  .turn(1, Phase::MayDraw)
                  .deckLeft(20)
                  .build();
    nextDraws(u, {H(4)});
    turn = play(u);
    EXPECT_EQ(turn.discarded, H(4));
    EXPECT_EQ(u.countTheCards(1), 1);
    EXPECT_EQ(penalty(u, 1), 0);
}

TEST(BotTurn, EmptyDeckAtTheDrawEndsTheHandWithoutAFinisher) {
    Table t = TableBuilder().hand(1, kRichHand).turn(1, Phase::MayDraw).deckLeft(0).build();
    const Turn turn = play(t);
    EXPECT_TRUE(turn.handOver);
    EXPECT_FALSE(turn.finished);
    EXPECT_EQ(t.handEnd, (HandEndRecord{true, -1, -1}));
    EXPECT_EQ(turn.discarded, kEmpty);
    EXPECT_EQ(t.countTheCards(1), 14);
}

TEST(BotTurn, SameTableSameMoves) {
    const Table start = TableBuilder()
                            .meld(0, kSetRun, {H(5), H(6), H(7)})
                            .hand(3, kRichHand)
                            .turn(3, Phase::MayDraw)
                            .deckLeft(30)
                            .build();
    Table a = start;
    Table b = start;
    play(a);
    play(b);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == start);
}

std::vector<int> row(const FixedList<std::int8_t, kHandSlots>& r) {
    return std::vector<int>(r.begin(), r.end());
}

TEST(RackArrangement, RowsBreakBeforeSevenCards) {
    // Runs of five and four: the five fill the upper row, the four start the middle.
    // Loose cards follow by rank; a row takes no seventh card from a new meld.
    const std::vector<int> first = {H(2),  H(3),  H(4),  H(5),  H(6), S(9),
                                    S(10), S(11), S(12), D(13), C(7), D(2)};
    RackRows rows = arrangeRack(std::span<const int>(first));
    EXPECT_EQ(row(rows.upper), (std::vector<int>{H(2), H(3), H(4), H(5), H(6)}));
    EXPECT_EQ(row(rows.middle), (std::vector<int>{S(9), S(10), S(11), S(12), D(2), C(7)}));
    EXPECT_EQ(row(rows.bottom), (std::vector<int>{D(13)}));

    // The pass that places the groups of two still makes the break test for the four
    // nines placed before it: 4 + 4 moves on to the bottom row, although the two queens
    // alone (4 + 2) would have stayed in the middle one.
    const std::vector<int> second = {H(2), H(3), H(4), H(5),  H(6), D(9),
                                     C(9), H(9), S(9), D(12), C(12)};
    rows = arrangeRack(std::span<const int>(second));
    EXPECT_EQ(row(rows.upper), (std::vector<int>{H(2), H(3), H(4), H(5), H(6)}));
    EXPECT_EQ(row(rows.middle), (std::vector<int>{D(9), C(9), H(9), S(9)}));
    EXPECT_EQ(row(rows.bottom), (std::vector<int>{D(12), C(12)}));

    // Empty slots are skipped.
    const std::vector<int> gaps = {kEmpty, H(2), kEmpty, H(3), H(4)};
    rows = arrangeRack(std::span<const int>(gaps));
    EXPECT_EQ(row(rows.upper), (std::vector<int>{H(2), H(3), H(4)}));
}

TEST(RackArrangement, EveryCardOfTheHandIsInARow) {
    uint32_t state = 12345;
    auto next = [&]() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int round = 0; round < 300; ++round) {
        std::vector<int> hand;
        const int n = 10 + static_cast<int>(next() % 6);
        std::array<int, kCardCodeCount> copies{};
        while (static_cast<int>(hand.size()) < n) {
            const int code = static_cast<int>(next() % kCardCodeCount);
            if (copies[code] < 2) {
                ++copies[code];
                hand.push_back(code);
            }
        }
        const RackRows rows = arrangeRack(std::span<const int>(hand));
        std::vector<int> all = row(rows.upper);
        for (int c : rows.middle) all.push_back(c);
        for (int c : rows.bottom) all.push_back(c);
        std::sort(all.begin(), all.end());
        std::sort(hand.begin(), hand.end());
        ASSERT_EQ(all, hand) << "round " << round;
        EXPECT_LE(rows.upper.size(), 8u);
        EXPECT_LE(rows.middle.size(), 8u);
    }
}

}  // namespace
}  // namespace lumora::testing
