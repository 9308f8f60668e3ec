// The open button: its checks and messages in order, the bookkeeping of an
// opening, and the table layout of the melds.
#include "localization/LocalizationManager.h"
#include "LiveTable.h"
#include "RackFixture.h"
#include "localization/LearningTexts.h"
#include "localization/Varnel.h"
#include "scene/Layout.h"

namespace lumora::testing {
namespace {

// Each test deals fixed rows, sets the turn state, presses the real button and compares the rules'
// table with the scene. Card codes run thirteen to a suit from the two upward, suits in the order
// ♦ ♣ ♥ ♠, so 33 is 2 * 13 + 7, the 9♥. Jack, queen and king count ten points each, which is how
// the totals below are worked out.
class RackOpening : public RackFixture {
protected:
    // Seven cards that form nothing.
    const CardList loose{0, 20, 45, 50, 24, 7, 29};
    // Counted from the rules' table rather than from card objects, so a refused opening that still
    // took cards from the hand would show.
    int Held() const { return lumora::testing::LiveTable().countTheCards(kHumanPlayer); }
};

// The case of another player's turn has not drawn either, yet expects the turn message: that pins
// the turn check ahead of the draw check. The remaining refusals each break a single condition.
TEST_F(RackOpening, OpenButtonChecksInOrder) {
    struct Case {
        const char* name;
        std::vector<CardList> rows;
        int turn;
        bool drawn;
        const char* message;  // nullptr: the hand opens with series
    };
    // The first hand is 9♥ to Q♥ (39) plus three fours (12), exactly 51. The fourth is 9♥ 10♥ J♥
    // (29) plus three sevens (21), one point short. The last has 60 points but consists of its two
    // series alone, so opening would leave no card for the discard.
    const Case cases[] = {
        {"series of exactly 51 open", {{33, 34, 35, 36}, {2, 15, 41}, loose}, 0, true, nullptr},
        {"another player's turn", {{33, 34, 35, 36}, {2, 15, 41}, loose}, 2, false, "Sizin sıranız degil!"},
        {"not drawn yet", {{33, 34, 35, 36}, {2, 15, 41}, loose}, 0, false, "Kart çekmeden açamazsınız!"},
        {"series of 50", {{33, 34, 35}, {5, 18, 44}, loose}, 0, true, "Serilerin toplamı en az"},
        {"nothing left to discard", {{33, 34, 35, 36}, {5, 18, 44}}, 0, true,
         "Açmak için atılacak kart gerekli!"},
    };
    for (const Case& c : cases) {
        // A new scene for each case, because an opening or a message from the one before would
        // spoil the counts.
        Rebuild();
        Deal(c.rows);
        SetTurn(c.turn, false, c.drawn);
        const int held = Held();
        Press(gm()->rack.openButton.Get());
        Run(3.0);
        if (!c.message) {
            EXPECT_TRUE(lumora::testing::LiveTable().playerData_didOpenned[0]) << c.name;
            EXPECT_FALSE(lumora::testing::LiveTable().playerData_isPair[0]) << c.name;
            EXPECT_TRUE(lumora::testing::LiveTable().IS_OPENNED_AND_FINISHED) << c.name;
            EXPECT_EQ(gm()->table.middleCardSetList.size(), 2u) << c.name;
            // Fourteen cards were dealt and seven went to the table: the run of four and the set
            // of three.
            EXPECT_EQ(Held(), 7) << c.name;
            EXPECT_TRUE(gm()->tableArea.canTouchable) << c.name;
            // Once opened, the label changes from points towards the minimum to the points still
            // in the hand.
            EXPECT_EQ(gm()->tableArea.totalScoreText->text,
                      lumora::learning::InHandLabel(lumora::testing::LiveTable().getPunishmentPoint(0)))
                << c.name;
        } else {
            EXPECT_EQ(Messages(c.message), 1) << c.name;
            EXPECT_FALSE(lumora::testing::LiveTable().playerData_didOpenned[0]) << c.name;
            EXPECT_TRUE(gm()->table.middleCardSetList.empty()) << c.name;
            EXPECT_EQ(Held(), held) << c.name;
        }
        ExpectRecordsAgree();
        // Holds for both outcomes: after an opening the remaining cards must close up, after a
        // refusal the rows must still be in place.
        for (int r = 0; r < 3; ++r) ExpectRowLaidOut(r);
    }
}

// The pair minimum's message is joined from two texts around the number: it reads
// as words, with a blank on either side of the number.
TEST_F(RackOpening, FourPairsOfFiveSayHowManyAreNeeded) {
    // The last check compares the whole sentence, so the language has to be set before the message
    // is made.
    Varnel::Localization::Language = "tr";
    lumora::testing::LiveTable().playerData_didOpenned[0] = true;  // opened with series, nothing to lay
    Deal({{0, 0, 1, 1, 3, 3}, {13, 13}, {30, 45, 50, 40}});
    MyTurnDrawn();
    Press(gm()->rack.openButton.Get());
    EXPECT_EQ(Messages("Elinizde en az"), 1);
    EXPECT_EQ(gm()->tableArea.gameWarningText->text, "Elinizde en az 5 çift gerekli!");
}

// Only cards standing next to each other count. The first deal has 9♥ 10♥ J♥ split by clubs and
// scores 0; the same cards side by side score 9 + 10 + 10 = 29.
TEST_F(RackOpening, ThePointsLabelShowsTheSeriesAgainstTheMinimum) {
    Deal({{33, 13, 34, 16, 35}, loose, {}});
    EXPECT_EQ(gm()->tableArea.totalScoreText->text, lumora::learning::ToOpenLabel(0, 51));
    gm()->rack.RebuildRows({33, 34, 35}, {13, 16}, loose);
    EXPECT_EQ(gm()->tableArea.totalScoreText->text, lumora::learning::ToOpenLabel(29, 51));
}

TEST_F(RackOpening, FivePairsOpenAsPairsAndSwitchPairsModeOn) {
    // The pairs are 0, 1, 3, 13 and 17, just the five required, and no series is among them. Ten
    // cards leave the hand and the four singles stay.
    Deal({{0, 0, 1, 1, 3, 3}, {13, 13, 17, 17}, {30, 45, 50, 40}});
    MyTurnDrawn();
    Press(gm()->rack.openButton.Get());
    Run(3.0);
    EXPECT_TRUE(lumora::testing::LiveTable().playerData_didOpenned[0]);
    EXPECT_TRUE(lumora::testing::LiveTable().playerData_isPair[0]);
    EXPECT_TRUE(lumora::testing::LiveTable().isClickedCiftButton);
    EXPECT_EQ(gm()->table.middleCardSetList.size(), 5u);
    EXPECT_EQ(Held(), 4);
    EXPECT_EQ(gm()->rack.CiftDizBtnText->text, LocalizationManager::Localize("ÇİFT\nDİZ"));
    ExpectRecordsAgree();
}

TEST_F(RackOpening, OpenedWithPairsASeriesAloneLaysNothingAndSaysNothing) {
    Deal({{33, 34, 35}, loose, {}});
    MyTurnDrawn();
    // Both flags are needed to describe a hand already opened with pairs; the rows hold a valid
    // run but not one pair to lay.
    lumora::testing::LiveTable().playerData_didOpenned[0] = lumora::testing::LiveTable().playerData_isPair[0] = true;
    lumora::testing::LiveTable().isClickedCiftButton = true;
    Press(gm()->rack.openButton.Get());
    // The press is ignored without a message, unlike the refusals of a hand that has not opened
    // yet.
    EXPECT_TRUE(gm()->rack.rackMessages.empty());
    EXPECT_TRUE(gm()->table.middleCardSetList.empty());
    EXPECT_EQ(Held(), 10);
}

TEST_F(RackOpening, DoublingModeOpensBelowTheRaisedMinimumWhenAllButOneCardFitsTheTable) {
    Table({{{29, 30, 31}, kSetRun}});  // 5♥ 6♥ 7♥ laid by a bot
    // The series are 10♠ to K♠ (40) and three fives (15), 55 in all and below 61. Of the other
    // three cards 4♥ and 8♥ fit the two ends of the table's run, which leaves 2♦ as the one card
    // to discard.
    Deal({{47, 48, 49, 50}, {3, 16, 42}, {28, 32, 0}});
    lumora::testing::LiveTable().isKatlamali = true;
    lumora::testing::LiveTable().minTotalOpen = 61;
    MyTurnDrawn();
    Press(gm()->rack.openButton.Get());
    Run(3.0);
    EXPECT_TRUE(lumora::testing::LiveTable().playerData_didOpenned[0]);
    // The bot's run and the two series of this hand.
    EXPECT_EQ(gm()->table.middleCardSetList.size(), 3u);
    EXPECT_EQ(lumora::testing::LiveTable().minTotalOpen, 61);  // 55 + 1 is not higher
    ExpectRecordsAgree();
}

// Melds on a line are half a card width apart. The first two take 5 + 0.5 + 5 = 10.5 widths; the
// third would begin at 11 and end at 16, past 13, so it starts again at the left, 1.1 card heights
// lower. Positions are card centres, hence the extra half width.
TEST_F(RackOpening, MeldsThatDoNotFitThirteenCardWidthsStartANewLine) {
    Table({{{0, 1, 2, 3, 4}, kSetRun}, {{13, 14, 15, 16, 17}, kSetRun}, {{26, 27, 28, 29, 30}, kSetRun}});
    GameManager* g = gm();
    const float w = g->tableArea.smallCardWidth;
    const float h = g->tableArea.smallCardHeight;
    auto local = [&](int m, int p) {
        return g->tableArea.middleSmallCardObjects[static_cast<size_t>(m)][static_cast<size_t>(p)]
            ->localPosition();
    };
    EXPECT_NEAR(local(0, 0).x, 0.5f * w, 0.01f);
    EXPECT_NEAR(local(1, 0).x, 5.5f * w + 0.5f * w, 0.01f);
    EXPECT_NEAR(local(1, 0).y, 0.0f, 0.01f);
    EXPECT_NEAR(local(2, 0).x, 0.5f * w, 0.01f);
    EXPECT_NEAR(local(2, 4).x, 4.5f * w, 0.01f);
    EXPECT_NEAR(local(2, 0).y, -1.1f * h, 0.01f);
}

// However many melds the table holds, each card is drawn whole above the rack: inside
// the span between the deck and the discard area of either hand, clear of them, of
// the indicator and of the seats, and above the cards of the rack's upper row.
TEST_F(RackOpening, ACrowdedTableStaysAboveTheRackClearOfTheDeckAndTheDiscardArea) {
    struct Box {
        float left, bottom, right, top;
        // The comparisons are strict, so boxes that merely share an edge do not overlap.
        bool Overlaps(const Box& o) const {
            return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
        }
    };
    // Takes the extremes of all four corners, because cards on the rack's arc are rotated and no
    // single corner gives their left edge or top.
    auto box = [](const GO* o) {
        V c[4];
        o->WorldCorners(c);
        Box b{c[0].x, c[0].y, c[0].x, c[0].y};
        for (const V& p : c) {
            b.left = std::min(b.left, p.x), b.right = std::max(b.right, p.x);
            b.bottom = std::min(b.bottom, p.y), b.top = std::max(b.top, p.y);
        }
        return b;
    };
    struct Case {
        const char* name;
        std::vector<size_t> sizes;  // the melds' lengths, in table order
    };
    // The first case breaks into lines of 8+4, 4+3+4, 5+3, 5+4 and 4+3 cards; with the half-width
    // gaps the longest is 12.5 widths. The others put 104 or 105 cards on the table.
    const Case cases[] = {
        {"five lines at full size", {8, 4, 4, 3, 4, 5, 3, 5, 4, 4, 3}},
        {"thirty-five runs of three", std::vector<size_t>(35, 3)},
        {"fifty-two pairs, the most the table holds", std::vector<size_t>(52, 2)},
        {"eight runs of thirteen", std::vector<size_t>(8, 13)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        gm()->table.GOSTERGE_CARD = 5;
        gm()->tableArea.CreateGostergeCard();
        Deal({{0, 13, 26, 39, 1, 14, 27, 40}});  // a full upper row
        std::vector<std::pair<CardList, int>> melds;
        int code = 0;
        for (const size_t n : c.sizes) {
            CardList codes;
            // Codes wrap round below the joker, so these melds need not be legal ones; only their
            // lengths matter to the layout.
            for (size_t k = 0; k < n; ++k) codes.push_back(code++ % kJoker);
            melds.emplace_back(codes, n == 2 ? kSetPair : kSetRun);
        }
        Table(melds);
        GameManager* g = gm();
        // The area and the upper row are measured once, before the hand is switched, and serve for
        // both hands.
        const Box area = box(g->tableArea.openedCards.Get());
        std::vector<Box> upperRow;
        for (const auto& h : *g->rack.RowList(0)) upperRow.push_back(box(h.Get()));
        ASSERT_EQ(upperRow.size(), 8u);
        for (const bool leftHanded : {false, true}) {
            // Switched with the melds already on the table, so the layout has to hold for them
            // too. The deck, discard area and seats are measured again after it.
            if (leftHanded) g->rack.ChangeHand(true);
            std::vector<std::pair<const char*, Box>> others = {
                {"the deck", box(g->tableArea.deck.Get())},
                {"the indicator", box(g->tableArea.dropCard.Get())},
                {"the discard area", box(g->tableArea.throwCardPanel.Get())}};
            for (const auto* seat : {&g->tableArea.seats[1].name, &g->tableArea.seats[2].name,
                                     &g->tableArea.seats[3].name})
                others.emplace_back("a seat's name", box(seat->Get()->gameObject()));
            for (const auto* stack : {&g->tableArea.seats[1].cards, &g->tableArea.seats[2].cards,
                                      &g->tableArea.seats[3].cards}) {
                for (int i = 0; i < stack->Get()->childCount(); ++i)  // its picture and count
                    others.emplace_back("a seat's stack", box(stack->Get()->GetChild(i)));
            }
            // The cards are read anew for each hand, so the boxes are those of their current
            // places.
            for (const auto& meld : g->tableArea.middleSmallCardObjects) {
                for (const auto& h : meld) {
                    SCOPED_TRACE(h->name() + (leftHanded ? " left-handed" : ""));
                    const Box b = box(h.Get());
                    EXPECT_GE(b.left, layout::kTableWideLeft - 0.5f);
                    EXPECT_LE(b.right, layout::kTableWideRight + 0.5f);
                    EXPECT_GE(b.bottom, area.bottom - 0.5f);
                    EXPECT_LE(b.top, area.top + 0.5f);
                    // A card may reach lower than a rack card's top only where the two do not
                    // share any horizontal span.
                    for (const Box& r : upperRow)
                        EXPECT_TRUE(b.left >= r.right || r.left >= b.right || b.bottom > r.top);
                    for (const auto& [what, o] : others) EXPECT_FALSE(b.Overlaps(o)) << what;
                }
            }
        }
    }
}

}  // namespace
}  // namespace lumora::testing
