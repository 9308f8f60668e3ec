// Drawing from the deck or the pile by drag, and the drop of a rack card.
#include "LiveTable.h"
#include "RackFixture.h"
#include "scene/CardNumberHolder.h"

namespace lumora::testing {
namespace {

class RackDrawing : public RackFixture {
protected:
    // Fourteen cards with no series: 5 + 5 + 4.
    void DealFourteen() { Deal({{0, 2, 4, 6, 8}, {13, 16, 19, 22, 25}, {27, 30, 33, 36}}); }
    V RackMiddle() const { return InRow(0, 960.0f); }
    int Held() const { return lumora::testing::LiveTable().countTheCards(kHumanPlayer); }
};

TEST_F(RackDrawing, ACardDrawnAndDroppedOnTheDiscardAreaInOnePressIsDiscarded) {
    DealFourteen();
    MyTurnToDraw();
    NextDraw(45);
    DragPath({DeckAt(), RackMiddle(), DiscardAt()});
    EXPECT_EQ(lumora::testing::PileCodes(), (std::vector<int>{45}));
    EXPECT_EQ(Held(), 14);
    EXPECT_FALSE(gm()->rack.canThrowCard);
    EXPECT_EQ(gm()->tableArea.shownTurn, 1);
    // The fifteenth card took slot 14 and left it empty again.
    EXPECT_EQ(lumora::testing::LiveTable().playerCards[0][14], kEmpty);
    EXPECT_EQ(Messages("İşler kart attınız!!!"), 0);
    ExpectRecordsAgree();
}

TEST_F(RackDrawing, TheDeckProxyReleasedBeforeTheRackTakesNothing) {
    DealFourteen();
    MyTurnToDraw();
    DragTo(DeckAt(), DeckAt() + V{-40.0f, -60.0f});
    Run(1.2);
    EXPECT_EQ(Held(), 14);
    EXPECT_TRUE(gm()->rack.canPullCard);
    EXPECT_FALSE(gm()->rack.canThrowCard);
    EXPECT_NEAR(gm()->rack.pullCardDFromDeckScript->gameObject()->position().x, gm()->tableArea.deck->position().x, 0.5f);
    ExpectRecordsAgree();
}

TEST_F(RackDrawing, LeftHandedTheDeckIsDrawnFromWhereItStands) {
    DealFourteen();
    gm()->rack.SetLeftHanded();
    MyTurnToDraw();
    NextDraw(45);
    DragTo(DeckAt(), RackMiddle(), 20);
    Run(1.2);
    EXPECT_EQ(Held(), 15);
    EXPECT_FALSE(gm()->rack.canPullCard);
    // Back on the right, the proxy is on the deck again.
    gm()->rack.SetRightHanded();
    const V proxy = gm()->rack.pullCardDFromDeckScript->gameObject()->position();
    EXPECT_NEAR(proxy.x, gm()->tableArea.deck->position().x, 0.5f);
    EXPECT_NEAR(proxy.y, gm()->tableArea.deck->position().y, 0.5f);
    ExpectRecordsAgree();
}

TEST_F(RackDrawing, ADiscardedSlotIsTheNextDrawnCardsSlot) {
    DealFourteen();
    MyTurnToDraw();
    NextDraw(45);
    DragTo(DeckAt(), RackMiddle(), 20);
    EXPECT_EQ(Held(), 15);
    EXPECT_TRUE(gm()->rack.canThrowCard);
    ExpectRecordsAgree();

    GO* slot3 = Card(3);
    ASSERT_NE(slot3, nullptr);
    const int code3 = gm()->rack.FindCardNum(slot3);
    DragTo(Aim(slot3), DiscardAt(), 20);
    EXPECT_EQ(lumora::testing::LiveTable().playerCards[0][3], kEmpty);
    EXPECT_EQ(lumora::testing::LivePile().back(), code3);
    ExpectRecordsAgree();

    MyTurnToDraw();
    NextDraw(50);
    DragTo(DeckAt(), RackMiddle(), 20);
    EXPECT_EQ(lumora::testing::LiveTable().playerCards[0][3], 50);
    EXPECT_NE(Card(3), nullptr);
    ExpectRecordsAgree();
}

TEST_F(RackDrawing, RefusedPressesAndDropsChangeNothing) {
    DealFourteen();
    struct Case {
        const char* name;
        bool pull, thrown;
        int turn;
        const char* deckMessage;
    };
    const Case cases[] = {
        {"another player's turn", false, false, 2, "Sıra sizde değil!"},
        {"already drawn", false, true, 0, "Kart atmalısınız!"},
    };
    for (const Case& c : cases) {
        SetTurn(c.turn, c.pull, c.thrown);
        const int before = Messages(c.deckMessage);
        DragTo(DeckAt(), RackMiddle(), 20);
        EXPECT_EQ(Messages(c.deckMessage), before + 1) << c.name;
        EXPECT_EQ(Held(), 14) << c.name;
        ExpectRecordsAgree();
    }
    // A rack card dropped on the discard area before the draw goes back.
    MyTurnToDraw();
    DragTo(Aim(Card(0)), DiscardAt(), 20);
    EXPECT_EQ(Messages("Kart çekmeden açamazsınız!"), 1);
    EXPECT_EQ(Held(), 14);
    EXPECT_TRUE(lumora::testing::LivePile().empty());
    ExpectRowLaidOut(0);
    // Onto a meld on the table before opening: back without a message.
    Table({{{29, 30, 31}, kSetRun}});
    MyTurnDrawn();
    DragTo(Aim(Card(1)), PointerOverMeld(0), 20);
    EXPECT_EQ(Held(), 14);
    EXPECT_EQ(Messages("Kart çekmeden açamazsınız!"), 1);
    ExpectRecordsAgree();
    ExpectRowLaidOut(0);
}

// Before the draw the whole discard area answers a drop with the message, the top
// card of the pile included (its own touch image lies over the area there).
TEST_F(RackDrawing, ACardDroppedOnThePileBeforeTheDrawIsRefusedWithTheMessage) {
    for (const bool fast : {true, false}) {
        Rebuild();
        DealFourteen();
        gm()->rack.ChangeDropCardsImageOnDropTable(40);
        Run(1.2);
        MyTurnToDraw();
        const std::vector<int> row = RowCodes(0);
        GO* card = Card(4);  // the last of its row, nearest the pile: it passes no other card
        if (fast) {
            Flick(Aim(card), PileAt());
        } else {
            Slide(Aim(card), PileAt());
        }
        EXPECT_EQ(Messages("Kart çekmeden açamazsınız!"), 1) << (fast ? "flick" : "slide");
        EXPECT_EQ(Held(), 14);
        EXPECT_EQ(lumora::testing::PileCodes(), (std::vector<int>{40}));
        EXPECT_EQ(RowCodes(0), row);
        ExpectRowLaidOut(0);
        ExpectRecordsAgree();
    }
}

TEST_F(RackDrawing, DiscardPenaltiesAndTheEndOfTheHand) {
    struct Case {
        const char* name;
        std::vector<CardList> rows;
        int deckLeft;  // cards left in the closed deck
        int penalty;   // the discard's penalty
        int points;    // seat 0's row after the discard: the penalty, and the hand end's score
        int finisher;  // -2: the hand goes on
    };
    const Case cases[] = {
        {"the joker with other cards left", {{52, 0, 2}}, 30, 51, 51, -2},
        {"the last card, the joker: no penalty, finished", {{52}}, 30, 0, 0, 0},
        // The table scores the hand as it ends: the human, not opened, is charged 100.
        {"closed deck empty: no finisher", {{0, 2, 4}}, 0, 0, 100, -1},
    };
    for (const Case& c : cases) {
        Rebuild();
        Deal(c.rows);
        MyTurnDrawn();
        gm()->table.card_index = 105 - c.deckLeft;
        DragTo(Aim(Card(0)), DiscardAt(), 20);
        EXPECT_EQ(lumora::testing::LiveTable().playerPointDatas_positive[1][0], c.points) << c.name;
        EXPECT_EQ(Messages("İşler kart attınız!!!"), c.penalty ? 1 : 0) << c.name;
        if (c.finisher == -2) {
            EXPECT_FALSE(gm()->match.handOverShown) << c.name;
            EXPECT_EQ(gm()->tableArea.shownTurn, 1) << c.name;
        } else {
            EXPECT_TRUE(gm()->match.handOverShown) << c.name;
            EXPECT_EQ(gm()->table.handEnd.finisher, c.finisher) << c.name;
        }
        ExpectRecordsAgree();
        lumora::testing::LiveTable().playerPointDatas_positive = {};
        gm()->rack.rackMessages.clear();
    }
}

TEST_F(RackDrawing, ATakenDiscardWithoutOpeningGoesBackToThePile) {
    for (const bool pairsMode : {false, true}) {
        Rebuild();
        DealFourteen();
        lumora::testing::LiveTable().isClickedCiftButton = pairsMode;
        const engine::GameObject* picture = gm()->rack.ChangeDropCardsImageOnDropTable(40);
        ASSERT_NE(picture->GetComponent<CardNumberHolder>(), nullptr);
        EXPECT_EQ(picture->GetComponent<CardNumberHolder>()->numberOfOpenedCard, 40);
        // The next player's turn waits past the checks below.
        gm()->playSpeedTurn = 10.0f;
        MyTurnToDraw();
        DragTo(PileAt(), RackMiddle(), 20);
        ASSERT_EQ(Held(), 15);
        EXPECT_TRUE(lumora::testing::LivePile().empty());
        EXPECT_TRUE(gm()->rack.isCardPullFromCorner);
        ExpectRecordsAgree();

        DragTo(Aim(Card(0)), DiscardAt(), 20);
        Run(1.2);
        if (!pairsMode) {
            EXPECT_EQ(Messages("Seri veya çift açmadan kart çekemezsiniz!"), 1);
            EXPECT_EQ(lumora::testing::PileCodes(), (std::vector<int>{40}));
            EXPECT_EQ(Held(), 14);
            EXPECT_TRUE(gm()->rack.canPullCard);
            EXPECT_FALSE(gm()->rack.canThrowCard);
            EXPECT_EQ(gm()->tableArea.shownTurn, 0);
            EXPECT_EQ(gm()->tableArea.thrownCardImgParent->childCount(), 1);
        } else {
            EXPECT_EQ(Messages("Seri veya çift açmadan kart çekemezsiniz!"), 0);
            ASSERT_FALSE(lumora::testing::LivePile().empty());
            EXPECT_EQ(lumora::testing::LivePile().front(), 0);  // the computer players go on after it
            EXPECT_NE(gm()->tableArea.shownTurn, 0);
        }
        ExpectRecordsAgree();
    }
}

}  // namespace
}  // namespace lumora::testing
