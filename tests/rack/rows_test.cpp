// The rack's rows: layout on the arc, capacities, swaps and row changes by drag.
#include "LiveTable.h"
#include "RackFixture.h"
#include "rack/RackRules.h"
#include "settings/StoredKeys.h"

namespace lumora::testing {
namespace {

class RackRows : public RackFixture {
protected:
    // A point in row r's band, as drawn, at x.
    V Zone(int r, float x, const GO* except = nullptr) const { return InRow(r, x, except); }
};

TEST_F(RackRows, EachRowIsCentredOnTheArcWithSpacingByItsSize) {
    // Upper 1 card, middle 5, lower 8: spacing 10, 10 and 9 arc points.
    Deal({{0}, {13, 14, 15, 16, 17}, {26, 27, 28, 29, 30, 31, 32, 33}});
    GameManager* g = gm();
    struct Case {
        int row, n, spacing;
    };
    for (const Case c : {Case{0, 1, 10}, Case{1, 5, 10}, Case{2, 8, 9}}) {
        const auto& row = *g->rack.RowList(c.row);
        ASSERT_EQ(static_cast<int>(row.size()), c.n);
        for (int k = 0; k < c.n; ++k) {
            const int o = k * c.spacing + g->rack.curve_size / 2 - (c.spacing * (c.n - 1)) / 2;
            const auto p = g->rack.GetCardPosition(o);
            EXPECT_NEAR(row[static_cast<size_t>(k)]->position().x, p[0], 0.01f) << "row " << c.row << " card " << k;
            EXPECT_NEAR(row[static_cast<size_t>(k)]->position().y, p[1] - c.row * g->rack.heightVariable, 0.01f);
            EXPECT_NEAR(row[static_cast<size_t>(k)]->localRotation(), p[2], 0.01f);
        }
    }
    // A lone card stands on the middle point of the arc.
    EXPECT_NEAR((*g->rack.RowList(0))[0]->position().x, g->rack.curve_points_x[static_cast<size_t>(g->rack.curve_size / 2)], 0.01f);
    ExpectRecordsAgree();
}

TEST_F(RackRows, ArcIndexesOutsideTheArcAreClamped) {
    GameManager* g = gm();
    EXPECT_EQ(g->rack.GetCardPosition(-5)[0], g->rack.curve_points_x[0]);
    EXPECT_EQ(g->rack.GetCardPosition(-5)[2], 0.0f);
    EXPECT_EQ(g->rack.GetCardPosition(g->rack.curve_size)[0], g->rack.curve_points_x[static_cast<size_t>(g->rack.curve_size - 2)]);
}

TEST_F(RackRows, LowerCardsAreDrawnAboveUpperOnesAndRightAboveLeft) {
    Deal({{0, 1, 2}, {13, 14}, {26}});
    GameManager* g = gm();
    auto idx = [](const engine::Handle<GO>& h) { return h->GetSiblingIndex(); };
    EXPECT_LT(idx((*g->rack.RowList(0))[0]), idx((*g->rack.RowList(0))[2]));
    EXPECT_LT(idx((*g->rack.RowList(0))[2]), idx((*g->rack.RowList(1))[0]));
    EXPECT_LT(idx((*g->rack.RowList(1))[1]), idx((*g->rack.RowList(2))[0]));
}

TEST_F(RackRows, DraggingIntoAFullRowIsRefusedAndEightIsTheMost) {
    // Middle row of 7: one more fits, the next does not.
    Deal({{0, 1, 2}, {13, 14, 15, 16, 17, 18, 19}, {26, 27, 28, 29}});
    GameManager* g = gm();
    GO* first = (*g->rack.RowList(2))[0].Get();
    const V from = Aim(first);
    DragTo(from, Zone(1, from.x, first));
    EXPECT_EQ(g->rack.GetLineSize(1), 8);
    EXPECT_EQ(g->rack.LineOfCard(first), 1);

    GO* second = (*g->rack.RowList(2))[0].Get();
    const V before = Aim(second);
    DragTo(before, Zone(1, before.x, second));
    EXPECT_EQ(g->rack.GetLineSize(1), 8);
    EXPECT_EQ(g->rack.LineOfCard(second), 2);
    ExpectRowLaidOut(2);  // back at its place
    ExpectRecordsAgree();
}

TEST_F(RackRows, AFullMiddleRowIsJumpedOnTheWayUp) {
    Deal({{0, 1, 2}, {13, 14, 15, 16, 17, 18, 19, 20}, {26, 27, 28}});
    GameManager* g = gm();
    GO* card = (*g->rack.RowList(2))[1].Get();
    // Into the middle zone first: the full middle row changes nothing.
    const V from = Aim(card);
    const V middle = Zone(1, from.x, card);
    const V upper = Zone(0, from.x, card);
    DragTo(from, middle, 12, false);
    EXPECT_EQ(g->rack.LineOfCard(card), 2);
    for (int i = 1; i <= 6; ++i) Move(middle + (upper - middle) * (static_cast<float>(i) / 6.0f));
    Up(upper);
    Run(0.6);
    EXPECT_EQ(g->rack.LineOfCard(card), 0);
    EXPECT_EQ(g->rack.GetLineSize(0), 4);
    EXPECT_EQ(g->rack.GetLineSize(1), 8);
    ExpectRecordsAgree();
}

// Sideways drags along a row of six, as a hand moves: a pointer event every few
// pixels. Offsets are in place spacings from the dragged card's own place.
TEST_F(RackRows, SidewaysDragsSwapOncePerNeighbourCrossed) {
    struct Case {
        const char* name;
        int from;                    // list position of the dragged card
        std::vector<float> path;     // pointer x, in place spacings from its place
        std::vector<int> row;        // the row after the release
        int swaps;                   // changes of the row while the card was held
    };
    const Case cases[] = {
        {"short of half way", 1, {0.45f}, {0, 1, 2, 3, 4, 5}, 0},
        {"past half way", 1, {0.6f}, {0, 2, 1, 3, 4, 5}, 1},
        {"wavering near its own place", 1, {0.4f, 0.0f, 0.4f, 0.0f, 0.4f}, {0, 1, 2, 3, 4, 5}, 0},
        {"wavering past the middle", 1, {0.6f, 0.3f, 0.6f, 0.3f, 0.6f}, {0, 2, 1, 3, 4, 5}, 1},
        {"over and back", 1, {0.6f, 0.1f}, {0, 1, 2, 3, 4, 5}, 2},
        {"two neighbours to the right", 1, {2.4f}, {0, 2, 3, 1, 4, 5}, 2},
        {"two neighbours to the left", 4, {-1.6f}, {0, 1, 4, 2, 3, 5}, 2},
        {"to the far end and back", 2, {3.2f, 0.0f}, {0, 1, 2, 3, 4, 5}, 6},
        {"the first card to the left", 0, {-1.5f}, {0, 1, 2, 3, 4, 5}, 0},
        {"the last card to the right", 5, {1.5f}, {0, 1, 2, 3, 4, 5}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        Deal({{0, 1, 2, 3, 4, 5}, {13, 14}, {26}});
        GameManager* g = gm();
        const auto& row = *g->rack.RowList(0);
        const float spacing = row[1]->position().x - row[0]->position().x;
        GO* card = row[static_cast<size_t>(c.from)].Get();
        const V place = Aim(card);
        Down(place);
        int swaps = 0;
        std::vector<int> last = RowCodes(0);
        float x = place.x;
        for (const float to : c.path) {
            const float target = place.x + to * spacing;
            const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(target - x) / 8.0f)));
            const float start = x;
            for (int k = 1; k <= steps; ++k) {
                x = start + (target - start) * static_cast<float>(k) / static_cast<float>(steps);
                Move({x, place.y});
                if (RowCodes(0) != last) ++swaps, last = RowCodes(0);
            }
        }
        Up({x, place.y});
        Run(0.6);
        EXPECT_EQ(RowCodes(0), c.row);
        EXPECT_EQ(swaps, c.swaps);
        ExpectRowLaidOut(0);
        ExpectRecordsAgree();
    }
}

