// The two arrangement buttons under the rack.
#include "localization/LocalizationManager.h"
#include "LiveTable.h"
#include "RackFixture.h"
#include "localization/LearningTexts.h"

namespace lumora::testing {
namespace {

using RackArrangement = RackFixture;

TEST_F(RackArrangement, ThePairsButtonFirstChoosesPairsThenPutsPairsSideBySide) {
    // A series stands on the rack (tinted); the two 5♦ are apart.
    Deal({{33, 34, 35, 3}, {20, 3, 45}, {7, 29}});
    GameManager* g = gm();
    ASSERT_TRUE(Card(0)->GetChild(0)->activeSelf());
    std::vector<V> before;
    for (int s = 0; s < 9; ++s) before.push_back(At(Card(s)));

    Press(g->rack.ciftDizButton.Get());
    Run(0.5);
    EXPECT_TRUE(lumora::testing::LiveTable().isClickedCiftButton);
    EXPECT_FALSE(Card(0)->GetChild(0)->activeSelf());  // no tints in pairs mode
    EXPECT_EQ(g->tableArea.totalScoreText->text, lumora::learning::InHandLabel(2 * lumora::testing::LiveTable().getPunishmentPoint(0)));
    EXPECT_EQ(g->rack.CiftDizBtnText->text, LocalizationManager::Localize("ÇİFT\nDİZ"));
    for (int s = 0; s < 9; ++s) EXPECT_NEAR(At(Card(s)).x, before[static_cast<size_t>(s)].x, 0.01f);

    Press(g->rack.ciftDizButton.Get());
    Run(0.5);
    EXPECT_EQ(RowCodes(0), (std::vector<int>{3, 3, 7, 20, 29, 33}));
    // The two equal cards are side by side and kept their slots and names.
    EXPECT_EQ((*g->rack.RowList(0))[0]->name(), "Card_3");
    EXPECT_EQ((*g->rack.RowList(0))[1]->name(), "Card_5");
    ExpectRecordsAgree();
    for (int r = 0; r < 3; ++r) ExpectRowLaidOut(r);
}

TEST_F(RackArrangement, AfterASeriesOpeningThePairsButtonDoesNothing) {
    Deal({{33, 34, 35}, {3, 20, 3}, {}});
    lumora::testing::LiveTable().playerData_didOpenned[0] = true;
    Press(gm()->rack.ciftDizButton.Get());
    Press(gm()->rack.ciftDizButton.Get());
    EXPECT_FALSE(lumora::testing::LiveTable().isClickedCiftButton);
    EXPECT_EQ(RowCodes(1), (std::vector<int>{3, 20, 3}));
}

TEST_F(RackArrangement, TheSeriesButtonPutsRunsAndGroupsTogetherAtAnyTime) {
    Deal({{33, 0, 2, 20, 34}, {15, 45, 35, 24}, {41, 50, 36, 7, 29}});
    SetTurn(2, false, false);  // not the human's turn: arranging still works
    Press(gm()->rack.seriDizButton.Get());
    Run(0.5);
    EXPECT_GE(gm()->rack.rackReading.seriCount, 51);
    EXPECT_EQ(lumora::testing::LiveTable().countTheCards(0), 14);
    ExpectRecordsAgree();
    // Not while an opening or a joker choice is being carried out.
    gm()->tableArea.canTouchable = false;
    const auto upper = RowCodes(0);
    gm()->rack.RebuildRows(RowCodes(2), RowCodes(1), upper);
    const auto shuffled = RowCodes(0);
    Press(gm()->rack.seriDizButton.Get());
    EXPECT_EQ(RowCodes(0), shuffled);
}

}  // namespace
}  // namespace lumora::testing
