// The pointer player plays the human's turn through pointer events alone.
#include "LiveTable.h"
#include "RackFixture.h"
#include "app/modes/Autoplay.h"
#include "app/modes/PointerPlayer.h"
#include "engine/Input.h"
#include "SceneFixture.h"

namespace lumora::testing {
namespace {

// The player is a component on the game's own object, so it acts while the scene runs. A test
// prepares the table and the turn first, then lets time pass and judges the result from the rules
// and the rack's counters.
class PointerPlayerTurn : public RackFixture {
protected:
    // The seed is set before the scene next runs, so the player's first gesture already depends on
    // it.
    rack::PointerPlayer* AddPlayer(uint64_t seed) {
        auto* p = gm()->gameObject()->AddComponent<rack::PointerPlayer>(*gm());
        p->seed = seed;
        return p;
    }
    // Needs seat 0 to be the shown turn already, otherwise it returns at once. It is false if
    // neither the turn passes nor the hand ends within the time given.
    bool PlayUntilTurnPasses(double seconds = 60.0) {
        return RunUntil([&] { return gm()->tableArea.shownTurn != 0 || gm()->match.handOverShown; },
                        seconds);
    }
};

TEST_F(PointerPlayerTurn, DrawsBuildsTheSeriesByDragOpensAddsAndDiscards) {
    // 9♥10♥J♥Q♥ and 4♦4♣4♠ are scattered over the rack; 8♠ fits the table's run.
    Table({{{42, 43, 44}, kSetRun}});
    // The two series total 39 + 12 = 51, exactly the minimum, so the player must bring both
    // together before it can open.
    Deal({{33, 0, 2, 20, 34}, {15, 45, 35, 24}, {41, 50, 36, 7, 29}});
    auto* player = AddPlayer(3);
    MyTurnToDraw();
    NextDraw(30);
    ASSERT_TRUE(PlayUntilTurnPasses());
    EXPECT_EQ(player->stuck(), "");
    EXPECT_GT(player->gestures, 6);  // the series were built card by card
    EXPECT_TRUE(lumora::testing::LiveTable().playerData_didOpenned[0]);
    EXPECT_EQ(gm()->rack.rackOpeningsSeries, 1);
    EXPECT_GE(gm()->rack.rackAdditions, 1);
    // The draw came from the deck, so the pile holds just the player's own discard.
    EXPECT_EQ(lumora::testing::LivePile().size(), 1u);
    EXPECT_EQ(gm()->tableArea.shownTurn, 1);
    ExpectRecordsAgree();
}

TEST_F(PointerPlayerTurn, ChoosesPairsWhenTheSeriesFallShort) {
    // Five pairs lie apart over the rows (0, 1, 3, 13 and 17), the fewest that open, and the cards
    // contain no run or set to open with instead.
    Deal({{0, 17, 0, 1, 30}, {3, 13, 1, 3, 45}, {13, 17, 40, 50}});
    AddPlayer(5);
    MyTurnToDraw();
    NextDraw(22);
    ASSERT_TRUE(PlayUntilTurnPasses());
    EXPECT_TRUE(lumora::testing::LiveTable().playerData_isPair[0]);
    EXPECT_EQ(gm()->rack.rackOpeningsPairs, 1);
    ExpectRecordsAgree();
}

}  // namespace
}  // namespace lumora::testing