// After a row change the swaps count from the places of the row entered.
TEST_F(RackRows, ASwapAfterARowChangeIsWithTheNewRowsNeighbour) {
    Deal({{0, 1, 2, 3, 4}, {13, 14, 15}, {26}});
    GameManager* g = gm();
    GO* card = (*g->rack.RowList(1))[1].Get();
    // Up from the middle of the middle row: it joins the upper row just right of
    // the card it stood under, and the row of six closes up.
    const V from = Aim(card);
    const V up = Zone(0, from.x + 20.0f, card);
    DragTo(from, up, 12, false);
    ASSERT_EQ(RowCodes(0), (std::vector<int>{0, 1, 2, 14, 3, 4}));
    auto placeX = [g](int k) { return g->rack.GetCardPosition(rack::rowArcIndex(k, 6, 9, g->rack.curve_size))[0]; };
    const float spacing = placeX(1) - placeX(0);
    float x = up.x;
    for (; x < up.x + 1.3f * spacing; x += 8.0f) Move({x, up.y});
    EXPECT_EQ(RowCodes(0), (std::vector<int>{0, 1, 2, 3, 14, 4}));
    Up({x, up.y});
    Run(0.6);
    ExpectRowLaidOut(0);
    ExpectRowLaidOut(1);
    ExpectRecordsAgree();
}

