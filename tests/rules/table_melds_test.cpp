// Adding to the table's melds: which cards fit and where they go, the joker's end,
// the joker taken back, and the card a player must keep for the last discard.
#include <gtest/gtest.h>

#include <utility>

#include "RulesTestSupport.h"
#include "rules/Melds.h"

namespace lumora::testing {
namespace {

// Seat on turn after its draw, opened, holding these cards; the table holds these
// melds (laid by seat 1).
Table adding(int seat, const std::vector<int>& hand,
             const std::vector<std::pair<CardList, int>>& melds) {
    // Sets just enough for AddCard moves: the deck's cards are left unset because the tests built
    // on this helper don't draw. The hand is written from slot 0 upwards, so a card's place in the
    // list is also its slot, and the list must fit the hand's slots.
    Table t;
    t.numOfPlayedGame = 1;
    // Slots the list below doesn't reach must read as free, since card counts and the search for a
    // place for a returned joker depend on them.
    for (auto& h : t.playerCards) h.fill(kEmpty);
    for (size_t s = 0; s < hand.size(); ++s)
        t.playerCards[seat][s] = static_cast<std::int8_t>(hand[s]);
    t.card_index = 60;
    t.player_turn = t.in_game_player_turn = seat;
    t.phase = Phase::MayDiscard;
    // Adding is refused before a player has opened, so the seat under test counts as opened. Seat
    // 1 does too, because it owns every meld laid here.
    t.playerData_didOpenned[seat] = true;
    t.playerData_didOpenned[1] = true;
    for (const auto& [cards, type] : melds) {
        TableMeld m;
        for (int code : cards) m.cardNumbers.push_back(static_cast<std::int8_t>(code));
        m.setType = static_cast<std::int8_t>(type);
        m.owner = 1;
        t.middleCardSetList.push_back(m);
    }
    return t;
}

// Reduces events to their kinds, in order, so that one comparison checks both which events came
// and their sequence.
std::vector<EventType> types(const Events& events) {
    std::vector<EventType> out;
    for (const Event& e : events) out.push_back(e.type);
    return out;
}

// Puts each card to four questions that must agree: fitCard, singleBotTileIsCheck, test and apply.
// Only apply may change the table, and only when the card fits.
TEST(TableMelds, WhichCardsFitAndWhereTheyGo) {
    struct Case {
        const char* name;
        CardList meld;
        int type;
        int card;
        CardList after;  // empty: the card does not fit
        bool jokerReturned;
    };
    // Each suit has 13 codes running from the two up to the ace: diamonds start at 0, clubs at 13,
    // hearts at 26 and spades at 39. The five of hearts is therefore 26 + 3 = 29.
    const CardList run5to7{29, 30, 31};  // 5♥ 6♥ 7♥
    // The ace of diamonds is 12 and the two of clubs is 13, so neighbouring codes aren't enough
    // for a run. The two cases around the ace check that a run stops at its suit's edge from
    // either side.
    const CardList runQtoA{10, 11, 12};  // Q♦ K♦ A♦
    const CardList group7{44, 31, 5};    // 7♠ 7♥ 7♦
    // A natural card takes a joker's place only where it is exactly the card the joker stands for:
    // 45 between 44 and 46 sends the joker back, while 43 or 47 extends the run and leaves the
    // joker in it.
    const Case cases[] = {
        {"below a run", run5to7, kSetRun, 28, {28, 29, 30, 31}, false},
        {"above a run", run5to7, kSetRun, 32, {29, 30, 31, 32}, false},
        {"two ranks above", run5to7, kSetRun, 33, {}, false},
        {"other suit", run5to7, kSetRun, 6, {}, false},
        {"below Q K A", runQtoA, kSetRun, 9, {9, 10, 11, 12}, false},
        {"no two after the ace", runQtoA, kSetRun, 13, {}, false},
        {"no ace before the two", {13, 14, 15}, kSetRun, 12, {}, false},
        {"replaces a run's joker", {44, J, 46}, kSetRun, 45, {44, 45, 46}, true},
        {"below a run with a joker", {44, J, 46}, kSetRun, 43, {43, 44, J, 46}, false},
        {"above a run with a joker", {44, J, 46}, kSetRun, 47, {44, J, 46, 47}, false},
        {"above a run starting with a joker", {J, 30, 31}, kSetRun, 32, {J, 30, 31, 32}, false},
        {"missing suit joins a group", group7, kSetGroup, 18, {44, 31, 5, 18}, false},
        {"repeated suit", group7, kSetGroup, 44, {}, false},
        {"other rank", group7, kSetGroup, 19, {}, false},
        // The joker in a group of three stands for the missing suit, whatever it is.
        {"group of three with a joker", {44, J, 5}, kSetGroup, 31, {44, J, 5, 31}, false},
        {"group of three led by a joker", {J, 31, 5}, kSetGroup, 18, {J, 31, 5, 18}, false},
        {"suit already beside the joker", {44, J, 5}, kSetGroup, 5, {}, false},
        {"other rank beside the joker", {44, J, 5}, kSetGroup, 32, {}, false},
        {"replaces a group's joker", {44, 31, J, 5}, kSetGroup, 18, {44, 31, 18, 5}, true},
        {"suit already in the group", {44, 31, J, 5}, kSetGroup, 31, {}, false},
        {"full group", {44, 31, 5, 18}, kSetGroup, 18, {}, false},
        {"replaces a pair's joker", {33, J}, kSetPair, 33, {33, 33}, true},
        {"replaces a pair's first joker", {J, 33}, kSetPair, 33, {33, 33}, true},
        {"other card for a pair", {33, J}, kSetPair, 46, {}, false},
        {"a pair never grows", {33, 33}, kSetPair, 33, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three fillers keep the hand well above one card, so a refusal here comes from the fit
        // and not from the rule that a card must stay for the discard.
        Table t = adding(1, {0, 1, 2, c.card}, {{c.meld, c.type}});
        const bool fits = !c.after.empty();
        std::size_t position = 0;
        EXPECT_EQ(melds::fitCard(t.middleCardSetList[0], c.card, position) != melds::Fit::None,
                  fits);
        EXPECT_EQ(t.singleBotTileIsCheck(c.card, 1), fits);
        const Move add = makeMove(MoveType::AddCard, 1, c.card);
        EXPECT_EQ(t.test(add).ok, fits);
        EXPECT_EQ(cardsOf(t.middleCardSetList[0]), c.meld) << "a test must not change the meld";

        // Taken after the queries, so the comparison on refusal tests apply alone: a refused move
        // must leave the whole table equal, not just the meld.
        const Table before = t;
        EXPECT_EQ(t.apply(add).ok, fits);
        if (!fits) {
            EXPECT_TRUE(t == before);
            continue;
        }
        EXPECT_EQ(cardsOf(t.middleCardSetList[0]), c.after);
        // Four cards less the added one leaves three; a replaced joker comes into the hand and
        // makes it four again. The hand starts without a joker, so finding one afterwards proves
        // it came from the meld.
        EXPECT_EQ(t.countTheCards(1), c.jokerReturned ? 4 : 3);
        EXPECT_EQ(t.isTileOnBot(J, 1), c.jokerReturned);
        // Only a complaint that mentions a meld fails the case. Anything else check() says about
        // this partly filled table is let through.
        EXPECT_EQ(t.check().find("meld"), std::string::npos) << t.check();
    }
}

// The per-meld fit masks the players and the stand-in keep answer as fitCard does, for
// every code, on good melds and on broken ones a built table may hold.
TEST(TableMelds, FitMasksAgreeWithFitCard) {
    // The broken ones are a group with a repeated suit, one of mixed ranks, one of two cards and
    // one of jokers alone. The run 0, 1, 2 is good but sits at the lowest code, with nothing below
    // it to set a bit for.
    const std::pair<CardList, int> meldsToAsk[] = {
        {{29, 30, 31}, kSetRun},      {{10, 11, 12}, kSetRun},     {{0, 1, 2}, kSetRun},
        {{44, J, 46}, kSetRun},       {{J, 30, 31}, kSetRun},      {{29, 30, J}, kSetRun},
        {{44, 31, 5}, kSetGroup},     {{44, 31, 5, 18}, kSetGroup}, {{44, J, 5}, kSetGroup},
        {{J, 31, 5}, kSetGroup},      {{44, 31, J, 5}, kSetGroup}, {{44, 44, 5}, kSetGroup},
        {{44, 31, 6}, kSetGroup},     {{44, 31}, kSetGroup},       {{33, J}, kSetPair},
        {{J, 33}, kSetPair},          {{33, 33}, kSetPair},        {{J, J, J}, kSetGroup},
    };
    for (const auto& [cards, type] : meldsToAsk) {
        TableMeld meld;
        for (int code : cards) meld.cardNumbers.push_back(static_cast<std::int8_t>(code));
        meld.setType = static_cast<std::int8_t>(type);
        // Bit n answers for card code n. For the run 29, 30, 31 bits 28 and 32 are set, the same
        // two cards fitCard accepts. The loop stops before J, as a joker's fit is asked through
        // fitJoker.
        const std::uint64_t mask = melds::fittingCodes(meld);
        for (int code = 0; code < J; ++code) {
            std::size_t position = 0;
            EXPECT_EQ(((mask >> code) & 1) != 0,
                      melds::fitCard(meld, code, position) != melds::Fit::None)
                << melds::meldText(meld) << " code " << code;
        }
    }
}

// The eight of hearts fits the run on the table, so the refusal can come only from the hand's
// size: adding the last card would leave nothing to discard.
TEST(TableMelds, OneCardInHandAddsNothing) {
    Table t = adding(2, {32}, {{{29, 30, 31}, kSetRun}, {{44, 31, 5}, kSetGroup}});
    const Table before = t;
    // The message tells the player that the card can't be added but can be discarded to finish the
    // hand.
    EXPECT_EQ(t.apply(makeMove(MoveType::AddCard, 2, 32)).refusal,
              "İşleyemezsiniz! Kartı atıp bitirebilirsiniz!");
    // The query must apply the same one-card rule as the move, for a natural card and for the
    // joker alike, though this hand holds no joker.
    EXPECT_FALSE(t.singleBotTileIsCheck(32, 2));
    EXPECT_FALSE(t.singleBotTileIsCheck(J, 2));
    EXPECT_TRUE(t == before);

    // The joker counts as addable with no meld on the table, as long as a card stays
    // in hand, but there is nothing to add it to.
    Table empty = adding(1, {J, 0, 1}, {});
    EXPECT_TRUE(empty.singleBotTileIsCheck(J, 1));
    EXPECT_FALSE(empty.apply(makeMove(MoveType::AddCard, 1, J)).ok);
}

// A named meld is the only one tried, and without a name the first meld that fits takes the card.
// Either way a single meld changes, even when the card would suit another.
TEST(TableMelds, OnlyTheChosenMeldIsTriedAndOnlyOneChanges) {
    Table t = adding(1, {32, 31, 27, 32, 0, 1}, {{{29, 30, 31}, kSetRun}, {{28, 29, 30}, kSetRun}});
    // Card 32 would extend meld 0, but meld 1 ends at 30 and needs 31 or 27. The move is refused
    // instead of falling back to the meld that fits.
    EXPECT_FALSE(t.apply(makeMove(MoveType::AddCard, 1, 32, 1)).ok);
    ASSERT_TRUE(t.apply(makeMove(MoveType::AddCard, 1, 31)).ok);  // meld 0 has its 7♥
    EXPECT_EQ(cardsOf(t.middleCardSetList[1]), (CardList{28, 29, 30, 31}));
    ASSERT_TRUE(t.apply(makeMove(MoveType::AddCard, 1, 27)).ok);  // fits meld 1 only
    EXPECT_EQ(cardsOf(t.middleCardSetList[0]), (CardList{29, 30, 31}));
    EXPECT_EQ(cardsOf(t.middleCardSetList[1]), (CardList{27, 28, 29, 30, 31}));
    // An index past the end of the two melds must be refused like any other misfit.
    EXPECT_FALSE(t.apply(makeMove(MoveType::AddCard, 1, 32, 5)).ok);  // no such meld
    // Meld 1 has grown to 27 to 31 and would now take 32 as well, so this also shows that the
    // named meld gets the card.
    ASSERT_TRUE(t.apply(makeMove(MoveType::AddCard, 1, 32, 0)).ok);
    EXPECT_EQ(cardsOf(t.middleCardSetList[0]), (CardList{29, 30, 31, 32}));
}

// What the table is told: the position of each added card (0 in front) and the joker's
// place when it is taken back.
TEST(TableMelds, EventsSayWhereEachCardWent) {
    // Events from the three moves collect in one list, because apply appends to what is there. The
    // positions therefore refer to the meld as it stood at each move, not at the end.
    Table t = adding(2, {28, 32, 45, 0, 1}, {{{29, 30, 31}, kSetRun}, {{44, J, 46}, kSetRun}});
    Events events;
    ASSERT_TRUE(t.apply(makeMove(MoveType::AddCard, 2, 28), &events).ok);
    ASSERT_TRUE(t.apply(makeMove(MoveType::AddCard, 2, 32), &events).ok);
    ASSERT_TRUE(t.apply(makeMove(MoveType::AddCard, 2, 45), &events).ok);
    ASSERT_EQ(types(events), (std::vector{EventType::CardAdded, EventType::CardAdded,
                                          EventType::CardAdded, EventType::JokerReturned}));
    // Each row is card, meld and position. Adding 28 in front makes the run four long, so 32 lands
    // at 4; 45 takes the joker's place at 1, and the returned joker reports that same place.
    const std::vector<std::array<int, 3>> where = {{28, 0, 0}, {32, 0, 4}, {45, 1, 1}, {J, 1, 1}};
    for (size_t i = 0; i < where.size(); ++i) {
        EXPECT_EQ(events[i].card, where[i][0]) << i;
        EXPECT_EQ(events[i].meld, where[i][1]) << i;
        EXPECT_EQ(events[i].position, where[i][2]) << i;
        EXPECT_EQ(events[i].seat, 2) << i;
    }
    EXPECT_TRUE(t.isTileOnBot(J, 2));
}

// After a draw the adder holds 15 cards: the joker waits for the added card's slot
// instead of being lost. Two copies of the added card show that the hand keeps the other.
TEST(TableMelds, AJokerTakenIntoAFullHandWaitsForTheAddedCard) {
    // A bot and the human must get the same result, so the hand is run for both seats.
    for (int seat : {1, 0}) {
        SCOPED_TRACE(seat);
        Table t = adding(seat, {45, 45, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
                         {{{44, J, 46}, kSetRun}});
        ASSERT_TRUE(t.apply(makeMove(MoveType::AddCard, seat, 45)).ok);
        EXPECT_EQ(cardsOf(t.middleCardSetList[0]), (CardList{44, 45, 46}));
        // One card leaves and the joker comes in, so the count stays at 15. The joker lands in
        // slot 0, which the first 45 left, while the second copy stays in slot 1.
        EXPECT_EQ(t.countTheCards(seat), 15);
        EXPECT_EQ(t.playerCards[seat][0], J);
        EXPECT_EQ(t.playerCards[seat][1], 45);
        // Nothing may remain owed once the slot has been filled, or the player would be due a
        // joker already in the hand.
        EXPECT_EQ(t.jokersOwed[seat], 0);
    }
}

// A joker with no meld named goes through the melds in order until the first run, and that run
// settles the matter even if it refuses. Seat 0 must choose when both ends are open; the other
// seats put the joker on top.
TEST(TableMelds, WhereAJokerGoes) {
    struct Case {
        const char* name;
        int player;
        std::vector<std::pair<CardList, int>> melds;
        int only;  // the meld named, -1 for the first that fits
        bool added;
        // Every meld on the table after the move, so that a change to the wrong one shows. Left
        // empty where the joker is refused.
        MeldList after;
    };
    const std::pair<CardList, int> run5to7{{29, 30, 31}, kSetRun};
    const std::pair<CardList, int> runQtoA{{10, 11, 12}, kSetRun};
    const std::pair<CardList, int> run2to4{{39, 40, 41}, kSetRun};
    const std::pair<CardList, int> group3{{44, 31, 5}, kSetGroup};
    const std::pair<CardList, int> group4{{45, 32, 6, 19}, kSetGroup};
    const std::pair<CardList, int> fullRun{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, kSetRun};
    const std::pair<CardList, int> pair{{33, 33}, kSetPair};
    // The full run followed by a group of three is the telling case: the group alone would take
    // the joker, yet the move is refused because the run comes first.
    const Case cases[] = {
        {"human, room at both ends: choose", 0, {run5to7}, -1, false, {}},
        {"bot, room at both ends: on top", 1, {run5to7}, -1, true, {{29, 30, 31, J}}},
        {"human, run ends with the ace", 0, {runQtoA}, -1, true, {{J, 10, 11, 12}}},
        {"bot, run ends with the ace", 2, {runQtoA}, -1, true, {{J, 10, 11, 12}}},
        {"human, run starts with the two", 0, {run2to4}, -1, true, {{39, 40, 41, J}}},
        {"group of three", 0, {group3}, -1, true, {{44, 31, 5, J}}},
        {"no room: nowhere", 3, {fullRun}, -1, false, {}},
        {"the first run decides; later groups untried",
         1,
         {group4, run5to7, group3},
         -1,
         true,
         {group4.first, {29, 30, 31, J}, group3.first}},
        {"the first run decides for the human", 0, {group4, run5to7, group3}, -1, false, {}},
        {"a run with no room still decides", 1, {fullRun, group3}, -1, false, {}},
        {"only the chosen meld", 1, {run5to7, group3}, 1, true, {run5to7.first, {44, 31, 5, J}}},
        {"pairs and full groups take no joker", 1, {pair, group4}, -1, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table t = adding(c.player, {J, 0, 1}, c.melds);
        const Table before = t;
        EXPECT_EQ(t.apply(makeMove(MoveType::AddCard, c.player, J, c.only)).ok, c.added);
        if (!c.added) {
            EXPECT_TRUE(t == before);
            continue;
        }
        MeldList now;
        for (const TableMeld& m : t.middleCardSetList) now.push_back(cardsOf(m));
        EXPECT_EQ(now, c.after);
        // The hand held a single joker, so none may be left once it has been laid.
        EXPECT_FALSE(t.isTileOnBot(J, c.player));
    }
    // The joker's fit on one meld, as the moves read it.
    EXPECT_EQ(melds::fitJoker(tableMeld(kSetRun, {29, 30, 31}), true), melds::JokerFit::Ambiguous);
    // The flag matters only when both ends are open: true gives Ambiguous, false gives Append.
    // With the ace on top or the two at the bottom one end is left, and true still yields a
    // definite answer.
    EXPECT_EQ(melds::fitJoker(tableMeld(kSetRun, {29, 30, 31}), false), melds::JokerFit::Append);
    EXPECT_EQ(melds::fitJoker(tableMeld(kSetRun, {10, 11, 12}), true), melds::JokerFit::Prepend);
    EXPECT_EQ(melds::fitJoker(tableMeld(kSetRun, {39, 40, 41}), true), melds::JokerFit::Append);
    EXPECT_EQ(
        melds::fitJoker(tableMeld(kSetRun, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), false),
        melds::JokerFit::None);

    // The human chooses the end of a run with room at both; an end with no room is refused.
    Table h = adding(0, {J, 0, 1}, {run5to7, runQtoA});
    Move front = makeMove(MoveType::AddCard, 0, J, 0);
    front.end = JokerEnd::Front;
    Move back = makeMove(MoveType::AddCard, 0, J, 1);
    back.end = JokerEnd::Back;
    // Asked with test, not apply, so that the hand's only joker is still there for the move that
    // follows.
    EXPECT_FALSE(h.test(back).ok);  // nothing above the ace
    ASSERT_TRUE(h.apply(front).ok);
    EXPECT_EQ(cardsOf(h.middleCardSetList[0]), (CardList{J, 29, 30, 31}));
}

// The ace closes the run's top, so the human needs to choose no end and the joker goes in front at
// 0. In the group of three it goes after the last card, at 3.
TEST(TableMelds, AJokerInFrontIsAtPositionZero) {
    Table t = adding(0, {J, J, 0, 1}, {{{10, 11, 12}, kSetRun}, {{44, 31, 5}, kSetGroup}});
    Events events;
    ASSERT_TRUE(t.apply(makeMove(MoveType::AddCard, 0, J, 0), &events).ok);
    ASSERT_TRUE(t.apply(makeMove(MoveType::AddCard, 0, J, 1), &events).ok);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].position, 0);
    EXPECT_EQ(events[1].position, 3);
}

}  // namespace
}  // namespace lumora::testing
