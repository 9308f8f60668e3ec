// The frame on the card just drawn: on the drawn copy (not the other copy of the same
// card), following it, and gone at the next move.
#include "LiveTable.h"
#include "RackFixture.h"
#include "rack/DrawnCardMark.h"
#include "rack/RackCard.h"

namespace lumora::testing {
namespace {

class DrawnCardMark : public RackFixture {
protected:
    rack::DrawnCardMark* mark() {
        GO* o = gm()->frame.canvas->Find("DrawnCardMark");
        return o ? o->GetComponent<rack::DrawnCardMark>() : nullptr;
    }
    bool frameShown() { return mark() && mark()->frame && mark()->frame->activeSelf(); }
    V RackMiddle() const { return InRow(0, 960.0f); }
};

TEST_F(DrawnCardMark, TheDrawnCopyIsFramedUntilTheDiscard) {
    // The hand holds a 45 already; the draw brings the second copy.
    Deal({{0, 2, 4, 6, 45}, {13, 16, 19, 22, 25}, {27, 30, 33, 36}});
    ASSERT_NE(mark(), nullptr);
    Step();
    EXPECT_FALSE(frameShown());  // nothing drawn yet

    MyTurnToDraw();
    NextDraw(45);
    DragTo(DeckAt(), RackMiddle(), 20);
    Run(0.5);
    ASSERT_TRUE(frameShown());
    GO* marked = mark()->markedCard();
    ASSERT_NE(marked, nullptr);
    const auto* rc = marked->GetComponent<RackCard>();
    EXPECT_EQ(rc->code, 45);
    EXPECT_EQ(lumora::testing::LiveTable().playerCards[0][static_cast<size_t>(rc->slot)], 45);
    EXPECT_NE(rc->slot, 4);  // not the copy that was there before
    EXPECT_NEAR(mark()->frame->position().x, marked->position().x, 0.5f);
    EXPECT_NEAR(mark()->frame->position().y, marked->position().y, 0.5f);
    // Drawn over the rack's cards, in the same parent.
    EXPECT_EQ(mark()->frame->parent(), gm()->rack.playerCards->parent());
    EXPECT_GT(mark()->frame->GetSiblingIndex(), gm()->rack.playerCards->GetSiblingIndex());

    // Moved about within the rack it stays marked; the discard is a move and ends it.
    gm()->playSpeedTurn = 10.0f;  // the next player waits past the checks
    DragTo(Aim(Card(0)), DiscardAt(), 20);
    Step();
    EXPECT_FALSE(frameShown());
    EXPECT_EQ(mark()->markedCard(), nullptr);
    ExpectRecordsAgree();
}

TEST_F(DrawnCardMark, ATakenDiscardIsFramedToo) {
    Deal({{0, 2, 4, 6, 8}, {13, 16, 19, 22, 25}, {27, 30, 33, 36}});
    gm()->rack.ChangeDropCardsImageOnDropTable(40);
    gm()->playSpeedTurn = 10.0f;
    MyTurnToDraw();
    DragTo(PileAt(), RackMiddle(), 20);
    Run(0.5);
    ASSERT_TRUE(frameShown());
    EXPECT_EQ(mark()->markedCard()->GetComponent<RackCard>()->code, 40);
}

}  // namespace
}  // namespace lumora::testing
