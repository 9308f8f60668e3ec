// Watch mode on the headless backend: whole seeded matches play themselves, the
// scene checked against the rules after every turn and at every hand start.
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "core/GameCore.h"
#include "match/WatchPlayer.h"
#include "match/WatchRun.h"
#include "shell/GameManager.h"

namespace {

TEST(WatchMode, SeededMatchesPlayToTheirEndWithTheSceneInStep) {
    for (uint64_t seed : {21u, 22u}) {
        SCOPED_TRACE(seed);
        lumora::testing::SceneHarness scene(0.25);
        GameManager* gm = scene.BuildGame(seed);
        WatchPlayer* watch = gm->gameObject()->AddComponent<WatchPlayer>();
        watch->matchesToPlay = 2;
        const lumora::match::WatchRunResult run =
            lumora::match::RunWatchedMatches(scene.backend, *gm, *watch);
        EXPECT_EQ(run.failure, "");
        EXPECT_EQ(run.matches, 2);
        EXPECT_EQ(run.hands, 2 * lumora::GameCore::finishNum);
        EXPECT_GT(watch->turnsPlayed, 0);
        int finished = watch->handsDeckEmpty;
        for (int n : watch->handsWonBy) finished += n;
        EXPECT_EQ(finished, run.hands);
    }
}

}  // namespace
