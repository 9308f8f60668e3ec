// The statistics panel on the whole scene: opened from the options pop-up, it shows the
// recorder's figures and chart and follows the language; the reset asks first, and only
// the confirm forgets the figures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "SceneFixture.h"
#include "engine/Components.h"
#include "localization/StatsTexts.h"
#include "localization/Varnel.h"
#include "save/SaveFiles.h"
#include "shell/GameManager.h"
#include "shell/TableScene.h"

using engine::GameObject;

namespace {

class StatisticsPanelScene : public lumora::testing::SceneFixture {
protected:
    GameManager* Open() {
        lumora::shell::TableSceneOptions options;
        options.splash = false;
        options.dealAnimation = false;
        scene.random.Seed(21);
        scene.gm = lumora::shell::BuildGameScene(options);
        Step();
        Click("OptionsButton");
        Run(0.6);  // slid in
        Click("StatisticsButton");
        Step();
        return gm();
    }
    void Click(const std::string& name) {
        GameObject* target = GameObject::FindGlobal(name);
        if (!target && gm()) target = gm()->frame.canvas->FindDeep(name);
        ASSERT_NE(target, nullptr) << name;
        backend().Click(target->position());
    }
    std::string figure(const std::string& key) {
        for (const auto& f : gm()->statistics.figures())
            if (f.label == lumora::StatsText(key)) return f.value;
        return "?";
    }
};

TEST_F(StatisticsPanelScene, OpensFromTheOptionsAndShowsTheFigures) {
    GameManager* gm = Open();
    ASSERT_TRUE(gm->statistics.isOpen());
    // Drawn over the options it was opened from.
    GameObject* panel = gm->frame.popUpPanel->Find("StatisticsPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetSiblingIndex(), gm->frame.popUpPanel->childCount() - 1);
    EXPECT_EQ(figure("stats.played"), "0");
    EXPECT_EQ(figure("stats.bestMatch"), "-");
    EXPECT_TRUE(gm->statistics.barHeights().empty());
}

TEST_F(StatisticsPanelScene, ShowsTheKeptFiguresFollowsTheLanguageAndResetsOnlyOnConfirm) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("lumora-stats-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    lumora::save::Statistics kept;
    kept.matchesPlayed = 4;
    kept.matchesWon = 1;
    kept.matchesLost = 3;
    kept.bestMatchTotal = -50;
    kept.longestStreak = 1;
    kept.lastTotals = {120, -50, 300, 80};
    ASSERT_TRUE(lumora::save::StatisticsFile(dir).save(kept));

    Varnel::Localization::Language = "en";
    GameManager* gm = Open();
    gm->recorder.Open(dir);
    Step();
    EXPECT_EQ(figure("stats.played"), "4");
    EXPECT_EQ(figure("stats.winRate"), "25%");
    EXPECT_EQ(figure("stats.bestMatch"), "-50");
    // A bar per match from the zero line, the highest total the tallest.
    const std::vector<float>& bars = gm->statistics.barHeights();
    ASSERT_EQ(bars.size(), 4u);
    EXPECT_LT(bars[1], 0.0f);
    EXPECT_GT(bars[2], bars[0]);
    EXPECT_GT(bars[0], bars[3]);

    Varnel::Localization::Language = "de";
    Step();
    EXPECT_EQ(gm->statistics.figures()[0].label, "Gespielte Partien");
    Varnel::Localization::Language = "en";
    Step();

    // The first press asks; taking the question back keeps every figure.
    Click("ResetButton");
    EXPECT_TRUE(gm->statistics.asking());
    Click("CloseButton");
    EXPECT_FALSE(gm->statistics.asking());
    EXPECT_TRUE(gm->statistics.isOpen());
    EXPECT_EQ(gm->recorder.statistics(), kept);
    // Asked again and confirmed: the figures go, on screen and in the file.
    Click("ResetButton");
    Click("ResetButton");
    Step();
    EXPECT_FALSE(gm->statistics.asking());
    EXPECT_EQ(figure("stats.played"), "0");
    EXPECT_TRUE(gm->statistics.barHeights().empty());
    gm->recorder.Flush();
    const auto onDisk = lumora::save::StatisticsFile(dir).load();
    ASSERT_TRUE(onDisk.value) << onDisk.reason;
    EXPECT_EQ(onDisk.value->matchesPlayed, 0);
    Click("CloseButton");
    EXPECT_FALSE(gm->statistics.isOpen());
    Varnel::Localization::Language = "tr";
    fs::remove_all(dir);
}

}  // namespace
