// Adding rack cards to table melds: by drop, by the add button, jokers both ways.
#include "RackFixture.h"

namespace lumora::testing {
namespace {

class RackAdding : public RackFixture {
protected:
    void SetUp() override {
        RackFixture::SetUp();
        GameCore::playerData_didOpenned[0] = true;
    }
    int Held() const { return GameAI::countTheCards(kHumanPlayer); }
    const CardList& Meld(int m) const { return GameCore::middleCardSetList[static_cast<size_t>(m)].cardNumbers; }
    GO* CardWithCode(int code) {
        for (int r = 0; r < 3; ++r)
            for (const auto& h : *gm()->RowList(r))
                if (gm()->FindCardNum(h.Get()) == code) return h.Get();
        return nullptr;
    }
    void DropOnMeld(int code, int m) {
        GO* card = CardWithCode(code);
        ASSERT_NE(card, nullptr);
        DragTo(Aim(card), PointerOverMeld(m), 25);
    }
};

TEST_F(RackAdding, TheAddButtonAlwaysLeavesOneCardToDiscard) {
    Table({{{29, 30, 31}, kSetRun}, {{42, 43, 44}, kSetRun}});  // 5♥6♥7♥, 5♠6♠7♠
    Deal({{28, 32, 41}});                                        // 4♥ 8♥ 4♠: all fit
    MyTurnDrawn();
    Press(gm()->isleButton.Get());
    Run(0.5);
    EXPECT_EQ(Held(), 1);
    EXPECT_EQ(Meld(0).size() + Meld(1).size(), 8u);
    ExpectRecordsAgree();
    // With one card left the button says so and adds nothing.
    Press(gm()->isleButton.Get());
    EXPECT_EQ(Messages("İşleyemezsiniz! Kartı atıp bitirebilirsiniz!"), 1);
    EXPECT_EQ(Held(), 1);
}

TEST_F(RackAdding, TheAddButtonDoesNothingBeforeOpeningOrDrawingAndNeverTakesAJoker) {
    Table({{{29, 30, 31}, kSetRun}});
    Deal({{52, 28, 0}});
    GameCore::playerData_didOpenned[0] = false;
    MyTurnDrawn();
    Press(gm()->isleButton.Get());
    EXPECT_EQ(Held(), 3);
    GameCore::playerData_didOpenned[0] = true;
    MyTurnToDraw();
    Press(gm()->isleButton.Get());
    EXPECT_EQ(Held(), 3);
    MyTurnDrawn();
    Press(gm()->isleButton.Get());
    Run(0.5);
    EXPECT_EQ(Held(), 2);
    EXPECT_EQ(Meld(0), (CardList{28, 29, 30, 31}));
    EXPECT_EQ(GameLogic::playerCards[0][0], kJoker);
    ExpectRecordsAgree();
}

TEST_F(RackAdding, ADropAddsOnlyToTheMeldItLandsOn) {
    Table({{{29, 30, 31}, kSetRun}, {{42, 43, 44}, kSetRun}});
    Deal({{45, 0, 2, 4}});  // 8♠ fits only the second run
    MyTurnDrawn();
    DropOnMeld(45, 0);
    EXPECT_EQ(Held(), 4);
    EXPECT_EQ(Meld(1).size(), 3u);
    ExpectRecordsAgree();
    ExpectRowLaidOut(0);
    DropOnMeld(45, 1);
    EXPECT_EQ(Held(), 3);
    EXPECT_EQ(Meld(1), (CardList{42, 43, 44, 45}));
    ExpectRecordsAgree();
}

// The meld under the pointer takes the card, however the hand moves there; while
// the card hovers that meld is the one framed, and once it is added the shade over
// the table goes.
TEST_F(RackAdding, TheMeldUnderThePointerIsFramedAndTakesTheCard) {
    for (const int how : {0, 1, 2}) {  // a flick, a slide, the fixture's steady drag
        SCOPED_TRACE(how);
        Rebuild();
        GameCore::playerData_didOpenned[0] = true;
        Table({{{29, 30, 31}, kSetRun}, {{42, 43, 44}, kSetRun}});
        Deal({{45, 0, 2, 4}});  // 8♠ fits only the second run
        MyTurnDrawn();
        GO* card = CardWithCode(45);
        const V meld = PointerOverMeld(1);
        if (how == 0) Flick(Aim(card), meld, false);
        if (how == 1) Slide(Aim(card), meld, false);
        if (how == 2) DragTo(Aim(card), meld, 25, false);
        GO* frame = gm()->handleScript->cardFollower.Get();
        ASSERT_TRUE(frame->activeSelf());
        EXPECT_NEAR(frame->position().x, meld.x, 8.0f);
        EXPECT_NEAR(frame->position().y, meld.y, 8.0f);
        Up(meld);
        Run(0.6);
        EXPECT_EQ(Meld(1), (CardList{42, 43, 44, 45}));
        EXPECT_EQ(Held(), 3);
        EXPECT_FALSE(frame->activeSelf());
        EXPECT_EQ(gm()->handleScript->middleFade->color.a, 0.0f);
        ExpectRecordsAgree();
    }
}

// Carried onto the table and straight off it again within one frame, the card is
// back to its full size.
TEST_F(RackAdding, ACardLeavingTheTableComesBackToFullSize) {
    for (const bool sameFrame : {true, false}) {
        Rebuild();
        GameCore::playerData_didOpenned[0] = true;
        Table({{{29, 30, 31}, kSetRun}});
        Deal({{45, 0, 2, 4}});
        MyTurnDrawn();
        GO* card = CardWithCode(45);
        const V from = Aim(card);
        Down(from);
        Move(from + V{0.0f, 20.0f});
        backend().PointerMove(PointerOverMeld(0));
        if (!sameFrame) Run(0.3);
        backend().PointerMove(from + V{0.0f, 20.0f});
        Step();
        Run(1.0);
        EXPECT_FLOAT_EQ(card->localScale().x, 1.0f) << (sameFrame ? "one frame" : "0.3 s");
        Up(from + V{0.0f, 20.0f});
        Run(0.6);
        EXPECT_FLOAT_EQ(card->localScale().x, 1.0f);
        ExpectRecordsAgree();
    }
}

TEST_F(RackAdding, AJokerOnAFullRunFromTheTwoToTheAceOpensNoPanel) {
    Table({{{13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}, kSetRun}});  // 2♣ .. A♣
    Deal({{52, 0, 2}});
    MyTurnDrawn();
    DropOnMeld(52, 0);
    EXPECT_FALSE(gm()->handleJokerPanel->activeSelf());
    EXPECT_TRUE(gm()->canTouchable);
    EXPECT_EQ(Meld(0).size(), 13u);
    EXPECT_EQ(Held(), 3);
    EXPECT_EQ(gm()->LineOfCard(CardWithCode(52)), 0);
    ExpectRecordsAgree();
}

// While the joker's end is being chosen, or a table joker flies to the rack, the open
// button lays nothing.
TEST_F(RackAdding, OpeningWaitsForTheJokerPanelAndAFlyingJoker) {
    for (const bool panel : {true, false}) {
        SCOPED_TRACE(panel ? "panel open" : "joker flying");
        Rebuild();
        GameCore::playerData_didOpenned[0] = true;
        if (panel) {
            Table({{{29, 30, 31}, kSetRun}});
            Deal({{52, 0, 2}, {13, 14, 15}});  // a joker for the run, 2♣3♣4♣ to lay
            MyTurnDrawn();
            DropOnMeld(52, 0);
            ASSERT_TRUE(gm()->handleJokerPanel->activeSelf());
        } else {
            Table({{{44, 52, 46}, kSetRun}});
            Deal({{45, 0, 2}, {13, 14, 15}});  // 8♠ takes the joker's place
            MyTurnDrawn();
            DropOnMeld(45, 0);
            ASSERT_EQ(gm()->jokersInFlight, 1);
        }
        const size_t melds = GameCore::middleCardSetList.size();
        const int held = Held();
        gm()->OpenHand();
        Run(0.2);
        EXPECT_EQ(GameCore::middleCardSetList.size(), melds);
        EXPECT_EQ(Held(), held);
        EXPECT_EQ(RowCodes(1), (std::vector<int>{13, 14, 15}));
    }
}

TEST_F(RackAdding, AJokerOnARunWithRoomAtBothEndsAsksForTheEnd) {
    for (const bool left : {true, false}) {
        Rebuild();
        GameCore::playerData_didOpenned[0] = true;
        Table({{{29, 30, 31}, kSetRun}});
        Deal({{52, 0, 2}});
        MyTurnDrawn();
        DropOnMeld(52, 0);
        ASSERT_TRUE(gm()->handleJokerPanel->activeSelf());
        EXPECT_FALSE(gm()->canTouchable);
        EXPECT_EQ(Held(), 3);
        Press((left ? gm()->leftButton : gm()->rightButton)->GetComponent<engine::Button>());
        EXPECT_FALSE(gm()->handleJokerPanel->activeSelf());
        EXPECT_TRUE(gm()->canTouchable);
        EXPECT_EQ(Meld(0), left ? (CardList{52, 29, 30, 31}) : (CardList{29, 30, 31, 52}));
        EXPECT_EQ(Held(), 2);
        ExpectRecordsAgree();
    }
}

TEST_F(RackAdding, TheJokerPanelHoldsALongRunAndItsTwoButtons) {
    GameCore::playerData_didOpenned[0] = true;
    Table({{{27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37}, kSetRun}});  // eleven, room at both ends
    Deal({{52, 0, 2}});
    MyTurnDrawn();
    DropOnMeld(52, 0);
    GO* panel = gm()->handleJokerPanel.Get();
    ASSERT_TRUE(panel->activeSelf());
    engine::Vec2 box[4];
    panel->WorldCorners(box);
    GO* centre = gm()->jokerCenterPanel.Get();
    ASSERT_GT(centre->childCount(), 11);
    for (int i = 0; i < centre->childCount(); ++i) {
        engine::Vec2 c[4];
        centre->GetChild(i)->WorldCorners(c);
        SCOPED_TRACE(centre->GetChild(i)->name());
        EXPECT_GE(std::min(c[0].x, c[3].x), box[0].x);
        EXPECT_LE(std::max(c[1].x, c[2].x), box[1].x);
    }
}

TEST_F(RackAdding, AJokerOnARunEndingWithTheAceGoesInFrontWithoutAsking) {
    Table({{{10, 11, 12}, kSetRun}});  // Q♦ K♦ A♦
    Deal({{52, 20, 30}});
    MyTurnDrawn();
    DropOnMeld(52, 0);
    EXPECT_FALSE(gm()->handleJokerPanel->activeSelf());
    EXPECT_EQ(Meld(0), (CardList{52, 10, 11, 12}));
    ExpectRecordsAgree();
}

TEST_F(RackAdding, TheCardATableJokerStandsForBringsTheJokerToTheRack) {
    Table({{{44, 52, 46}, kSetRun}, {{13, 14, 15}, kSetRun}});  // 7♠ joker 9♠, 2♣3♣4♣
    Deal({{45, 0, 2}});                                          // 8♠
    MyTurnDrawn();
    DropOnMeld(45, 0);
    EXPECT_EQ(Meld(0), (CardList{44, 45, 46}));
    EXPECT_FALSE(gm()->canTouchable);  // the joker is on its way
    Run(2.5);
    EXPECT_TRUE(gm()->canTouchable);
    EXPECT_EQ(Held(), 3);
    EXPECT_EQ(gm()->rackJokersTaken, 1);
    ExpectRecordsAgree();
    // It can be laid again in the same turn.
    DropOnMeld(52, 1);
    ASSERT_TRUE(gm()->handleJokerPanel->activeSelf() || Meld(1).size() == 4u);
    if (gm()->handleJokerPanel->activeSelf()) Press(gm()->rightButton->GetComponent<engine::Button>());
    EXPECT_EQ(Meld(1).size(), 4u);
    EXPECT_EQ(Held(), 2);
    ExpectRecordsAgree();
}

TEST_F(RackAdding, ADiscardWaitsForAJokerOnItsWayToTheRack) {
    Table({{{44, 52, 46}, kSetRun}});
    Deal({{45, 0, 2}});
    MyTurnDrawn();
    DropOnMeld(45, 0);
    ASSERT_EQ(gm()->jokersInFlight, 1);
    DragTo(Aim(CardWithCode(0)), DiscardAt(), 6);
    EXPECT_TRUE(GameCore::droppedCards.empty());
    EXPECT_EQ(GameLogic::in_game_player_turn, 0);
    Run(2.5);
    EXPECT_EQ(Held(), 3);
    ExpectRecordsAgree();
}

}  // namespace
}  // namespace lumora::testing
