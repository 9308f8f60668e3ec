// The table built by code: the rack arc, the indicator under the deck, the
// counters after the deal, and the mirroring for a left-handed player.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "LiveTable.h"
#include "SceneFixture.h"
#include "engine/Components.h"
#include "settings/StoredKeys.h"
#include "scene/CardPictures.h"
#include "shell/GameManager.h"
#include "scene/Layout.h"
#include "scene/RackArc.h"

namespace {

using TableScene = lumora::testing::SceneFixture;
using engine::Vec2;

TEST_F(TableScene, BuildsTheLiveController) {
    GameManager* manager = Build(7);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(lumora::testing::LiveGame(), manager);
}

TEST(RackArc, PointsSpanTheWidthWithTheTopInTheMiddle) {
    struct Row {
        int width;
        int stepSize;
        int points;
    };
    const Row rows[] = {
        {1080, 90, 90},  // b from -540 to 528 in steps of 12
        {2400, 90, 93},  // steps of 26
        {1920, 90, 92},  // the canvas
        {50, 90, 50},    // narrower than stepSize: steps of 1, not an endless loop
        {1000, 1000, Rack::kCurveCapacity},  // more than the arrays hold
    };
    std::array<float, Rack::kCurveCapacity> xs{}, ys{};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.width);
        const int n = lumora::shell::FillRackArc(row.width, 110.0f, 400.0f, row.stepSize, xs.data(),
                                                 ys.data(), Rack::kCurveCapacity);
        EXPECT_EQ(n, row.points);
        EXPECT_EQ(xs[0], 0.0f);
        EXPECT_NEAR(ys[0], 400.0f - 110.0f, 0.01f);
        for (int i = 1; i < n; ++i) EXPECT_GT(xs[i], xs[i - 1]);
        if (n < Rack::kCurveCapacity) {
            EXPECT_NEAR(ys[n / 2], 400.0f, 2.0f);
        }
    }
}

TEST_F(TableScene, TheIndicatorSticksOutFromUnderTheDeck) {
    GameManager* gm = BuildGame(7, {.dealAnimation = false});
    engine::GameObject* indicator = gm->tableArea.dropCard.Get();
    engine::GameObject* deck = gm->tableArea.deck.Get();
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->parent(), deck->parent());
    EXPECT_EQ(indicator->GetSiblingIndex() + 1, deck->GetSiblingIndex());
    EXPECT_GT(indicator->position().y, deck->position().y);
    EXPECT_EQ(indicator->localRotation(), 90.0f);
    EXPECT_EQ(indicator->GetComponent<engine::Image>()->sprite,
              lumora::shell::CardPicture(lumora::cardFileNameOf(lumora::testing::LiveTable().GOSTERGE_CARD)));
    EXPECT_EQ(gm->tableArea.deckCountText->text, "48");
    for (const auto& [counter, seat] : {std::pair{gm->tableArea.seats[1].cardCount, 1},
                                        {gm->tableArea.seats[2].cardCount, 2},
                                        {gm->tableArea.seats[3].cardCount, 3}}) {
        const int held = lumora::testing::LiveTable().player_turn == seat ? 15 : 14;
        EXPECT_EQ(counter->text, std::to_string(held)) << "seat " << seat;
    }
}

TEST_F(TableScene, ChangingHandsTwiceRestoresTheTable) {
    GameManager* gm = BuildGame(7, {.dealAnimation = false});
    auto places = [gm] {
        return std::array<Vec2, 5>{
            gm->tableArea.deck->position(), gm->tableArea.thrownCardImgParent->position(),
            gm->tableArea.pullCardFromThrownCardsImg->gameObject()->position(),
            gm->tableArea.throwCardPanel->position(), gm->tableArea.dropCard->position()};
    };
    const auto before = places();
    gm->rack.ChangeHand(true);
    const auto mirrored = places();
    EXPECT_EQ(mirrored[0], before[1]) << "the deck stands where the pile was";
    EXPECT_EQ(mirrored[1], before[0]);
    EXPECT_NE(mirrored[3], before[3]);
    gm->rack.ChangeHand(false);
    EXPECT_EQ(places(), before);

    // The left-handed button mirrors once; pressed again it does nothing.
    gm->rack.SetLeftHanded();
    EXPECT_EQ(store().GetString(lumora::settings::keys::HandOfPlayer), "LeftHanded");
    EXPECT_EQ(places()[0], before[1]);
    gm->rack.SetLeftHanded();
    EXPECT_EQ(places()[0], before[1]);
    gm->rack.SetRightHanded();
    EXPECT_EQ(places(), before);
}

