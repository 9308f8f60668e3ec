// Click to move: a click selects a rack card, a click on a place moves it there the
// way a drop there would; a click on the deck or the pile draws.
#include "LiveTable.h"
#include "RackFixture.h"

namespace lumora::testing {
namespace {

// Plays whole clicks through the pointer and checks the rack rows, the selection and the table
// records after each one. A test deals the hand, sets the turn where the click depends on it, then
// usually clicks twice: once on a card to select it, once on the target. Cards are held by pointer
// from before the move, because a row index may name another card afterwards.
class ClickToMove : public RackFixture {
protected:
    // Fourteen cards with no series: 5 + 5 + 4.
    void DealFourteen() { Deal({{0, 2, 4, 6, 8}, {13, 16, 19, 22, 25}, {27, 30, 33, 36}}); }
    // Press and release fall on the same point with no move between, which keeps this from being a
    // drag. The 0.6 s lets the movement settle before positions are read.
    void Click(V at) {
        Down(at);
        Up(at);
        Run(0.6);
    }
    GO* RowCard(int r, int i) { return (*gm()->rack.RowList(r))[static_cast<size_t>(i)].Get(); }
    GO* Selected() { return gm()->rack.selectedCard.Get(); }
    int Held() const { return lumora::testing::LiveTable().countTheCards(kHumanPlayer); }
};

TEST_F(ClickToMove, AClickSelectsRaisesAndFramesTheCardAndASecondClickPutsItBack) {
    DealFourteen();
    GO* card = RowCard(2, 1);
    // Taken before the click, since selecting the card changes its position.
    const V rest = At(card);
    Click(Aim(card));
    ASSERT_EQ(Selected(), card);
    EXPECT_GT(At(card).y, rest.y + 10.0f) << "raised above its place";
    ASSERT_TRUE(gm()->rack.selectionFrame);
    EXPECT_TRUE(gm()->rack.selectionFrame->activeInHierarchy());
    EXPECT_EQ(RowCodes(2), (std::vector<int>{27, 30, 33, 36}));
    Click(Aim(card));
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_FALSE(gm()->rack.selectionFrame->activeInHierarchy());
    EXPECT_NEAR(At(card).y, rest.y, 0.5f);
    ExpectRecordsAgree();
}

TEST_F(ClickToMove, AClickOnAPlaceInTheRackMovesTheSelectedCardThere) {
    // Onto another row's card, into the empty end of a row, along its own row.
    struct Case {
        int fromRow, fromIndex;
        int toRow;
        // For example -3 gives index 2, the card 30 of row 2, and -5 gives index 4, the card 25 of
        // row 1; 1500 is used as it stands.
        float toX;  // canvas x of the place clicked; <0: the middle of card -toX-1 of toRow
        int code;
    };
    for (const Case& c : {Case{0, 0, 2, -3.0f, 0}, Case{2, 3, 0, 1500.0f, 36}, Case{1, 0, 1, -5.0f, 13}}) {
        SCOPED_TRACE(c.code);
        Rebuild();
        DealFourteen();
        GO* card = RowCard(c.fromRow, c.fromIndex);
        Click(Aim(card));
        ASSERT_EQ(Selected(), card);
        const V to = c.toX < 0 ? Aim(RowCard(c.toRow, static_cast<int>(-c.toX) - 1)) : InRow(c.toRow, c.toX);
        Click(to);
        EXPECT_EQ(Selected(), nullptr);
        EXPECT_EQ(gm()->rack.LineOfCard(card), c.toRow);
        const auto codes = RowCodes(c.toRow);
        EXPECT_NE(std::find(codes.begin(), codes.end(), c.code), codes.end());
        // Here the card 13 starts at the front of row 1, so finding it in that row would prove
        // nothing; it must also have left the front.
        if (c.fromRow == c.toRow) {
            EXPECT_NE(codes.front(), c.code) << "moved along its row";
        }
        EXPECT_EQ(Held(), 14);
        ExpectRecordsAgree();
    }
}

TEST_F(ClickToMove, ADragWhileACardIsSelectedDragsTheCardUnderThePointer) {
    DealFourteen();
    GO* selected = RowCard(0, 0);
    GO* dragged = RowCard(1, 1);
    Click(Aim(selected));
    ASSERT_EQ(Selected(), selected);
    // The press lands on 16 while 0 is selected: 16 must travel to row 2, 0 must stay in row 0,
    // and the selection must end.
    DragTo(Aim(dragged), InRow(2, 1500.0f));
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_EQ(gm()->rack.LineOfCard(dragged), 2);
    EXPECT_EQ(gm()->rack.LineOfCard(selected), 0);
    ExpectRecordsAgree();
}

TEST_F(ClickToMove, AClickOnTheDeckDrawsAndOnTheDiscardAreaDiscards) {
    DealFourteen();
    MyTurnToDraw();
    NextDraw(45);
    Click(DeckAt());
    EXPECT_EQ(Held(), 15);
    EXPECT_TRUE(gm()->rack.canThrowCard);
    EXPECT_EQ(Selected(), nullptr) << "the card drawn goes to its row, not selected";
    GO* card = RowCard(1, 2);
    // Read before the discard takes the card off the rack, and not assumed to be 19, since the
    // drawn 45 may have shifted the row.
    const int code = gm()->rack.FindCardNum(card);
    Click(Aim(card));
    Click(DiscardAt());
    EXPECT_EQ(lumora::testing::PileCodes(), (std::vector<int>{code}));
    EXPECT_EQ(Held(), 14);
    EXPECT_EQ(gm()->tableArea.shownTurn, 1);
    ExpectRecordsAgree();
}

TEST_F(ClickToMove, BeforeDrawingAClickOnTheDiscardAreaDiscardsNothing) {
    DealFourteen();
    MyTurnToDraw();
    GO* card = RowCard(0, 1);
    Click(Aim(card));
    Click(DiscardAt());
    EXPECT_EQ(Held(), 14);
    EXPECT_EQ(gm()->rack.LineOfCard(card), 0);
    EXPECT_TRUE(lumora::testing::PileCodes().empty());
    ExpectRecordsAgree();
}

TEST_F(ClickToMove, AClickOnThePileTakesTheTopDiscard) {
    DealFourteen();
    SetPile({40});
    MyTurnToDraw();
    Click(PileAt());
    EXPECT_EQ(Held(), 15);
    // Fifteen cards would also result from a deck draw; this flag and the emptied pile show where
    // the card came from.
    EXPECT_TRUE(gm()->rack.isCardPullFromCorner);
    EXPECT_TRUE(lumora::testing::PileCodes().empty());
    ExpectRecordsAgree();
}

TEST_F(ClickToMove, AClickOnAMeldAddsTheSelectedCardThatFits) {
    Table({{{42, 43, 44}, kSetRun}});
    Deal({{45, 0, 2, 20, 34}, {15, 35, 24}, {41, 50, 36, 7, 29}});
    // A card can be added to a meld only after opening and drawing, so both are set up before the
    // clicks. The 45 extends the run 42, 43, 44 at its upper end.
    lumora::testing::LiveTable().playerData_didOpenned[0] = true;
    MyTurnDrawn();
    GO* card = RowCard(0, 0);
    Click(Aim(card));
    Click(PointerOverMeld(0));
    EXPECT_EQ(MeldCodes(0), (CardList{42, 43, 44, 45}));
    EXPECT_EQ(gm()->rack.rackAdditions, 1);
    ExpectRecordsAgree();
}

}  // namespace
}  // namespace lumora::testing