TEST_F(RackRows, ACancelledDragLeavesTheCardInTheRowItLastEntered) {
    Deal({{0, 1, 2}, {13, 14}, {26, 27}});
    GameManager* g = gm();
    GO* card = (*g->rack.RowList(2))[0].Get();
    const V from = Aim(card);
    DragTo(from, Zone(1, from.x, card), 12, false);
    ASSERT_EQ(g->rack.LineOfCard(card), 1);
    backend().PointerCancel();
    Step();
    Run(0.6);
    EXPECT_FALSE(g->rack.draggingCard);
    EXPECT_EQ(g->rack.LineOfCard(card), 1);
    ExpectRowLaidOut(1);
    ExpectRowLaidOut(2);
    EXPECT_TRUE(card->GetComponent<engine::Image>()->raycastTarget);
    ExpectRecordsAgree();
}

TEST_F(RackRows, TheRowHighlightGoesWhenThePointerIsReleased) {
    Deal({{0, 1, 2}, {13, 14}, {26, 27}});
    GameManager* g = gm();
    GO* card = (*g->rack.RowList(0))[0].Get();
    const V at = Aim(card);
    Down(at);
    EXPECT_TRUE(g->rack.layerHighLight->activeSelf());
    Up(at);
    Step();
    EXPECT_FALSE(g->rack.layerHighLight->activeSelf());
}

TEST_F(RackRows, TheRackButtonsWaitForAHeldCard) {
    Deal({{33, 0, 34, 2, 35}, {13, 16}, {26, 27}});
    MyTurnDrawn();
    GameManager* g = gm();
    GO* card = (*g->rack.RowList(1))[0].Get();
    const V at = Aim(card);
    DragTo(at, at + V{0.0f, 30.0f}, 4, false);
    ASSERT_TRUE(g->rack.draggingCard);
    const auto before = RowCodes(0);
    g->rack.AlignOnButtonClick();
    g->rack.AlignPairsOnButtonClick();
    g->rack.OpenHand();
    g->rack.PlayerIsle();
    EXPECT_EQ(RowCodes(0), before);
    EXPECT_FALSE(lumora::testing::LiveTable().isClickedCiftButton);
    EXPECT_TRUE(gm()->table.middleCardSetList.empty());
    Up(at);
    Run(0.6);
    ExpectRecordsAgree();
}