TEST_F(TableScene, TheDrawHintPointsDownAtTheDeckInEitherHand) {
    GameManager* gm = BuildGame(7, {.dealAnimation = false});
    for (bool left : {false, true}) {
        SCOPED_TRACE(left ? "left-handed" : "right-handed");
        if (left) gm->rack.SetLeftHanded();
        gm->tableArea.OpenPullCardAnimation(true);
        engine::GameObject* arrow = gm->tableArea.throwCardArrow->gameObject();
        EXPECT_FLOAT_EQ(arrow->localRotation(), -90.0f);
        EXPECT_FLOAT_EQ(arrow->position().x, gm->tableArea.deck->position().x);
        EXPECT_GT(arrow->position().y, gm->tableArea.deck->position().y);
    }
}

TEST_F(TableScene, TheRackHighlightLeavesTheDeckAndThePileUncovered) {
    GameManager* gm = BuildGame(7, {.dealAnimation = false});
    auto xSpan = [](engine::GameObject* o) {
        engine::Vec2 c[4];
        o->WorldCorners(c);
        return std::pair{std::min({c[0].x, c[1].x, c[2].x, c[3].x}),
                         std::max({c[0].x, c[1].x, c[2].x, c[3].x})};
    };
    const auto highlight = xSpan(gm->rack.layerHighLight.Get());
    for (bool left : {false, true}) {
        SCOPED_TRACE(left ? "left-handed" : "right-handed");
        if (left) gm->rack.SetLeftHanded();
        for (engine::GameObject* o :
             {gm->tableArea.deck.Get(), gm->tableArea.pullCardFromThrownCardsImg->gameObject()}) {
            const auto span = xSpan(o);
            EXPECT_TRUE(span.second < highlight.first || span.first > highlight.second)
                << o->name() << " " << span.first << ".." << span.second << " under the highlight "
                << highlight.first << ".." << highlight.second;
        }
    }
}


// Two convex quads (corners in order round the edge) overlap unless some edge
// of one separates them: a rack card is turned along the arc, so its box would
// overstate it.
bool quadsOverlap(const engine::Vec2 (&a)[4], const engine::Vec2 (&b)[4]) {
    for (const auto* quad : {&a, &b}) {
        for (int i = 0; i < 4; ++i) {
            const engine::Vec2 p = (*quad)[i], q = (*quad)[(i + 1) % 4];
            const engine::Vec2 axis{q.y - p.y, p.x - q.x};
            auto span = [&](const engine::Vec2 (&r)[4]) {
                float lo = INFINITY, hi = -INFINITY;
                for (const auto& v : r) {
                    const float d = v.x * axis.x + v.y * axis.y;
                    lo = std::min(lo, d), hi = std::max(hi, d);
                }
                return std::pair{lo, hi};
            };
            const auto [alo, ahi] = span(a);
            const auto [blo, bhi] = span(b);
            if (ahi <= blo || bhi <= alo) return false;
        }
    }
    return true;
}

