// The match saved as the scene plays it: every position handed to the writer is one
// the saved-match reader takes back (the rack's rows holding the hand, the options
// agreeing with the table), the files on disk are the last of them, the statistics
// agree with what the watched run saw (and the panel shows them), and saving leaves play
// as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "SceneFixture.h"
#include "app/modes/SceneCheck.h"
#include "app/modes/WatchPlayer.h"
#include "app/modes/WatchRun.h"
#include "rules/Scoring.h"
#include "rules/TableJson.h"
#include "save/SaveFiles.h"
#include "shell/GameManager.h"

namespace {

namespace fs = std::filesystem;
namespace save = lumora::save;

struct RunFacts {
    lumora::match::WatchRunResult run;
    std::array<int, lumora::kPlayerCount> handsWonBy{};
    std::string lastTable;
};

// Plays `matches` watched matches of `seed`, saving into `dir` (empty: nowhere), and
// checks each saved position as it is handed over.
RunFacts playWatched(uint64_t seed, int matches, const fs::path& dir, long long* refused) {
    lumora::testing::SceneHarness scene(0.25);
    GameManager* gm = scene.BuildGame(seed);
    gm->recorder.Open(dir);
    if (refused) {
        gm->recorder.afterStep = [refused](const save::SavedMatch& m) {
            std::string why;
            if (!save::savedMatchFromJson(save::toJson(m), &why)) {
                if (++*refused == 1) ADD_FAILURE() << "step " << m.step << ": " << why;
            }
        };
    }
    WatchPlayer* watch = gm->gameObject()->AddComponent<WatchPlayer>(*gm);
    watch->matchesToPlay = matches;
    RunFacts facts;
    facts.run = lumora::match::RunWatchedMatches(scene.backend, *gm, *watch);
    for (int p = 0; p < lumora::kPlayerCount; ++p) facts.handsWonBy[p] = watch->handsWonBy[p];
    gm->recorder.Flush();
    facts.lastTable = lumora::toJson(gm->table);
    if (!dir.empty()) {
        const save::Loaded<save::Statistics> stats = save::StatisticsFile(dir).load();
        EXPECT_TRUE(stats.value) << stats.reason;
        if (stats.value) {
            EXPECT_EQ(*stats.value, gm->recorder.statistics());
        }
    }
    const save::Statistics& s = gm->recorder.statistics();
    EXPECT_EQ(s.matchesPlayed, facts.run.matches);
    EXPECT_EQ(s.matchesWon + s.matchesLost, s.matchesPlayed);
    EXPECT_EQ(s.handsPlayed, facts.run.hands);
    EXPECT_EQ(s.handsFinished, watch->handsWonBy[0]);
    // The rack counts the player's first openings of a hand as it lays them.
    EXPECT_EQ(s.openingsSeries, gm->rack.rackOpeningsSeries);
    EXPECT_EQ(s.openingsPairs, gm->rack.rackOpeningsPairs);
    // The panel shows the recorder's figures.
    gm->statistics.Refresh();
    EXPECT_FALSE(gm->statistics.figures().empty());
    if (!gm->statistics.figures().empty()) {
        EXPECT_EQ(gm->statistics.figures()[0].value, std::to_string(s.matchesPlayed));
    }
    EXPECT_EQ(gm->statistics.barHeights().size(), s.lastTotals.size());
    EXPECT_EQ(s.lastTotals.size(), static_cast<std::size_t>(facts.run.matches));
    if (!s.lastTotals.empty()) {
        EXPECT_EQ(s.lastTotals.back(), gm->table.playersTotalPoints[0]);
    }
    // The last match's result is the current streak's.
    EXPECT_EQ(s.currentStreak > 0, lumora::scoring::humanWinsMatch(gm->table.playersTotalPoints));
    return facts;
}

TEST(SavingScene, EveryStepIsSavedReadablyAndPlayIsUnchanged) {
    const fs::path dir = fs::temp_directory_path() / ("lumora-saving-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    long long refused = 0;
    const RunFacts saved = playWatched(31, 3, dir, &refused);
    EXPECT_EQ(saved.run.failure, "");
    EXPECT_EQ(refused, 0);

    // The file holds the last position: the table as the run left it.
    const save::Loaded<save::SavedMatch> loaded = save::MatchFile(dir).load();
    ASSERT_TRUE(loaded.value) << loaded.reason;
    EXPECT_EQ(lumora::toJson(loaded.value->table), saved.lastTable);
    EXPECT_TRUE(loaded.value->finished());

    // The same seed without saving plays the same matches.
    const RunFacts plain = playWatched(31, 3, {}, nullptr);
    EXPECT_EQ(plain.run.turns, saved.run.turns);
    EXPECT_EQ(plain.handsWonBy, saved.handsWonBy);
    EXPECT_EQ(plain.lastTable, saved.lastTable);
    fs::remove_all(dir);
}

}  // namespace

namespace {

// A match stopped in the middle and continued by a new scene on the same folder: the
// table comes back as saved, the scene agrees with the rules at every turn after it,
// and the match plays to its end.
TEST(SavingScene, AStoppedMatchIsContinuedWhereItWasSaved) {
    const fs::path dir = fs::temp_directory_path() / ("lumora-resume-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const long long stopAt : {40LL, 170LL, 333LL}) {
        SCOPED_TRACE(stopAt);
        fs::remove(dir / save::MatchFile::kFileName);
        {
            lumora::testing::SceneHarness scene(0.25);
            GameManager* gm = scene.BuildGame(41);
            gm->recorder.Open(dir);
            gm->gameObject()->AddComponent<WatchPlayer>(*gm);
            ASSERT_TRUE(scene.RunUntil([gm, stopAt] { return gm->recorder.match().step >= stopAt; },
                                       36000.0));
            gm->recorder.Flush();
        }  // the scene goes as a closed window would: nothing more is saved
        const save::Loaded<save::SavedMatch> saved = save::MatchFile(dir).load();
        ASSERT_TRUE(saved.value) << saved.reason;
        ASSERT_FALSE(saved.value->finished());

        lumora::testing::SceneHarness scene(0.25);
        GameManager* gm = scene.BuildGame(99);  // another seed: nothing comes from the deal
        gm->recorder.Open(dir);
        ASSERT_TRUE(gm->recorder.FindUnfinished());
        ASSERT_TRUE(scene.RunUntil([gm] { return gm->tableArea.isGameStarted; }, 60.0));
        EXPECT_EQ(lumora::toJson(gm->table), lumora::toJson(saved.value->table));
        EXPECT_EQ(gm->recorder.match().step, saved.value->step);
        EXPECT_EQ(lumora::match::checkTurn(*gm), "");

        WatchPlayer* watch = gm->gameObject()->AddComponent<WatchPlayer>(*gm);
        watch->matchesToPlay = 1;
        const lumora::match::WatchRunResult run =
            lumora::match::RunWatchedMatches(scene.backend, *gm, *watch);
        EXPECT_EQ(run.failure, "");
        EXPECT_EQ(run.matches, 1);
        EXPECT_EQ(gm->table.numOfPlayedGame, gm->table.finishNum);
    }
    fs::remove_all(dir);
}

}  // namespace
