/*
 * Checks how single cards and jokers are added to melds on the table. isleCard places an ordinary
 * card and isleJoker a joker; both either test a move or carry it out, depending on their action
 * argument, and both can be limited to one meld. They change GameCore::middleCardSetList and
 * report the change to the TableView when there is one, while the added card stays in the hand for
 * the caller to remove. A joker replaced by its real card goes back to the player who added it, at
 * once, by a flight or as a debt in jokersOwed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "RulesFixture.h"

namespace lumora::test {
namespace {

class TableMelds : public RulesTest {
protected:
    // Every player starts with three cards, since a player with one card may add nothing. Tests
    // that count cards rely on the 3.
    void SetUp() override {
        RulesTest::SetUp();
        for (int p = 0; p < kPlayerCount; ++p) setHand(p, {0, 1, 2});
    }
    static void lay(CardList cards, int type) {
        GameCore::middleCardSetList.emplace_back(cards, type, true);
    }
    // Returns a reference into the live list, so it shows changes made by later calls and must not
    // be kept across a clear().
    static const CardList& meld(size_t i) { return GameCore::middleCardSetList[i].cardNumbers; }
};

TEST_F(TableMelds, WhichCardsFitAndWhereTheyGo) {
    struct Case {
        const char* name;
        CardList meld;
        int type;
        int card;
        CardList after;  // empty: the card does not fit
        bool jokerReturned;
    };
    const CardList run5to7{29, 30, 31};  // 5♥ 6♥ 7♥
    const CardList runQtoA{10, 11, 12};  // Q♦ K♦ A♦
    const CardList group7{44, 31, 5};    // 7♠ 7♥ 7♦
    // Codes run on across suits, so 2♣ (13) directly follows A♦ (12) and a plain plus-one test
    // would join them; two cases rule that out in both directions. In a group the joker is
    // replaced only when four cards are down, as one suit is then missing: 7♠ 7♥ joker 7♦ gives it
    // up for 7♣, while 7♠ joker 7♦ just grows by 7♥. A pair needs the identical card, so 9♠ does
    // not join 9♥.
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
        GameCore::middleCardSetList.clear();
        // An earlier case may have put a joker into this hand, which would spoil the counts below.
        setHand(1, {0, 1, 2});
        lay(c.meld, c.type);
        const bool fits = !c.after.empty();

        // Testing comes before acting, because the second call changes the meld. The arguments
        // after the card are the player, whether to act, the one meld to try (-1 for any) and the
        // delay passed to the view.
        EXPECT_EQ(GamePlayHelper::isleCard(c.card, 1, false, -1, 0), fits);
        EXPECT_EQ(GamePlayHelper::singleBotTileIsCheck(c.card, 1), fits);
        EXPECT_EQ(meld(0), c.meld) << "a test must not change the meld";

        EXPECT_EQ(GamePlayHelper::isleCard(c.card, 1, true, -1, 0), fits);
        EXPECT_EQ(meld(0), fits ? c.after : c.meld);
        // The adder's hand gets the joker; the added card is the caller's to remove.
        EXPECT_EQ(GameAI::countTheCards(1), c.jokerReturned ? 4 : 3);
        // The hand never held a joker before, so finding one means it came from the meld.
        EXPECT_EQ(GameAI::isTileOnBot(J, 1), c.jokerReturned);
    }
}

TEST_F(TableMelds, OneCardInHandAddsNothing) {
    lay({29, 30, 31}, kSetRun);
    lay({44, 31, 5}, kSetGroup);
    setHand(2, {32});
    // 8♥ does fit above 7♥, so it is the hand size alone that refuses it.
    EXPECT_FALSE(GamePlayHelper::isleCard(32, 2, true, -1, 0));
    EXPECT_FALSE(GamePlayHelper::isleJoker(J, 2, true, -1));
    EXPECT_FALSE(GamePlayHelper::singleBotTileIsCheck(32, 2));
    EXPECT_FALSE(GamePlayHelper::singleBotTileIsCheck(J, 2));
    EXPECT_EQ(meld(0), (CardList{29, 30, 31}));
    EXPECT_EQ(meld(1), (CardList{44, 31, 5}));

    // The joker is addable with no meld on the table, as long as a card stays in hand.
    GameCore::middleCardSetList.clear();
    // singleBotTileIsCheck looks at the hand for a joker and not at the table, so its yes does not
    // promise a place: isleCard finds none for the same card.
    EXPECT_TRUE(GamePlayHelper::singleBotTileIsCheck(J, 1));
    EXPECT_FALSE(GamePlayHelper::isleCard(J, 1, false, -1, 0));
}

TEST_F(TableMelds, OnlyTheChosenMeldIsTriedAndOnlyOneChanges) {
    lay({29, 30, 31}, kSetRun);
    lay({28, 29, 30}, kSetRun);  // 7♥ (31) would also fit above this one
    // Meld 1 ends with 6♥, so 8♥ does not fit it; that meld 0 would take the card does not matter
    // once a meld is chosen.
    EXPECT_FALSE(GamePlayHelper::isleCard(32, 1, true, 1, 0));
    // Meld 0 already ends with 7♥ and cannot take another, so the search moves on to meld 1. The
    // later calls build on this result and their order matters.
    EXPECT_TRUE(GamePlayHelper::isleCard(31, 1, true, -1, 0));
    EXPECT_EQ(meld(1), (CardList{28, 29, 30, 31}));
    EXPECT_TRUE(GamePlayHelper::isleCard(27, 1, true, -1, 0));  // fits meld 1 only
    EXPECT_EQ(meld(0), (CardList{29, 30, 31}));
    EXPECT_EQ(meld(1), (CardList{27, 28, 29, 30, 31}));
    // An index past the end of the list is refused and does not fall back to trying the other
    // melds.
    EXPECT_FALSE(GamePlayHelper::isleCard(32, 1, true, 5, 0));  // no such meld
    // By now 8♥ fits above both runs, and the index decides which one grows.
    EXPECT_TRUE(GamePlayHelper::isleCard(32, 1, true, 0, 0));
    EXPECT_EQ(meld(0), (CardList{29, 30, 31, 32}));
}

TEST_F(TableMelds, TableCardsFollowTheMeld) {
    RecordingView view;
    view.cardX = 500;
    view.cardY = 300;
    TableView::Set(&view);
    lay({29, 30, 31}, kSetRun);
    lay({44, J, 46}, kSetRun);

    // In front: the meld's table cards move up before the new one is made at position 0.
    ASSERT_TRUE(GamePlayHelper::isleCard(28, 2, true, -1, 0.5f));
    // The 4♥ added just before made the run four cards long, so 8♥ lands at position 4. Adding at
    // the end moves no other card, hence no second Shift.
    ASSERT_TRUE(GamePlayHelper::isleCard(32, 2, true, -1, 0.25f));
    // Joker hand-over: the flight starts at the joker's table card, which is destroyed.
    ASSERT_TRUE(GamePlayHelper::isleCard(45, 2, true, -1, 0.75f));
    // Places are written as meld_position. The joker's table card goes before its replacement is
    // made at the same place, 1_1, and nothing shifts because the meld keeps its length.
    EXPECT_EQ(view.calls, (std::vector<std::string>{
                              "Shift 0",
                              "Create 28 at 0_0 by 2 after 0.500000",
                              "Create 32 at 0_4 by 2 after 0.250000",
                              "DestroyJoker 1_1",
                              "JokerFlight 2",
                              "Create 45 at 1_1 by 2 after 0.750000",
                          }));
    EXPECT_FLOAT_EQ(GamePlayHelper::jokerX, 501);
    EXPECT_FLOAT_EQ(GamePlayHelper::jokerY, 301);
    // A bot has the joker in hand as soon as the call returns, although the view was also told to
    // show a flight.
    EXPECT_TRUE(GameAI::isTileOnBot(J, 2));

    // A test alone shows nothing.
    view.calls.clear();
    EXPECT_TRUE(GamePlayHelper::isleCard(27, 2, false, -1, 0));
    EXPECT_TRUE(GamePlayHelper::isleJoker(J, 3, false, -1));
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(TableMelds, HumanGetsATakenJokerFromTheFlightOrAtOnceWithoutATable) {
    lay({33, J}, kSetPair);
    lay({44, 31, J, 5}, kSetGroup);
    RecordingView view;
    TableView::Set(&view);
    // With a table present the human's joker is handed to the view, so the hand is still without
    // it after the call.
    ASSERT_TRUE(GamePlayHelper::isleCard(33, 0, true, -1, 0));
    // The rack adds it when the flight lands.
    EXPECT_FALSE(GameAI::isTileOnBot(J, 0));
    EXPECT_EQ(view.calls.back(), "Create 33 at 0_1 by 0 after 0.000000");
    EXPECT_NE(std::find(view.calls.begin(), view.calls.end(), "JokerFlight 0"), view.calls.end());

    // With no view there is no flight to wait for, so the joker has to enter the hand within the
    // call.
    TableView::Set(nullptr);
    ASSERT_TRUE(GamePlayHelper::isleCard(18, 0, true, -1, 0));
    EXPECT_TRUE(GameAI::isTileOnBot(J, 0));
    // Three cards plus the second joker. The first one never arrives because the recorded flight
    // does not land, and 7♣ was never in the hand.
    EXPECT_EQ(GameAI::countTheCards(0), 4);
}

// After a draw the adder holds 15 cards, and the added card leaves the hand only after
// the call: the joker waits for that slot instead of being lost. Two copies of the
// added card show that the hand keeps the other one.
TEST_F(TableMelds, AJokerTakenIntoAFullHandWaitsForTheAddedCard) {
    struct Case {
        const char* name;
        int player;
    };
    const Case cases[] = {{"bot", 1}, {"human with no table", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameCore::middleCardSetList.clear();
        // The debt is static and kept per player, so it is cleared along with the table for each
        // case.
        GamePlayHelper::jokersOwed.fill(0);
        lay({44, J, 46}, kSetRun);  // 7♠ joker 9♠
        // Two copies of 8♠ and thirteen other cards fill all 15 places.
        setHand(c.player, {45, 45, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});

        ASSERT_TRUE(GamePlayHelper::isleCard(45, c.player, true, -1, 0));
        EXPECT_EQ(meld(0), (CardList{44, 45, 46}));
        EXPECT_FALSE(GameAI::isTileOnBot(J, c.player));
        EXPECT_EQ(GamePlayHelper::jokersOwed[c.player], 1);

        GameAI::disableTile(c.player, 45);  // the caller's part
        // The order is the point: removing one 8♠ leaves 14 cards, and only then does the owed
        // joker have a place, bringing the hand back to 15. Paying also clears the debt, so asking
        // again gives 0.
        EXPECT_EQ(GamePlayHelper::takeOwedJokers(c.player), 1);
        EXPECT_EQ(GameAI::countTheCards(c.player), 15);
        EXPECT_TRUE(GameAI::isTileOnBot(J, c.player));
        EXPECT_TRUE(GameAI::isTileOnBot(45, c.player));
        EXPECT_EQ(GamePlayHelper::jokersOwed[c.player], 0);
        EXPECT_EQ(GamePlayHelper::takeOwedJokers(c.player), 0);
    }
}

TEST_F(TableMelds, WhereAJokerGoes) {
    // twoSide and setIndex are what isleJoker leaves in canAddTwoSide and middleSetIndex. setIndex
    // stays -1 unless the flag is raised.
    struct Case {
        const char* name;
        int player;
        std::vector<std::pair<CardList, int>> melds;
        int only;  // checkOnlyOneSet
        bool added;
        bool twoSide;
        int setIndex;
        MeldList after;
    };
    const std::pair<CardList, int> run5to7{{29, 30, 31}, kSetRun};
    const std::pair<CardList, int> runQtoA{{10, 11, 12}, kSetRun};
    const std::pair<CardList, int> run2to4{{39, 40, 41}, kSetRun};
    const std::pair<CardList, int> group3{{44, 31, 5}, kSetGroup};
    const std::pair<CardList, int> group4{{45, 32, 6, 19}, kSetGroup};
    const std::pair<CardList, int> fullRun{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, kSetRun};
    const std::pair<CardList, int> pair{{33, 33}, kSetPair};
    // The first run met settles the matter, with or without room. A human with both ends free gets
    // false plus the flag and the meld's index, so the choice can be made elsewhere; a bot puts
    // the joker on top. A full run from two to ace also returns false with the flag raised, even
    // for a bot, so the flag alone does not mean there is room.
    const Case cases[] = {
        {"human, room at both ends: choose", 0, {run5to7}, -1, false, true, 0, {{29, 30, 31}}},
        {"bot, room at both ends: on top", 1, {run5to7}, -1, true, false, -1, {{29, 30, 31, J}}},
        {"human, run ends with the ace", 0, {runQtoA}, -1, true, false, -1, {{J, 10, 11, 12}}},
        {"bot, run ends with the ace", 2, {runQtoA}, -1, true, false, -1, {{J, 10, 11, 12}}},
        {"human, run starts with the two", 0, {run2to4}, -1, true, false, -1, {{39, 40, 41, J}}},
        {"group of three", 0, {group3}, -1, true, false, -1, {{44, 31, 5, J}}},
        {"no room: nowhere, but flagged", 3, {fullRun}, -1, false, true, 0, {fullRun.first}},
        {"the first run decides; later groups untried",
         1,
         {group4, run5to7, group3},
         -1,
         true,
         false,
         -1,
         {group4.first, {29, 30, 31, J}, group3.first}},
        {"the first run decides for the human",
         0,
         {group4, run5to7, group3},
         -1,
         false,
         true,
         1,
         {group4.first, run5to7.first, group3.first}},
        {"a run with no room still decides",
         1,
         {fullRun, group3},
         -1,
         false,
         true,
         0,
         {fullRun.first, group3.first}},
        {"only the chosen meld",
         1,
         {run5to7, group3},
         1,
         true,
         false,
         -1,
         {run5to7.first, {44, 31, 5, J}}},
        {"pairs and full groups take no joker",
         1,
         {pair, group4},
         -1,
         false,
         false,
         -1,
         {pair.first, group4.first}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameCore::middleCardSetList.clear();
        for (const auto& [cards, type] : c.melds) lay(cards, type);
        MeldList before;
        for (const auto& [cards, type] : c.melds) before.push_back(cards);

        // The test pass runs first since acting changes the melds; both passes must give the same
        // answer and the same flags.
        for (bool action : {false, true}) {
            // Starting from the opposite value proves that the call writes the flag in both
            // directions and does not just leave it.
            GamePlayHelper::canAddTwoSide = !c.twoSide;  // stale value from an earlier call
            GamePlayHelper::middleSetIndex = -1;
            EXPECT_EQ(GamePlayHelper::isleJoker(J, c.player, action, c.only), c.added);
            EXPECT_EQ(GamePlayHelper::canAddTwoSide, c.twoSide);
            EXPECT_EQ(GamePlayHelper::middleSetIndex, c.setIndex);
            MeldList now;
            for (const MiddleCardSet& set : GameCore::middleCardSetList) {
                now.push_back(set.cardNumbers);
            }
            EXPECT_EQ(now, action ? c.after : before) << "action " << action;
        }
    }
    EXPECT_FALSE(GamePlayHelper::isleJoker(32, 1, true, -1));  // not a joker
}

TEST_F(TableMelds, AJokerInFrontShiftsTheTableCards) {
    RecordingView view;
    TableView::Set(&view);
    lay({10, 11, 12}, kSetRun);
    lay({44, 31, 5}, kSetGroup);
    // The ace closes the upper end, so even the human gets no choice and the joker goes to
    // position 0, after the run's table cards have shifted. In the group it is appended at
    // position 3 and nothing moves.
    ASSERT_TRUE(GamePlayHelper::isleJoker(J, 0, true, 0));
    ASSERT_TRUE(GamePlayHelper::isleJoker(J, 1, true, 1));
    EXPECT_EQ(view.calls,
              (std::vector<std::string>{"Shift 0", "Create 52 at 0_0 by 0 after 0.000000",
                                        "Create 52 at 1_3 by 1 after 0.000000"}));
}

}  // namespace
}  // namespace lumora::test
