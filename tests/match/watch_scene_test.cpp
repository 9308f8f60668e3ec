// Watch mode on the headless backend: whole seeded matches play themselves, the
// scene checked against the rules after every turn and at every hand start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LiveTable.h"
#include "SceneFixture.h"
#include "app/modes/SceneCheck.h"
#include "app/modes/WatchPlayer.h"
#include "app/modes/WatchRun.h"
#include "engine/Engine.h"
#include "shell/GameManager.h"

namespace {

TEST(WatchMode, SeededMatchesPlayToTheirEndWithTheSceneInStep) {
    for (uint64_t seed : {21u, 22u}) {
        SCOPED_TRACE(seed);
        lumora::testing::SceneHarness scene(0.25);
        GameManager* gm = scene.BuildGame(seed);
        WatchPlayer* watch = gm->gameObject()->AddComponent<WatchPlayer>(*gm);
        // The expected totals below follow from this: two matches of finishNum hands each, so the
        // hand count must be 2 * finishNum.
        watch->matchesToPlay = 2;
        const lumora::match::WatchRunResult run =
            lumora::match::RunWatchedMatches(scene.backend, *gm, *watch);
        EXPECT_EQ(run.failure, "");
        EXPECT_EQ(run.matches, 2);
        EXPECT_EQ(run.hands, 2 * lumora::testing::LiveTable().finishNum);
        EXPECT_GT(watch->turnsPlayed, 0);
        // Each hand is counted once, either as ended by an empty deck or under the seat that won
        // it, so the sum must equal the hands run.
        int finished = watch->handsDeckEmpty;
        for (int n : watch->handsWonBy) finished += n;
        EXPECT_EQ(finished, run.hands);
    }
}

// The per-turn check compares names without building them; a name that is only
// nearly right must still be caught, and a leak between clean-ups still named.
TEST(WatchMode, TheChecksStillCatchNearlyRightNamesAndLeaks) {
    lumora::testing::SceneHarness scene(0.25);
    GameManager* gm = scene.BuildGame(21);
    gm->gameObject()->AddComponent<WatchPlayer>(*gm);
    // Waits for a first meld on the table, because middleSmallCardObjects[0][0] is read further
    // down.
    ASSERT_TRUE(
        scene.RunUntil([gm] { return !gm->tableArea.middleSmallCardObjects.empty(); }, 3600.0));
    const long long turns = gm->match.turnsPassed;  // checked where a turn has just ended
    ASSERT_TRUE(scene.RunUntil([gm, turns] { return gm->match.turnsPassed > turns; }, 60.0));
    ASSERT_EQ(lumora::match::checkTurn(*gm), "");

    // Gives the object a wrong name, expects checkTurn to report it, then puts the name back and
    // expects silence, so every case starts from a scene in step.
    const auto expectCaught = [gm](engine::GameObject* o, const std::string& wrong,
                                   const std::string& said) {
        const std::string name = o->name();
        o->SetName(wrong);
        EXPECT_NE(lumora::match::checkTurn(*gm).find(said), std::string::npos) << wrong;
        o->SetName(name);
        EXPECT_EQ(lumora::match::checkTurn(*gm), "");
    };
    engine::GameObject* tableCard = gm->tableArea.middleSmallCardObjects[0][0].Get();
    ASSERT_NE(tableCard, nullptr);
    // Read as numbers, 00 and 0 are equal, so only a comparison of the exact text catches this
    // name.
    expectCaught(tableCard, "Element_0_00", "Element_0_0 is named Element_0_00");
    expectCaught(tableCard, "Element_00_0", "is named");
    engine::GameObject* rackCard = nullptr;
    for (int r = 0; r < 3 && !rackCard; ++r)
        for (const auto& h : *gm->rack.RowList(r))
            if (h && h->name().size() == 6) rackCard = h.Get();  // "Card_<one digit>"
    ASSERT_NE(rackCard, nullptr);
    // The character after "Card_": for Card_7 this is "7", and the wrong names become "Card_07",
    // "Card_7 " and "Card_+7".
    const std::string slot = rackCard->name().substr(5);
    for (const std::string& wrong : {"Card_0" + slot, "Card_" + slot + " ", "Card_+" + slot})
        expectCaught(rackCard, wrong, wrong + " stands for slot " + slot);

    lumora::match::SceneChecker checker;
    std::vector<std::string> said;
    // Runs once per LoadNewHand. The first call finds nothing to report and then adds an object,
    // so the second must name it as one extra. The third must be silent again, though this test
    // never destroys Leftover. The lambda holds checker and said by reference, so it is cleared
    // before they go out of scope.
    gm->match.afterHandCleanUp = [&] {
        said.push_back(checker.afterCleanUp());
        if (said.size() == 1) engine::GameObject::Create("Leftover");
    };
    for (int hand = 0; hand < 3; ++hand) {
        gm->match.LoadNewHand();
        ASSERT_TRUE(scene.RunUntil([gm] { return gm->tableArea.isGameStarted; }, 60.0));
    }
    // Asserted, since the lines below index all three entries.
    ASSERT_EQ(said.size(), 3u);
    EXPECT_EQ(said[0], "");
    EXPECT_NE(said[1].find("(+1 Leftover)"), std::string::npos) << said[1];
    EXPECT_EQ(said[2], "");
    gm->match.afterHandCleanUp = nullptr;
}

}  // namespace