// A card carried sideways anywhere in the band where its row is seen stays in that
// row: at the middle of its seen part, near the band's top and bottom edges, quickly
// and slowly. 125 units is past the middle to the right neighbour's place: one swap.
TEST_F(RackRows, ASidewaysDragInsideARowsBandStaysInThatRow) {
    enum class Height { Middle, NearTop, NearBottom };
    for (int r = 0; r < 3; ++r) {
        for (const Height h : {Height::Middle, Height::NearTop, Height::NearBottom}) {
            for (const bool fast : {true, false}) {
                SCOPED_TRACE("row " + std::to_string(r) + " height " +
                             std::to_string(static_cast<int>(h)) + (fast ? " flick" : " slide"));
                Rebuild();
                Deal({{0, 1, 2, 3, 4}, {13, 14, 15, 16, 17}, {26, 27, 28, 29}});
                GO* card = (*gm()->rack.RowList(r))[1].Get();
                const int code = gm()->rack.FindCardNum(card);
                V from = Aim(card);
                const auto band = BandOf(r, from.x, card);
                ASSERT_TRUE(band.has_value());
                if (h == Height::NearTop) from.y = band->high - 6.0f;
                if (h == Height::NearBottom) from.y = band->low + 6.0f;
                const V to = from + V{125.0f, 0.0f};
                if (fast) {
                    Flick(from, to);
                } else {
                    Slide(from, to);
                }
                EXPECT_EQ(gm()->rack.LineOfCard(card), r);
                ASSERT_EQ(gm()->rack.GetLineSize(r), r == 2 ? 4 : 5);
                EXPECT_EQ(RowCodes(r)[2], code);
                ExpectRowLaidOut(r);
                ExpectRecordsAgree();
            }
        }
    }
}

// A drag that leaves the rack leaves its order as it was when it left: a quick flick
// from a full upper row to the pile changes the order of none of the other cards,
// before the draw (the card comes back, with the message) and after it (a discard).
TEST_F(RackRows, AFlickToThePileLeavesTheOtherCardsInTheirOrder) {
    for (const bool leftHanded : {false, true}) {
        for (const bool drawn : {false, true}) {
            for (const int from : {0, 1, 3, 6}) {
                for (const int steps : {8, 30}) {
                    SCOPED_TRACE(std::string(leftHanded ? "left-handed" : "right-handed") +
                                 (drawn ? ", drawn" : ", not drawn") + ", card " +
                                 std::to_string(from) + ", " + std::to_string(steps) + " moves");
                    store().SetString(settings::keys::HandOfPlayer, "RightHanded");
                    Rebuild();
                    Deal({{0, 2, 4, 6, 8, 10, 12, 14}, {16, 18, 20, 22}, {24, 26}});
                    if (leftHanded) gm()->rack.SetLeftHanded();
                    if (drawn) {
                        MyTurnDrawn();
                    } else {
                        MyTurnToDraw();
                    }
                    Run(0.5);
                    GO* card = (*gm()->rack.RowList(0))[static_cast<size_t>(from)].Get();
                    const int code = gm()->rack.FindCardNum(card);
                    auto without = [code](std::vector<int> row) {
                        std::erase(row, code);
                        return row;
                    };
                    const std::vector<int> others = without(RowCodes(0));
                    const V pile = PileAt();
                    EXPECT_EQ(pile.x < 960.0f, leftHanded);
                    Gesture(Aim(card), pile, steps, steps == 8 ? 0.5 : 1.0);
                    EXPECT_EQ(without(RowCodes(0)), others);
                    if (drawn) {
                        ASSERT_FALSE(lumora::testing::LivePile().empty());
                        EXPECT_EQ(lumora::testing::LivePile().front(), code);
                    } else {
                        EXPECT_EQ(Messages("Kart çekmeden açamazsınız!"), 1);
                        EXPECT_EQ(gm()->rack.LineOfCard(card), 0);
                        ExpectRowLaidOut(0);
                    }
                    ExpectRecordsAgree();
                }
            }
        }
    }
}

