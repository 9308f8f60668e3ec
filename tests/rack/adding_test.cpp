// Adding rack cards to table melds: by drop, by the add button, jokers both ways.
#include <algorithm>

#include "LiveTable.h"
#include "RackFixture.h"
#include "scene/AllCardsHolder.h"

namespace lumora::testing {
namespace {

class RackAdding : public RackFixture {
protected:
    void SetUp() override {
        RackFixture::SetUp();
        lumora::testing::LiveTable().playerData_didOpenned[0] = true;
    }
    int Held() const { return lumora::testing::LiveTable().countTheCards(kHumanPlayer); }
    CardList Meld(int m) const { return MeldCodes(m); }
    GO* CardWithCode(int code) {
        for (int r = 0; r < 3; ++r)
            for (const auto& h : *gm()->rack.RowList(r))
                if (gm()->rack.FindCardNum(h.Get()) == code) return h.Get();
        return nullptr;
    }
    // Codes of the rack cards that show the add-on mark, in code order.
    CardList Marked() {
        CardList out;
        for (int r = 0; r < 3; ++r)
            for (const auto& h : *gm()->rack.RowList(r))
                if (GO* mark = h->Find("IsleImg"); mark && mark->activeSelf())
                    out.push_back(gm()->rack.FindCardNum(h.Get()));
        std::sort(out.begin(), out.end());
        return out;
    }
    // A computer player lays a meld, as its turn does: the rules first, then the
    // table cards and the table layout.
    void BotLays(const CardList& codes) {
        auto& laid = gm()->table.middleCardSetList;
        laid.push_back(MeldOf(codes, kSetRun, 1));
        const int m = static_cast<int>(laid.size()) - 1;
        gm()->tableArea.CardSetsToMiddle(m, 1, -1.0f);
        rack_stage::EnsureTableCards(*gm());
        gm()->rack.UpdateMiddleCardPosition();
        Run(1.0);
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
    Press(gm()->rack.isleButton.Get());
    Run(0.5);
    EXPECT_EQ(Held(), 1);
    EXPECT_EQ(Meld(0).size() + Meld(1).size(), 8u);
    ExpectRecordsAgree();
    // With one card left the button says so and adds nothing.
    Press(gm()->rack.isleButton.Get());
    EXPECT_EQ(Messages("İşleyemezsiniz! Kartı atıp bitirebilirsiniz!"), 1);
    EXPECT_EQ(Held(), 1);
}

TEST_F(RackAdding, TheAddButtonDoesNothingBeforeOpeningOrDrawingAndNeverTakesAJoker) {
    Table({{{29, 30, 31}, kSetRun}});
    Deal({{52, 28, 0}});
    lumora::testing::LiveTable().playerData_didOpenned[0] = false;
    MyTurnDrawn();
    Press(gm()->rack.isleButton.Get());
    EXPECT_EQ(Held(), 3);
    lumora::testing::LiveTable().playerData_didOpenned[0] = true;
    MyTurnToDraw();
    Press(gm()->rack.isleButton.Get());
    EXPECT_EQ(Held(), 3);
    MyTurnDrawn();
    Press(gm()->rack.isleButton.Get());
    Run(0.5);
    EXPECT_EQ(Held(), 2);
    EXPECT_EQ(Meld(0), (CardList{28, 29, 30, 31}));
    EXPECT_EQ(lumora::testing::LiveTable().playerCards[0][0], kJoker);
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
        lumora::testing::LiveTable().playerData_didOpenned[0] = true;
        Table({{{29, 30, 31}, kSetRun}, {{42, 43, 44}, kSetRun}});
        Deal({{45, 0, 2, 4}});  // 8♠ fits only the second run
        MyTurnDrawn();
        GO* card = CardWithCode(45);
        const V meld = PointerOverMeld(1);
        if (how == 0) Flick(Aim(card), meld, false);
        if (how == 1) Slide(Aim(card), meld, false);
        if (how == 2) DragTo(Aim(card), meld, 25, false);
        GO* frame = gm()->rack.handleScript->cardFollower.Get();
        ASSERT_TRUE(frame->activeSelf());
        EXPECT_NEAR(frame->position().x, meld.x, 8.0f);
        EXPECT_NEAR(frame->position().y, meld.y, 8.0f);
        Up(meld);
        Run(0.6);
        EXPECT_EQ(Meld(1), (CardList{42, 43, 44, 45}));
        EXPECT_EQ(Held(), 3);
        EXPECT_FALSE(frame->activeSelf());
        EXPECT_EQ(gm()->rack.handleScript->middleFade->color.a, 0.0f);
        ExpectRecordsAgree();
    }
}

// On a table laid out smaller to fit, the meld on the lowest line is framed where it
// is drawn and takes the card dropped there.
TEST_F(RackAdding, AMeldOfACrowdedTableTakesADropWhereItIsDrawn) {
    std::vector<std::pair<CardList, int>> melds;
    int code = 0;
    for (int m = 0; m < 18; ++m) {
        CardList codes;
        for (int k = 0; k < 5; ++k) codes.push_back(code++ % kJoker);
        melds.emplace_back(codes, kSetRun);
    }
    melds.push_back({{7, 33, 46}, kSetGroup});  // 9♦ 9♥ 9♠, last on the table
    Table(melds);
    const int last = static_cast<int>(melds.size()) - 1;
    ASSERT_LT(gm()->tableArea.tableCardScale, 1.0f);
    Deal({{20, 0, 2, 4}});  // 9♣
    MyTurnDrawn();
    const V meld = PointerOverMeld(last);
    DragTo(Aim(CardWithCode(20)), meld, 25, false);
    GO* frame = gm()->rack.handleScript->cardFollower.Get();
    ASSERT_TRUE(frame->activeSelf());
    EXPECT_NEAR(frame->position().x, meld.x, 8.0f);
    EXPECT_NEAR(frame->position().y, meld.y, 8.0f);
    Up(meld);
    Run(0.6);
    EXPECT_EQ(Meld(last).size(), 4u);
    EXPECT_EQ(Held(), 3);
    ExpectRecordsAgree();
}

// Carried onto the table and straight off it again within one frame, the card is
// back to its full size.
TEST_F(RackAdding, ACardLeavingTheTableComesBackToFullSize) {
    for (const bool sameFrame : {true, false}) {
        Rebuild();
        lumora::testing::LiveTable().playerData_didOpenned[0] = true;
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
    EXPECT_FALSE(gm()->rack.handleJokerPanel->activeSelf());
    EXPECT_TRUE(gm()->tableArea.canTouchable);
    EXPECT_EQ(Meld(0).size(), 13u);
    EXPECT_EQ(Held(), 3);
    EXPECT_EQ(gm()->rack.LineOfCard(CardWithCode(52)), 0);
    ExpectRecordsAgree();
}

// While the joker's end is being chosen, or a table joker flies to the rack, the open
// button lays nothing.
TEST_F(RackAdding, OpeningWaitsForTheJokerPanelAndAFlyingJoker) {
    for (const bool panel : {true, false}) {
        SCOPED_TRACE(panel ? "panel open" : "joker flying");
        Rebuild();
        lumora::testing::LiveTable().playerData_didOpenned[0] = true;
        if (panel) {
            Table({{{29, 30, 31}, kSetRun}});
            Deal({{52, 0, 2}, {13, 14, 15}});  // a joker for the run, 2♣3♣4♣ to lay
            MyTurnDrawn();
            DropOnMeld(52, 0);
            ASSERT_TRUE(gm()->rack.handleJokerPanel->activeSelf());
        } else {
            Table({{{44, 52, 46}, kSetRun}});
            Deal({{45, 0, 2}, {13, 14, 15}});  // 8♠ takes the joker's place
            MyTurnDrawn();
            DropOnMeld(45, 0);
            ASSERT_EQ(gm()->tableArea.jokersInFlight, 1);
        }
        const size_t melds = gm()->table.middleCardSetList.size();
        const int held = Held();
        gm()->rack.OpenHand();
        Run(0.2);
        EXPECT_EQ(gm()->table.middleCardSetList.size(), melds);
        EXPECT_EQ(Held(), held);
        EXPECT_EQ(RowCodes(1), (std::vector<int>{13, 14, 15}));
    }
}

TEST_F(RackAdding, AJokerOnARunWithRoomAtBothEndsAsksForTheEnd) {
    for (const bool left : {true, false}) {
        Rebuild();
        lumora::testing::LiveTable().playerData_didOpenned[0] = true;
        Table({{{29, 30, 31}, kSetRun}});
        Deal({{52, 0, 2}});
        MyTurnDrawn();
        DropOnMeld(52, 0);
        ASSERT_TRUE(gm()->rack.handleJokerPanel->activeSelf());
        EXPECT_FALSE(gm()->tableArea.canTouchable);
        EXPECT_EQ(Held(), 3);
        Press((left ? gm()->rack.leftButton : gm()->rack.rightButton)->GetComponent<engine::Button>());
        EXPECT_FALSE(gm()->rack.handleJokerPanel->activeSelf());
        EXPECT_TRUE(gm()->tableArea.canTouchable);
        EXPECT_EQ(Meld(0), left ? (CardList{52, 29, 30, 31}) : (CardList{29, 30, 31, 52}));
        EXPECT_EQ(Held(), 2);
        ExpectRecordsAgree();
    }
}

TEST_F(RackAdding, TheJokerPanelHoldsALongRunAndItsTwoButtons) {
    lumora::testing::LiveTable().playerData_didOpenned[0] = true;
    Table({{{27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37}, kSetRun}});  // eleven, room at both ends
    Deal({{52, 0, 2}});
    MyTurnDrawn();
    DropOnMeld(52, 0);
    GO* panel = gm()->rack.handleJokerPanel.Get();
    ASSERT_TRUE(panel->activeSelf());
    engine::Vec2 box[4];
    panel->WorldCorners(box);
    GO* centre = gm()->rack.jokerCenterPanel.Get();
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
    EXPECT_FALSE(gm()->rack.handleJokerPanel->activeSelf());
    EXPECT_EQ(Meld(0), (CardList{52, 10, 11, 12}));
    ExpectRecordsAgree();
}

TEST_F(RackAdding, TheCardATableJokerStandsForBringsTheJokerToTheRack) {
    Table({{{44, 52, 46}, kSetRun}, {{13, 14, 15}, kSetRun}});  // 7♠ joker 9♠, 2♣3♣4♣
    Deal({{45, 0, 2}});                                          // 8♠
    MyTurnDrawn();
    DropOnMeld(45, 0);
    EXPECT_EQ(Meld(0), (CardList{44, 45, 46}));
    EXPECT_FALSE(gm()->tableArea.canTouchable);  // the joker is on its way
    Run(2.5);
    EXPECT_TRUE(gm()->tableArea.canTouchable);
    EXPECT_EQ(Held(), 3);
    EXPECT_EQ(gm()->rack.rackJokersTaken, 1);
    ExpectRecordsAgree();
    // It can be laid again in the same turn.
    DropOnMeld(52, 1);
    ASSERT_TRUE(gm()->rack.handleJokerPanel->activeSelf() || Meld(1).size() == 4u);
    if (gm()->rack.handleJokerPanel->activeSelf()) Press(gm()->rack.rightButton->GetComponent<engine::Button>());
    EXPECT_EQ(Meld(1).size(), 4u);
    EXPECT_EQ(Held(), 2);
    ExpectRecordsAgree();
}

// With all fifteen slots full (drawn, not yet discarded) the joker taken back goes into
// the slot its card leaves: it is still in the hand, and on the rack, once it lands.
TEST_F(RackAdding, AJokerTakenBackIntoAFullHandIsKept) {
    Table({{{44, 52, 46}, kSetRun}, {{13, 14, 15}, kSetRun}});  // 7♠ joker 9♠, 2♣3♣4♣
    Deal({{45, 0, 2, 4, 6}, {16, 19, 22, 25, 27}, {30, 33, 36, 39, 41}});  // 8♠ and 14 more
    ASSERT_EQ(Held(), 15);
    MyTurnDrawn();
    DropOnMeld(45, 0);
    EXPECT_EQ(Meld(0), (CardList{44, 45, 46}));
    Run(2.5);
    EXPECT_EQ(Held(), 15);
    const auto& hand = lumora::testing::LiveTable().playerCards[0];
    EXPECT_EQ(std::count(hand.begin(), hand.end(), kJoker), 1);
    EXPECT_NE(CardWithCode(kJoker), nullptr);
    ExpectRecordsAgree();
}

// The mark shows on exactly the cards the table would take (a joker's place
// included, the joker itself never), and follows every change of the table and the
// rack: a computer player's meld and addition, a draw, the player's own additions,
// an arrangement, a discard.
TEST_F(RackAdding, TheAddOnMarkFollowsEveryChangeOfTheTableAndTheRack) {
    Table({{{29, 30, 31}, kSetRun}, {{13, 52, 15}, kSetRun}});  // 5♥6♥7♥, 2♣ joker 4♣
    Deal({{28, 0, 14, 52}, {45, 46, 33}});  // 4♥ 2♦ 3♣ joker, 8♠ 9♠ 9♥
    EXPECT_EQ(Marked(), (CardList{14, 28}));

    BotLays({42, 43, 44});  // 5♠6♠7♠: the 8♠ fits now
    EXPECT_EQ(Marked(), (CardList{14, 28, 45}));

    // The bot adds the other 8♠: the rack's 8♠ no longer fits, its 9♠ does.
    lumora::testing::LiveTable().playerCards[1][0] = 45;
    lumora::testing::LiveTable().playerCards[1][1] = 3;
    lumora::testing::LiveTable().playerCards[1][2] = 5;
    {
        lumora::Table& t = gm()->table;
        t.in_game_player_turn = 1;
        t.phase = lumora::Phase::MayDiscard;
        t.playerData_didOpenned[1] = true;
        lumora::Move add;
        add.type = lumora::MoveType::AddCard;
        add.seat = 1;
        add.card = 45;
        ASSERT_TRUE(t.apply(add).ok);
    }
    rack_stage::EnsureTableCards(*gm());
    gm()->rack.UpdateMiddleCardPosition();
    EXPECT_EQ(Marked(), (CardList{14, 28, 46}));

    // A drawn 8♥ fits, and is marked as it arrives.
    MyTurnToDraw();
    NextDraw(32);
    DragTo(DeckAt(), {960.0f, 300.0f}, 20);
    ASSERT_EQ(Held(), 8);
    EXPECT_EQ(Marked(), (CardList{14, 28, 32, 46}));

    // The add button takes the marked cards (the 3♣ brings the joker back); after
    // the 8♥ the 9♥ fits.
    Press(gm()->rack.isleButton.Get());
    Run(2.5);
    ASSERT_EQ(Held(), 5);
    EXPECT_EQ(Marked(), (CardList{33}));

    Press(gm()->rack.seriDizButton.Get());
    Run(1.0);
    EXPECT_EQ(Marked(), (CardList{33}));

    DragTo(At(CardWithCode(0)), DiscardAt(), 6);
    ASSERT_EQ(Held(), 4);
    EXPECT_EQ(Marked(), (CardList{33}));
}

// The mark must read at a glance on every face: over most of its area it differs
// clearly from the card under it, and it stands in the top corner, the part of a
// card the row in front leaves visible.
TEST_F(RackAdding, TheAddOnMarkStandsOutOnEveryFace) {
    Table({{{29, 30, 31}, kSetRun}});
    Deal({{28, 0}});
    GO* card = CardWithCode(28);
    ASSERT_NE(card, nullptr);
    GO* mark = card->Find("IsleImg");
    ASSERT_TRUE(mark && mark->activeSelf());
    const engine::Image* markImage = mark->GetComponent<engine::Image>();
    ASSERT_TRUE(markImage && markImage->sprite);
    const std::vector<uint8_t> ink = markImage->sprite->CopyPixels();
    const int mw = markImage->sprite->width(), mh = markImage->sprite->height();
    ASSERT_NEAR(mark->size().x, static_cast<float>(mw), 0.5f);

    // The mark's top-left pixel on the card (card pixels, y down; the card draws 1:1).
    const V cs = card->size();
    const int x0 =
        static_cast<int>(std::lround(cs.x / 2 + mark->localPosition().x - mark->size().x / 2));
    const int y0 =
        static_cast<int>(std::lround(cs.y / 2 - mark->localPosition().y - mark->size().y / 2));
    EXPECT_GE(x0, 0);
    EXPECT_LE(x0 + mw, static_cast<int>(cs.x));
    EXPECT_GE(y0, 0);
    EXPECT_LE(static_cast<float>(y0 + mh), cs.y * 0.35f) << "below the visible top of a card";

    ASSERT_NE(AllCardsHolder::instance, nullptr);
    const auto& faces = AllCardsHolder::instance->cards_spriteSheet;
    ASSERT_EQ(faces.size(), 53u);
    for (const engine::SpritePtr& face : faces) {
        SCOPED_TRACE(face->name());
        ASSERT_EQ(face->width(), static_cast<int>(cs.x));
        const std::vector<uint8_t> under = face->CopyPixels();
        int inked = 0, distinct = 0;
        for (int y = 0; y < mh; ++y) {
            for (int x = 0; x < mw; ++x) {
                const uint8_t* m = &ink[(static_cast<size_t>(y) * mw + x) * 4];
                if (m[3] < 128) continue;
                const uint8_t* f =
                    &under[(static_cast<size_t>(y0 + y) * face->width() + x0 + x) * 4];
                const float a = m[3] / 255.0f;
                int diff = 0;
                for (int k = 0; k < 3; ++k)
                    diff +=
                        std::abs(static_cast<int>(std::lround(m[k] * a + f[k] * (1 - a))) - f[k]);
                ++inked;
                if (diff > 150) ++distinct;
            }
        }
        EXPECT_GT(inked, mw * mh / 3) << "a mark of a few pixels";
        EXPECT_GE(distinct * 10, inked * 6) << distinct << " of " << inked << " pixels stand out";
    }
}

TEST_F(RackAdding, ADiscardWaitsForAJokerOnItsWayToTheRack) {
    Table({{{44, 52, 46}, kSetRun}});
    Deal({{45, 0, 2}});
    MyTurnDrawn();
    DropOnMeld(45, 0);
    ASSERT_EQ(gm()->tableArea.jokersInFlight, 1);
    DragTo(Aim(CardWithCode(0)), DiscardAt(), 6);
    EXPECT_TRUE(lumora::testing::LivePile().empty());
    EXPECT_EQ(gm()->tableArea.shownTurn, 0);
    Run(2.5);
    EXPECT_EQ(Held(), 3);
    ExpectRecordsAgree();
}

}  // namespace
}  // namespace lumora::testing