// Every way the rack's rows can be filled (a drag fills the upper and middle rows
// to eight, the lower row takes what the arrangement leaves) keeps the cards off
// the deck, the indicator, the pile, the discard area and the warning line, in
// either hand.
TEST_F(TableScene, NoRowOfTheRackReachesTheDeckTheDiscardAreaOrTheWarningLine) {
    GameManager* gm = BuildGame(7, {.dealAnimation = false});
    ASSERT_TRUE(RunUntil([&] {
        return gm->tableArea.shownTurn == lumora::kHumanPlayer &&
               (gm->rack.canPullCard || gm->rack.canThrowCard);
    }, 120.0));
    Run(1.0);
    if (gm->rack.canPullCard) {
        ASSERT_TRUE(gm->match.PlayerDrawFromDeck());
    }
    Run(1.0);
    std::vector<int> hand;
    for (int r = 0; r < 3; ++r)
        for (int code : gm->rack.ConvertPlayerListToInt(*gm->rack.RowList(r))) hand.push_back(code);
    ASSERT_EQ(hand.size(), 15u) << "the player has drawn";

    const std::pair<std::string, engine::GameObject*> obstacles[] = {
        {"discard frame", gm->tableArea.throwCardBG->gameObject()},
        {"discard area", gm->tableArea.throwCardPanel.Get()},
        {"pile", gm->tableArea.pullCardFromThrownCardsImg->gameObject()},
        {"deck", gm->tableArea.deck.Get()},
        {"indicator", gm->tableArea.dropCard.Get()},
        {"warning line", gm->tableArea.parentOfWarnings->gameObject()},
    };
    const int most[3] = {gm->rack.cardSize + 1, gm->rack.cardSize + 1, static_cast<int>(hand.size())};
    for (bool left : {false, true}) {
        if (left) gm->rack.SetLeftHanded();
        for (int r = 0; r < 3; ++r) {
            for (int n = 1; n <= most[r]; ++n) {
                // n cards in row r, the rest in the other rows, at most eight each.
                lumora::CardList rows[3];
                size_t next = 0;
                for (; next < static_cast<size_t>(n); ++next) rows[r].push_back(hand[next]);
                for (int o = 0; o < 3; ++o) {
                    if (o == r) continue;
                    while (next < hand.size() && (o == 2 || static_cast<int>(rows[o].size()) < most[o]))
                        rows[o].push_back(hand[next++]);
                }
                ASSERT_EQ(next, hand.size());
                gm->rack.RebuildRows(rows[0], rows[1], rows[2]);
                Run(0.5);
                for (int row = 0; row < 3; ++row) {
                    for (const auto& h : *gm->rack.RowList(row)) {
                        engine::Vec2 card[4];
                        h->WorldCorners(card);
                        for (const auto& [what, o] : obstacles) {
                            engine::Vec2 box[4];
                            o->WorldCorners(box);
                            EXPECT_FALSE(quadsOverlap(card, box))
                                << (left ? "left-handed: " : "right-handed: ") << what << " under "
                                << h->name() << ", row " << row << " of " << rows[row].size()
                                << " at " << h->position().x << "," << h->position().y;
                        }
                    }
                }
            }
        }
    }
}


// The warning line is see-through and drawn over the table: it must lie where no
// meld and no label of the player does, on the canvas.
TEST_F(TableScene, TheWarningLineCoversNoMeldOrLabel) {
    GameManager* gm = BuildGame(7, {.dealAnimation = false});
    engine::Vec2 line[4];
    gm->tableArea.parentOfWarnings->gameObject()->WorldCorners(line);
    EXPECT_GE(line[0].y, 0.0f);
    EXPECT_GE(line[0].x, 0.0f);
    EXPECT_LE(line[2].x, 1920.0f);
    for (engine::GameObject* o : {gm->tableArea.openedCards.Get(), gm->options.playerNameText->gameObject(),
                                  gm->tableArea.totalScoreText->gameObject()}) {
        engine::Vec2 box[4];
        o->WorldCorners(box);
        EXPECT_FALSE(quadsOverlap(line, box)) << o->name();
    }
    // Melds go down from the table's top in lines of at most 13 cards, past the
    // area's bottom when the table is full; even all 106 cards would end above the line.
    engine::Vec2 area[4];
    gm->tableArea.openedCards->WorldCorners(area);
    const int lines = (106 + 12) / 13;
    EXPECT_GT(area[3].y - static_cast<float>(lines) * 1.1f * lumora::layout::kSmallCardHeight, line[2].y);
}


// The white plate under the deck's count shows with the count: not alone on the
// felt while the deck is hidden for the deal.
TEST_F(TableScene, TheDeckCountPlateShowsOnlyWithTheDeck) {
    GameManager* gm = BuildGame(7);
    engine::Text* count = gm->tableArea.deckCountText.Get();
    auto* plate = gm->tableArea.deck->FindDeep("DeckCountPlate")->GetComponent<engine::Image>();
    Run(0.5);
    ASSERT_EQ(count->color.a, 0.0f) << "the deal is on";
    EXPECT_EQ(plate->color.a, 0.0f);
    ASSERT_TRUE(RunUntil([count] { return count->color.a == 1.0f; }, 30.0));
    Step();
    EXPECT_GT(plate->color.a, 0.5f);
}

}  // namespace