namespace lumora::testing {
namespace {

// The same turn played by clicks only and by keys only.
class PointerPlayerModes : public RackFixture, public ::testing::WithParamInterface<rack::PointerPlayer::Mode> {};

// Same deal and seed as the drag test, so the rack must be put in order and opened without its
// main gesture.
TEST_P(PointerPlayerModes, DrawsOpensAddsAndDiscardsWithoutADrag) {
    gm()->keys.Build();
    Table({{{42, 43, 44}, kSetRun}});
    Deal({{33, 0, 2, 20, 34}, {15, 45, 35, 24}, {41, 50, 36, 7, 29}});
    auto* player = gm()->gameObject()->AddComponent<rack::PointerPlayer>(*gm());
    player->seed = 3;
    player->mode = GetParam();
    MyTurnToDraw();
    NextDraw(30);
    bool dragged = false;
    bool pressed = false;
    // The flags gather with |= at every check, so a drag or press that is over before the turn
    // ends still counts. A stuck player also ends the wait, and its reason is then reported below
    // instead of a bare timeout.
    ASSERT_TRUE(RunUntil([&] {
        dragged |= engine::Input::IsDragging();
        pressed |= engine::Input::PointerHeld();
        return gm()->tableArea.shownTurn != 0 || !player->stuck().empty();
    }, 60.0));
    EXPECT_EQ(player->stuck(), "");
    EXPECT_FALSE(dragged);
    // Clicking holds the pointer down for a moment, so this can be demanded of the keys player
    // only.
    if (GetParam() == rack::PointerPlayer::Mode::Keys) EXPECT_FALSE(pressed) << "the keys player touched the pointer";
    EXPECT_TRUE(lumora::testing::LiveTable().playerData_didOpenned[0]);
    EXPECT_GE(gm()->rack.rackAdditions, 1);
    EXPECT_EQ(lumora::testing::LivePile().size(), 1u);
    ExpectRecordsAgree();
}

INSTANTIATE_TEST_SUITE_P(ClicksAndKeys, PointerPlayerModes,
                         ::testing::Values(rack::PointerPlayer::Mode::Click, rack::PointerPlayer::Mode::Keys),
                         [](const auto& info) {
                             // The test framework accepts only letters, digits and underscores in
                             // these suffixes.
                             return info.param == rack::PointerPlayer::Mode::Click ? "Click" : "Keys";
                         });

// A whole hand of the real game, seat 0 played by clicks only or by keys only; the
// rack and the rules agree after every turn.
class WholeHandByMode : public SceneFixture, public ::testing::WithParamInterface<rack::PointerPlayer::Mode> {};

TEST_P(WholeHandByMode, SeatZeroPlaysAHandToItsEnd) {
    BuildGame(21);
    rack::PointerPlayer* player = rack::AddPointerPlayer(*gm(), 1, 21, true);
    player->mode = GetParam();
    bool dragged = false;
    bool pressed = false;
    std::string rackProblem;
    // No seat has this number, so the first check cannot be taken for the end of seat 0's turn.
    int lastTurn = -1;
    ASSERT_TRUE(RunUntil([&] {
        dragged |= engine::Input::IsDragging();
        // Presses are left out once the end of the hand is shown; drags are still counted then.
        if (!gm()->match.handOverShown) pressed |= engine::Input::PointerHeld();
        // Checked as seat 0's turn passes on.
        const int turn = gm()->tableArea.shownTurn;
        // True only at the change from seat 0 to another seat. The first problem found is kept, so
        // later turns cannot overwrite it.
        if (lastTurn == 0 && turn != 0 && rackProblem.empty() && !gm()->match.handOverShown)
            rackProblem = rack::CheckRackAfterTurn(*gm());
        // Must follow the comparison above, or the change of turn would never be seen.
        lastTurn = turn;
        return player->handsFinished >= 1 || !player->stuck().empty();
    }, 3000.0));
    EXPECT_EQ(player->stuck(), "");
    EXPECT_EQ(rackProblem, "");
    EXPECT_FALSE(dragged);
    if (GetParam() == rack::PointerPlayer::Mode::Keys) EXPECT_FALSE(pressed) << "the keys player touched the pointer";
    // Guards against a hand that ends with the player having hardly acted, which would satisfy the
    // other checks.
    EXPECT_GT(player->gestures, 10);
}

INSTANTIATE_TEST_SUITE_P(ClicksAndKeys, WholeHandByMode,
                         ::testing::Values(rack::PointerPlayer::Mode::Click, rack::PointerPlayer::Mode::Keys),
                         [](const auto& info) {
                             return info.param == rack::PointerPlayer::Mode::Click ? "Click" : "Keys";
                         });

}  // namespace
}  // namespace lumora::testing
