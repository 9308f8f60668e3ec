// The pointer player plays the human's turn through pointer events alone.
#include "LiveTable.h"
#include "RackFixture.h"
#include "app/modes/PointerPlayer.h"

namespace lumora::testing {
namespace {

class PointerPlayerTurn : public RackFixture {
protected:
    rack::PointerPlayer* AddPlayer(uint64_t seed) {
        auto* p = gm()->gameObject()->AddComponent<rack::PointerPlayer>(*gm());
        p->seed = seed;
        return p;
    }
    bool PlayUntilTurnPasses(double seconds = 60.0) {
        return RunUntil([&] { return gm()->tableArea.shownTurn != 0 || gm()->match.handOverShown; },
                        seconds);
    }
};

TEST_F(PointerPlayerTurn, DrawsBuildsTheSeriesByDragOpensAddsAndDiscards) {
    // 9♥10♥J♥Q♥ and 4♦4♣4♠ are scattered over the rack; 8♠ fits the table's run.
    Table({{{42, 43, 44}, kSetRun}});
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
    EXPECT_EQ(lumora::testing::LivePile().size(), 1u);
    EXPECT_EQ(gm()->tableArea.shownTurn, 1);
    ExpectRecordsAgree();
}

TEST_F(PointerPlayerTurn, ChoosesPairsWhenTheSeriesFallShort) {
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
