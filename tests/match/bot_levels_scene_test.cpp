// The computer players' level on the whole scene: a hard player's turns worked out on
// a worker thread (as the window does) play exactly as the same turns worked out
// when they are played, and the scene stays in step with the rules either way.
#include <gtest/gtest.h>

#include <array>

#include "LiveTable.h"
#include "SceneFixture.h"
#include "app/modes/WatchPlayer.h"
#include "app/modes/WatchRun.h"
#include "settings/StoredKeys.h"
#include "shell/GameManager.h"
#include "match/BotThinking.h"

namespace {

struct Played {
    std::string failure;
    int hands = 0;
    std::array<int, lumora::kPlayerCount> totals{};
};

Played watchOneHand(bool offTheFrameLoop) {
    lumora::testing::SceneHarness scene(0.25);
    scene.store.SetString(lumora::settings::keys::BotLevel, "hard");
    scene.store.SetInt(lumora::settings::keys::GameLenght, 1);
    lumora::match::ThinkOffTheFrameLoop(offTheFrameLoop);
    GameManager* gm = scene.BuildGame(41);
    WatchPlayer* watch = gm->gameObject()->AddComponent<WatchPlayer>(*gm);
    watch->matchesToPlay = 1;
    const lumora::match::WatchRunResult run =
        lumora::match::RunWatchedMatches(scene.backend, *gm, *watch);
    lumora::match::ThinkOffTheFrameLoop(false);
    Played p;
    p.failure = run.failure;
    p.hands = run.hands;
    p.totals = lumora::testing::LiveTable().playersTotalPoints;
    EXPECT_EQ(gm->bots[1].options().level, lumora::BotLevel::Hard);
    return p;
}

TEST(BotLevelsInTheScene, HardTurnsWorkedOutOnAWorkerPlayAsOnTheFrameLoop) {
    const Played onTheLoop = watchOneHand(false);
    const Played offTheLoop = watchOneHand(true);
    EXPECT_EQ(onTheLoop.failure, "");
    EXPECT_EQ(offTheLoop.failure, "");
    EXPECT_EQ(onTheLoop.hands, 1);
    EXPECT_EQ(offTheLoop.hands, 1);
    EXPECT_EQ(onTheLoop.totals, offTheLoop.totals);
}

}  // namespace