TEST_F(RackRows, ADrawnCardGoesToTheFirstRowWithRoom) {
    struct Case {
        std::vector<CardList> rows;
        int row;
    };
    const Case cases[] = {
        {{{0, 1, 2, 3, 4, 5}, {13, 14, 15, 16}, {26, 27, 28, 29}}, 0},
        {{{0, 1, 2, 3, 4, 5, 6}, {13, 14, 15}, {26, 27, 28, 29}}, 1},
        {{{0, 1, 2, 3, 4, 5, 6}, {13, 14, 15, 16, 17, 18, 19}, {}}, 2},
    };
    for (const Case& c : cases) {
        Rebuild();
        Deal(c.rows);
        // A card the hand has just been given, shown in the first row with room.
        const int slot = gm()->rack.FirstFreeSlot();
        lumora::testing::LiveHand(kHumanPlayer)[static_cast<size_t>(slot)] = 45;
        GO* card = gm()->rack.ShowCardInHand(slot, {960.0f, 600.0f});
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(gm()->rack.LineOfCard(card), c.row) << c.rows[0].size() << "/" << c.rows[1].size();
    }
}

// One pointer drives the rack: a second press while a card is held changes nothing.
TEST_F(RackRows, ASecondPressWhileACardIsHeldChangesNothing) {
    Deal({{0, 1, 2}, {13, 14}, {26, 27}});
    GameManager* g = gm();
    GO* held = (*g->rack.RowList(0))[0].Get();
    GO* other = (*g->rack.RowList(2))[1].Get();
    const V at = Aim(held);
    const V otherAt = Aim(other);
    const V otherPlace = At(other);
    Down(at);
    backend().PointerDown(otherAt);
    Step();
    EXPECT_EQ(g->rack.draggingCard.Get(), held);
    EXPECT_EQ(At(other), otherPlace);
    EXPECT_TRUE(other->GetComponent<engine::Image>()->raycastTarget);
    Move(at + V{0.0f, 10.0f});
    Up(at + V{0.0f, 10.0f});
    Run(0.6);
    EXPECT_FALSE(g->rack.draggingCard);
    EXPECT_EQ(RowCodes(0), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(RowCodes(2), (std::vector<int>{26, 27}));
    ExpectRowLaidOut(0);
    ExpectRecordsAgree();
}

TEST(RackRules, SidewaysSwapNeedsTheThresholdAndTheMiddle) {
    // Places 0, 100, 200 (the card at 100); threshold 66.
    struct Case {
        const char* name;
        float pointer, from;
        int side;
    };
    const Case cases[] = {
        {"past the middle and the threshold, right", 170.0f, 100.0f, 1},
        {"past the middle and the threshold, left", 30.0f, 100.0f, -1},
        {"past the middle, under the threshold", 155.0f, 100.0f, 0},
        {"past the middle, under the threshold, left", 45.0f, 100.0f, 0},
        {"over the threshold, short of the middle", 140.0f, 60.0f, 0},
        {"back a little after a swap", 145.0f, 160.0f, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rack::sideSwap(c.pointer, c.from, 66.0f, 100.0f, true, 0.0f, true, 200.0f),
                  c.side)
            << c.name;
    EXPECT_EQ(rack::sideSwap(300.0f, 100.0f, 66.0f, 100.0f, true, 0.0f, false, 0.0f), 0)
        << "no right neighbour";
    EXPECT_EQ(rack::sideSwap(-100.0f, 100.0f, 66.0f, 100.0f, false, 0.0f, true, 200.0f), 0)
        << "no left neighbour";
}

TEST(RackRules, RowBandsEndBetweenTheVisibleRows) {
    // Upper card centre 380, rows 109.2 apart, cards 168 tall: the upper row is seen
    // from 464 down to 354.8, the middle one to 245.6, the lower one below.
    const std::pair<float, int> cases[] = {
        {470.0f, -1}, {463.0f, 0}, {380.0f, 0}, {356.0f, 0}, {353.0f, 1}, {271.0f, 1},
        {247.0f, 1},  {244.0f, 2}, {162.0f, 2}, {80.0f, 2},  {-10.0f, 2},
    };
    for (const auto& [y, row] : cases)
        EXPECT_EQ(rack::rackRowAt(y, 380.0f, 109.2f, 168.0f), row) << y;
    const float xs[] = {0.0f, 100.0f, 200.0f};
    const float ys[] = {10.0f, 30.0f, 20.0f};
    EXPECT_FLOAT_EQ(rack::arcYAt(xs, ys, 3, 50.0f), 20.0f);
    EXPECT_FLOAT_EQ(rack::arcYAt(xs, ys, 3, 150.0f), 25.0f);
    EXPECT_FLOAT_EQ(rack::arcYAt(xs, ys, 3, -5.0f), 10.0f);
    EXPECT_FLOAT_EQ(rack::arcYAt(xs, ys, 3, 999.0f), 20.0f);
}

TEST(RackRules, PairsArrangementRows) {
    struct Case {
        const char* name;
        CardList hand, upper, middle, lower;
    };
    const Case cases[] = {
        {"seven pairs: 6, 6, 2",
         {5, 5, 9, 9, 14, 14, 20, 20, 30, 30, 40, 40, 50, 50},
         {5, 5, 9, 9, 14, 14},
         {20, 20, 30, 30, 40, 40},
         {50, 50}},
        {"five pairs and four singles",
         {1, 3, 3, 7, 7, 8, 11, 11, 15, 15, 22, 22, 30, 44},
         {3, 3, 7, 7, 11, 11},
         {15, 15, 22, 22, 1, 8},
         {30, 44}},
        {"no pair: ascending, 6 + 6 + the rest",
         {51, 0, 2, 4, 6, 8, 10, 13, 16, 19, 22, 25, 28, 31},
         {0, 2, 4, 6, 8, 10},
         {13, 16, 19, 22, 25, 28},
         {31, 51}},
    };
    for (const Case& c : cases) {
        const rack::RowCodes rows = rack::pairsArrangement(c.hand);
        EXPECT_EQ(rows.upper, c.upper) << c.name;
        EXPECT_EQ(rows.middle, c.middle) << c.name;
        EXPECT_EQ(rows.lower, c.lower) << c.name;
    }
}

// A rack card's slot and code are what its object carries, whatever its name says; an
// object that only looks like a rack card by name stands for nothing.
TEST_F(RackRows, ACardsIdentityIsCarriedByItsObjectNotReadFromItsName) {
    Deal({{0, 13}, {26}, {}});
    GameManager* g = gm();
    GO* card = Card(1);
    ASSERT_NE(card, nullptr);
    card->SetName("Card_2");
    EXPECT_EQ(Rack::FindIndexOnThePlayerCardList(card), 1);
    EXPECT_EQ(g->rack.FindCardNum(card), 13);
    EXPECT_EQ(g->rack.LineOfCard(card), 0);
    EXPECT_EQ(Card(2)->name(), "Card_2");  // the real slot 2 is still found
    EXPECT_EQ(g->rack.FindCardNum(Card(2)), 26);
    // The scene check sees the name no longer agreeing with the card.
    EXPECT_NE(g->rack.CheckRackRecords(), "");
    card->SetName("Card_1");
    EXPECT_EQ(g->rack.CheckRackRecords(), "");

    GO* lookalike = GO::Create("Card_0", g->rack.playerCards.Get());
    EXPECT_EQ(Rack::FindIndexOnThePlayerCardList(lookalike), -1);
    EXPECT_EQ(g->rack.FindCardNum(lookalike), kEmpty);
    EXPECT_EQ(g->rack.LineOfCard(lookalike), -1);
    engine::Destroy(lookalike);
}

}  // namespace
}  // namespace lumora::testing
