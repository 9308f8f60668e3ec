// The table's moves: what each accepts and refuses, what it changes and reports, the
// turn passing, the hand end and its scores, and where a joker taken back lands.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "RulesTestSupport.h"
#include "rules/Table.h"

namespace lumora::testing {
namespace {

// A hand in progress: hand 1 of 3, the deck half drawn, every hand empty; the seat on
// turn in the given phase.
Table midHand(int seat, Phase phase) {
    // The cards given to hands later are not taken out of the deck, so tables built here don't add
    // up to one full pack. The tests look at moves and scores and don't call check().
    Table t;
    // Also picks the row of the point tables that the score checks read, which is why they index
    // with 1.
    t.numOfPlayedGame = 1;
    t.finishNum = 3;
    // Two neighbouring slots share a code, so the card a draw will bring is known: slots 60 and 61
    // both hold 30, the six of hearts.
    for (int i = 0; i < kDeckSize; ++i) t.CardsInMainDeck[i] = static_cast<std::int8_t>(i / 2);
    // The index points at the last card already drawn. The next draw moves it to 61 and takes the
    // card there.
    t.card_index = 60;
    for (auto& hand : t.playerCards) hand.fill(kEmpty);
    t.player_turn = seat;
    t.in_game_player_turn = seat;
    t.phase = phase;
    return t;
}

// Writes from slot 0 and leaves the slots beyond the list as they were, so a hand that already
// holds cards must be cleared first. The list must fit the hand's slots.
void give(Table& t, int seat, const std::vector<int>& cards) {
    int slot = 0;
    for (int code : cards) t.playerCards[seat][slot++] = static_cast<std::int8_t>(code);
}

// The same move type serves a player's first opening and every later lay-down; which of the two it
// is depends on whether the seat has already opened.
Move opening(int seat, bool pairs, std::initializer_list<TableMeld> melds) {
    Move m = makeMove(MoveType::Open, seat);
    m.pairs = pairs;
    for (const TableMeld& x : melds) m.melds.push_back(x);
    return m;
}

std::vector<EventType> types(const Events& events) {
    std::vector<EventType> out;
    for (const Event& e : events) out.push_back(e.type);
    return out;
}

// Each case starts from one common table and changes only what its refusal needs. An empty message
// means the move is refused without any text for the player.
TEST(TableMoves, RefusalsCarryTheRacksMessageAndChangeNothing) {
    struct Case {
        const char* what;
        std::function<void(Table&)> setup;
        Move move;
        std::string message;
    };
    // Worth 5 + 6 + 7 = 18, which is below the opening minimum and so can't open a hand by itself.
    const TableMeld run = tableMeld(kSetRun, {H(5), H(6), H(7)});
    const auto nothing = [](Table&) {};
    const auto opened = [](Table& t) { t.playerData_didOpenned[0] = true; };
    const std::vector<Case> cases = {
        {"draw off turn", nothing, makeMove(MoveType::DrawFromDeck, 1), "Sıra sizde değil!"},
        {"draw twice", nothing, makeMove(MoveType::DrawFromDeck, 0), "Kart atmalısınız!"},
        {"open off turn", nothing, opening(2, false, {run}), "Sizin sıranız degil!"},
        {"open before drawing", [](Table& t) { t.phase = Phase::MayDraw; },
         opening(0, false, {run}), "Kart çekmeden açamazsınız!"},
        {"discard before drawing", [](Table& t) { t.phase = Phase::MayDraw; },
         makeMove(MoveType::Discard, 0, S(9)), "Kart çekmeden açamazsınız!"},
        {"discard a card not held", nothing, makeMove(MoveType::Discard, 0, D(2)), ""},
        {"series under the minimum", nothing, opening(0, false, {run}), "Serilerin toplamı en az"},
        {"pairs under the minimum", nothing, opening(0, true, {tableMeld(kSetPair, {S(9), S(9)})}),
         "Elinizde en az"},
        {"series in pairs mode", [](Table& t) { t.isClickedCiftButton = true; },
         opening(0, false, {run}), "Sadece çift kartlar ile elinizi açabilirsiniz."},
        {"every card laid",
         [](Table& t) {
             // Lowering the bar to 10 lets the 18 points pass, and a hand of exactly these three
             // cards leaves nothing to discard. Without both changes a different refusal would
             // come first.
             t.minTotalOpen = 10;
             t.playerCards[0].fill(kEmpty);
             give(t, 0, {H(5), H(6), H(7)});
         },
         opening(0, false, {run}), "Açmak için atılacak kart gerekli!"},
        {"an invalid meld", opened, opening(0, false, {tableMeld(kSetRun, {H(5), H(7), H(6)})}),
         ""},
        {"series after a pairs opening",
         [](Table& t) { t.playerData_didOpenned[0] = t.playerData_isPair[0] = true; },
         opening(0, false, {run}), ""},
        {"pairs after series while nobody opened pairs", opened,
         opening(0, true, {tableMeld(kSetPair, {S(9), S(9)})}), ""},
        {"add before opening", nothing, makeMove(MoveType::AddCard, 0, H(8)), ""},
        {"add the last card but one",
         [](Table& t) {
             // The eight of hearts does fit below the run on the table, so what refuses it is that
             // it is the only card in the hand.
             t.playerData_didOpenned[0] = true;
             t.playerCards[0].fill(kEmpty);
             give(t, 0, {H(8)});
         },
         makeMove(MoveType::AddCard, 0, H(8)), "İşleyemezsiniz! Kartı atıp bitirebilirsiniz!"},
        {"add a card that fits nowhere", opened, makeMove(MoveType::AddCard, 0, S(9)), ""},
        {"the human's joker with both ends free", opened, makeMove(MoveType::AddCard, 0, J), ""},
        {"discard a taken card before opening", [](Table& t) { t.takenDiscard = S(9); },
         makeMove(MoveType::Discard, 0, S(9)), "Seri veya çift açmadan kart çekemezsiniz!"},
        {"a bot returns a discard",
         [](Table& t) {
             // Seat 1 is put on turn so that the refusal isn't simply that of a move made out of
             // turn.
             t.in_game_player_turn = 1;
             t.takenDiscard = S(9);
         },
         makeMove(MoveType::ReturnDiscard, 1, S(9)), ""},
        {"pairs mode after opening", opened, makeMove(MoveType::SwitchToPairs, 0), ""},
        {"a move after the hand end", [](Table& t) { t.phase = Phase::HandOver; },
         makeMove(MoveType::Discard, 0, S(9)), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Table t = midHand(0, Phase::MayDiscard);
        give(t, 0,
             {H(8), S(9), S(9), S(9), H(5), H(6), H(7), J, D(3), D(4), D(5), C(11), C(12), C(13)});
        // The run from nine to jack of hearts is open at both ends. It takes the eight of hearts,
        // refuses the nine of spades and leaves the human's joker without a definite end.
        t.middleCardSetList.push_back(tableMeld(kSetRun, {H(9), H(10), H(11)}));
        // Runs after the common hand and meld are in place, so a case can clear or replace them.
        c.setup(t);
        // Taken before test as well as apply, so the comparison below catches a change made by
        // either.
        const Table before = t;
        EXPECT_EQ(t.test(c.move).refusal, c.message);
        Events events;
        const MoveResult r = t.apply(c.move, &events);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.refusal, c.message);
        EXPECT_TRUE(t == before);
        // A refused move must report nothing, or a listener would show something that never
        // happened on the table.
        EXPECT_TRUE(events.empty());
    }
}

// Follows one whole turn: the draw opens the way to the discard, and the discard hands the turn on
// and clears what belonged to the turn just ended.
TEST(TableMoves, ADrawAndADiscardPassTheTurn) {
    Table t = midHand(1, Phase::MayDraw);
    give(t, 1, {S(2), S(5), S(8), D(9)});
    t.playerCards[1][1] = kEmpty;  // the draw fills the first free slot
    // Set by hand so that its being false after the discard proves that passing the turn resets
    // it.
    t.IS_OPENNED_AND_FINISHED = true;
    Events events;
    ASSERT_TRUE(t.apply(makeMove(MoveType::DrawFromDeck, 1), &events).ok);
    // Read from the deck after the draw, by the index the draw must have reached, and then
    // compared with the slot that was freed.
    const int drawn = t.CardsInMainDeck[61];
    EXPECT_EQ(t.card_index, 61);
    EXPECT_EQ(t.playerCards[1][1], drawn);
    EXPECT_EQ(t.lastDrawn, drawn);
    EXPECT_EQ(t.phase, Phase::MayDiscard);
    ASSERT_TRUE(t.apply(makeMove(MoveType::Discard, 1, S(8)), &events).ok);
    EXPECT_EQ(types(events),
              (std::vector{EventType::Drawn, EventType::Discarded, EventType::TurnPassed}));
    // TurnPassed names the seat that is now on turn, not the one that discarded.
    EXPECT_EQ(events[2].seat, 2);
    EXPECT_EQ(t.topDiscard(), S(8));
    EXPECT_EQ(t.in_game_player_turn, 2);
    EXPECT_EQ(t.phase, Phase::MayDraw);
    EXPECT_FALSE(t.IS_OPENNED_AND_FINISHED);
    EXPECT_EQ(t.lastDrawn, kEmpty);

    // The next seat takes that discard instead of drawing.
    give(t, 2, {C(2)});
    ASSERT_TRUE(t.apply(makeMove(MoveType::TakeDiscard, 2)).ok);
    EXPECT_TRUE(t.isTileOnBot(S(8), 2));
    // The pile held that one discard, so taking it must leave the pile empty; the card has moved
    // and was not copied.
    EXPECT_TRUE(t.droppedCards.empty());
}

// The draw is accepted although there is no card to give. It reports HandOver with no Drawn event,
// and the hand is scored at once.
TEST(TableMoves, AnEmptyDeckEndsTheHandWithNoFinisherAndScoresIt) {
    Table t = midHand(3, Phase::MayDraw);
    // With the index on the deck's last slot, every card has been drawn.
    t.card_index = kDeckSize - 1;
    give(t, 0, {J, H(14)});  // opened: 25 + 11
    t.playerData_didOpenned[0] = true;
    give(t, 1, {D(5)});  // opened with pairs: twice 5
    t.playerData_didOpenned[1] = t.playerData_isPair[1] = true;
    // The hand's score must be added to a penalty already in the row and must not overwrite it.
    t.playerPointDatas_positive[1][2] = 51;  // a penalty earlier in the hand
    t.playersTotalPoints = {10, 20, 30, 40};
    Events events;
    ASSERT_TRUE(t.apply(makeMove(MoveType::DrawFromDeck, 3), &events).ok);
    ASSERT_EQ(types(events), std::vector{EventType::HandOver});
    // Seat -1 stands for no finisher, and the amount is the multiplier, which stays at 1 when
    // nobody finishes.
    EXPECT_EQ(events[0].seat, -1);
    EXPECT_EQ(events[0].amount, 1);
    EXPECT_EQ(t.handEnd, (HandEndRecord{true, -1, -1}));
    EXPECT_EQ(t.phase, Phase::HandOver);
    // Seat 0 pays 25 + 11 = 36 and seat 1 twice 5 = 10. Seats 2 and 3 never opened and pay 100
    // each though their hands are empty, seat 2 on top of its 51.
    EXPECT_EQ(t.playerPointDatas_positive[1], (std::array{36, 10, 151, 100}));
    EXPECT_EQ(t.playerPointDatas_negative[1], (std::array{0, 0, 0, 0}));
    // Each total grows by its seat's row: 10 + 36, 20 + 10, 30 + 151 and 40 + 100.
    EXPECT_EQ(t.playersTotalPoints, (std::array{46, 30, 181, 140}));
}

TEST(TableMoves, TheLastDiscardFinishesTheHand) {
    // Seat 2 opened with pairs this very turn and finishes with the joker: x8.
    Table t = midHand(2, Phase::MayDiscard);
    give(t, 2, {J});
    t.playerData_didOpenned[2] = t.playerData_isPair[2] = true;
    // Marks the opening as made in this same turn, which is part of what brings the multiplier to
    // 8.
    t.IS_OPENNED_AND_FINISHED = true;
    give(t, 0, {S(3)});
    t.playerData_didOpenned[0] = true;
    Events events;
    ASSERT_TRUE(t.apply(makeMove(MoveType::Discard, 2, J), &events).ok);
    EXPECT_EQ(types(events), (std::vector{EventType::Discarded, EventType::HandOver}));
    EXPECT_EQ(events[1].seat, 2);
    EXPECT_EQ(events[1].card, J);
    EXPECT_EQ(events[1].amount, 8);
    EXPECT_EQ(t.playerPointDatas_negative[1][2], -800);
    // The multiplier applies to the losers too: seat 0 opened and holds a three, so 3 x 8 = 24,
    // while the two seats that didn't open pay 100 x 8. The finisher's -800 is kept in the
    // separate negative row.
    EXPECT_EQ(t.playerPointDatas_positive[1], (std::array{24, 800, 0, 800}));
    EXPECT_EQ(t.playersTotalPoints, (std::array{24, 800, -800, 800}));
    EXPECT_EQ(t.in_game_player_turn, 2);  // the turn stays with the finisher
}

TEST(TableMoves, ADiscardThatFitsTheTableCostsEachPlayerWhatItAlwaysHas) {
    // The human is asked before the card leaves the hand, the bots after it left: a
    // bot's last card but one goes free unless it is the joker.
    struct Case {
        int seat;
        std::vector<int> hand;
        int discard;
        bool penalised;
    };
    // The eight of hearts fits the run. With two cards the human is charged, but a bot has one
    // card left when asked, so it goes free; a third card in the bot's hand brings the charge
    // back. Nobody has opened here, and the penalty applies all the same.
    const std::vector<Case> cases = {
        {0, {H(8), S(2)}, H(8), true},  {0, {S(4), S(2)}, S(4), false},
        {1, {H(8), S(2)}, H(8), false}, {1, {H(8), S(2), S(3)}, H(8), true},
        {1, {J, S(2)}, J, true},        {0, {J, S(2)}, J, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("seat " + std::to_string(c.seat) + " discards " + std::to_string(c.discard));
        Table t = midHand(c.seat, Phase::MayDiscard);
        give(t, c.seat, c.hand);
        t.middleCardSetList.push_back(tableMeld(kSetRun, {H(5), H(6), H(7)}));
        Events events;
        ASSERT_TRUE(t.apply(makeMove(MoveType::Discard, c.seat, c.discard), &events).ok);
        // A penalty comes straight after the Discarded event, before the turn passes. The size is
        // tested first so that the index is valid.
        const bool charged = events.size() > 1 && events[1].type == EventType::Penalty;
        EXPECT_EQ(charged, c.penalised);
        EXPECT_EQ(t.playerPointDatas_positive[1][c.seat], c.penalised ? kDiscardPenalty : 0);
    }
}

TEST(TableMoves, AFirstOpeningWithDoublingRaisesTheBarAndLaterLayDownsNeedNoMinimum) {
    Table t = midHand(0, Phase::MayDiscard);
    t.isKatlamali = true;
    // The two melds use seven of the eleven cards. The three twos are kept for the second
    // lay-down, and the ace of spades stays behind for the discard.
    give(t, 0, {S(14), H(10), H(11), H(12), H(13), C(9), D(9), S(9), D(2), C(2), H(2)});
    Move first = opening(0, false,
                         {tableMeld(kSetRun, {H(10), H(11), H(12), H(13)}),
                          tableMeld(kSetGroup, {C(9), D(9), S(9)})});
    Events events;
    ASSERT_TRUE(t.apply(first, &events).ok);
    EXPECT_EQ(types(events),
              (std::vector{EventType::Opened, EventType::MeldLaid, EventType::MeldLaid}));
    // Ten to king count 10 each, which makes 40, and three nines add 27. With doubling on, the
    // next opener must beat 67, so the bar moves to 68.
    EXPECT_EQ(events[0].amount, 67);
    EXPECT_FALSE(events[0].pairs);
    EXPECT_EQ(events[2].meld, 1);
    EXPECT_EQ(t.minTotalOpen, 68);
    EXPECT_TRUE(t.playerData_didOpenned[0]);
    EXPECT_TRUE(t.IS_OPENNED_AND_FINISHED);
    EXPECT_EQ(t.middleCardSetList[0].owner, 0);
    EXPECT_EQ(t.countTheCards(0), 4);
    // Laid cards leave holes and the rest of the hand doesn't close up: the ace keeps slot 0, and
    // slot 1, where the ten was, is empty.
    EXPECT_EQ(t.playerCards[0][0], S(14));
    EXPECT_EQ(t.playerCards[0][1], kEmpty);

    // Later moves append to the list, so it is emptied to look at the second lay-down alone.
    events.clear();
    // Three twos are worth 6, far below the bar of 68, yet they pass because the seat has already
    // opened. No Opened event is sent again and the bar doesn't move.
    ASSERT_TRUE(t.apply(opening(0, false, {tableMeld(kSetGroup, {D(2), C(2), H(2)})}), &events).ok);
    EXPECT_EQ(types(events), std::vector{EventType::MeldLaid});
    EXPECT_EQ(t.minTotalOpen, 68);
}

TEST(TableMoves, APairsOpeningLetsPlayersOpenedWithSeriesLayPairs) {
    Table t = midHand(0, Phase::MayDiscard);
    t.isKatlamali = true;
    give(t, 0, {D(3), D(3), C(4), C(4), H(5), H(5), S(6), S(6), J, D(8), S(14)});
    Move pairs = opening(0, true,
                         {tableMeld(kSetPair, {D(3), D(3)}), tableMeld(kSetPair, {C(4), C(4)}),
                          tableMeld(kSetPair, {H(5), H(5)}), tableMeld(kSetPair, {S(6), S(6)}),
                          tableMeld(kSetPair, {J, D(8)})});
    Events events;
    ASSERT_TRUE(t.apply(pairs, &events).ok);
    EXPECT_TRUE(events[0].pairs);
    // A pairs opening is measured in pairs, not points. The joker with the eight of diamonds
    // counts as the fifth, and doubling raises the bar for the next pairs opening to 6.
    EXPECT_EQ(events[0].amount, 5);
    EXPECT_TRUE(t.playerData_isPair[0]);
    // This flag belongs to the table, not to a seat. It is what lets seat 1 lay a pair below, a
    // move that is refused while nobody has opened with pairs.
    EXPECT_TRUE(t.isPairOpenned);
    EXPECT_TRUE(t.isClickedCiftButton);
    EXPECT_EQ(t.minTotalOpenPair, 6);
    EXPECT_EQ(t.countTheCards(0), 1);

    // Seat 1 opened with series earlier; once someone opened with pairs it may lay pairs.
    t.in_game_player_turn = 1;
    t.playerData_didOpenned[1] = true;
    give(t, 1, {C(10), C(10), S(2)});
    ASSERT_TRUE(t.apply(opening(1, true, {tableMeld(kSetPair, {C(10), C(10)})})).ok);
    // Laying a pair later doesn't turn a series player into a pairs player. That matters at the
    // hand end, where a seat opened with pairs pays double for its cards.
    EXPECT_FALSE(t.playerData_isPair[1]);
}

TEST(TableMoves, ACardGoesToTheFirstMeldItFitsAndTheJokerToTheEndThePlayerMayUse) {
    Table t = midHand(1, Phase::MayDiscard);
    t.playerData_didOpenned[1] = true;
    give(t, 1, {H(8), H(4), J, J, S(2)});
    // The group lacks just the heart, so the eight of hearts completes it. The same card would
    // also go on top of the run that follows.
    t.middleCardSetList.push_back(tableMeld(kSetGroup, {D(8), C(8), S(8)}));
    t.middleCardSetList.push_back(tableMeld(kSetRun, {H(5), H(6), H(7)}));
    Events events;
    // The eight of hearts fits both melds; the group comes first.
    ASSERT_TRUE(t.apply(makeMove(MoveType::AddCard, 1, H(8)), &events).ok);
    EXPECT_EQ(t.middleCardSetList[0].cardNumbers.size(), 4u);
    ASSERT_TRUE(t.apply(makeMove(MoveType::AddCard, 1, H(4)), &events).ok);
    EXPECT_EQ(events[1].meld, 1);
    EXPECT_EQ(events[1].position, 0);  // put in front
    // A bot's joker on a run with room at both ends goes to the top.
    Move joker = makeMove(MoveType::AddCard, 1, J);
    // Names the run. It is now four to seven of hearts with room at both ends, so the bot's joker
    // goes on top, at position 4.
    joker.meld = 1;
    ASSERT_TRUE(t.apply(joker, &events).ok);
    EXPECT_EQ(t.middleCardSetList[1].cardNumbers.back(), J);
    EXPECT_EQ(events[2].position, 4);

    // The human chooses the end of such a run.
    Table h = midHand(0, Phase::MayDiscard);
    h.playerData_didOpenned[0] = true;
    give(h, 0, {J, S(2)});
    h.middleCardSetList.push_back(tableMeld(kSetRun, {H(5), H(6), H(7)}));
    Move front = makeMove(MoveType::AddCard, 0, J);
    // With both ends open and none chosen the human's joker is refused. Using test keeps it in the
    // hand for the same move once an end is set.
    EXPECT_FALSE(h.test(front).ok);
    front.end = JokerEnd::Front;
    ASSERT_TRUE(h.apply(front).ok);
    EXPECT_EQ(h.middleCardSetList[0].cardNumbers[0], J);
}

// The order of steps shows in the slots: the joker looks for a free place while the added card
// still occupies its own. Only when there is none does it wait for that slot.
TEST(TableMoves, AJokerTakenBackTakesTheFirstFreeSlotOrWaitsForTheAddedCard) {
    struct Case {
        const char* what;
        int freeSlot;  // -1: a full hand of fifteen
        int addedSlot;
        int jokerSlot;
    };
    // In the first case slot 4 comes before slot 9, yet the joker lands in 9, because slot 4 isn't
    // free at the moment the joker is placed.
    const std::vector<Case> cases = {
        {"a free slot after the added card", 9, 4, 9},
        {"a free slot before the added card", 2, 4, 2},
        {"a full hand", -1, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Table t = midHand(2, Phase::MayDiscard);
        t.playerData_didOpenned[2] = true;
        // Fills all slots with low clubs, none of them a joker or the six of hearts, so both cards
        // can be followed by slot without being confused with a filler.
        for (int s = 0; s < kHandSlots; ++s)
            t.playerCards[2][s] = static_cast<std::int8_t>(C(2) + s % 8);
        if (c.freeSlot >= 0) t.playerCards[2][c.freeSlot] = kEmpty;
        t.playerCards[2][c.addedSlot] = static_cast<std::int8_t>(H(6));
        t.middleCardSetList.push_back(tableMeld(kSetRun, {H(5), J, H(7)}));
        Events events;
        Move add = makeMove(MoveType::AddCard, 2, H(6));
        // Tells the move which slot the card leaves, the one the test later expects to be empty or
        // to hold the joker.
        add.slot = static_cast<std::int8_t>(c.addedSlot);
        ASSERT_TRUE(t.apply(add, &events).ok);
        EXPECT_EQ(types(events), (std::vector{EventType::CardAdded, EventType::JokerReturned}));
        EXPECT_EQ(events[1].meld, 0);
        EXPECT_EQ(events[1].position, 1);
        EXPECT_EQ(t.middleCardSetList[0].cardNumbers[1], H(6));
        EXPECT_EQ(t.playerCards[2][c.jokerSlot], J);
        EXPECT_EQ(t.jokersOwed[2], 0);
        // In a full hand the joker takes this very slot, so it can be expected to be empty only in
        // the other two cases.
        if (c.jokerSlot != c.addedSlot) EXPECT_EQ(t.playerCards[2][c.addedSlot], kEmpty);
    }
}

// Taking and returning must cancel out: the pile, the slot, the phase and the record of the taken
// card all end as they began, and the turn is still to be played.
TEST(TableMoves, TheHumanPutsBackADiscardItCouldNotOpenWith) {
    Table t = midHand(0, Phase::MayDraw);
    give(t, 0, {S(2), S(5)});
    // Frees the first slot while slot 1 stays in use, so the taken card's place is known and can
    // be checked again after the return.
    t.playerCards[0][0] = kEmpty;
    t.droppedCards.push_back(static_cast<std::int8_t>(H(9)));
    ASSERT_TRUE(t.apply(makeMove(MoveType::TakeDiscard, 0)).ok);
    EXPECT_EQ(t.takenDiscard, H(9));
    EXPECT_EQ(t.playerCards[0][0], H(9));
    Events events;
    ASSERT_TRUE(t.apply(makeMove(MoveType::ReturnDiscard, 0, H(9)), &events).ok);
    EXPECT_EQ(types(events), std::vector{EventType::ReturnedDiscard});
    EXPECT_EQ(t.topDiscard(), H(9));
    EXPECT_EQ(t.playerCards[0][0], kEmpty);
    EXPECT_EQ(t.phase, Phase::MayDraw);
    EXPECT_EQ(t.takenDiscard, kEmpty);
    // A draw must be possible after the return, otherwise the human would be stuck without a way
    // to go on with the turn.
    ASSERT_TRUE(t.apply(makeMove(MoveType::DrawFromDeck, 0)).ok);
}

}  // namespace
}  // namespace lumora::testing
