// The rack's cards with the large-cards option: larger, and each card's corner index
// (rank and suit) seen in every row, however the rows are filled; the default rack
// keeps its size.
#include "RackFixture.h"
#include "engine/Sight.h"
#include "settings/StoredKeys.h"
#include "scene/AllCardsHolder.h"
#include "shell/LookControls.h"
#include "scene/RackCardSize.h"

namespace lumora::testing {
namespace {

class LargeCards : public RackFixture {
protected:
    void Choose(bool large) {
        store().SetInt(settings::keys::LargeCards, large ? 1 : 0);
        shell::ApplyStoredCardLook(*gm());
        Run(0.5);
    }
    // Points over the corner index of `card`, as fractions of its width and height
    // from its top-left corner: the rank, and the suit under it.
    static std::vector<V> cornerIndex(const GO* card, bool large) {
        V c[4];
        card->WorldCorners(c);  // bottom-left, bottom-right, top-right, top-left
        const V across = c[2] - c[3], down = c[0] - c[3];
        std::vector<V> points;
        const float bottom = large ? 0.38f : 0.31f;
        for (float fx : {0.10f, 0.17f, 0.24f})
            for (float fy : {0.08f, bottom / 2, bottom}) points.push_back(c[3] + across * fx + down * fy);
        return points;
    }
};

TEST_F(LargeCards, EveryCornerIndexIsSeenInEveryRowHoweverTheRowsAreFilled) {
    const std::vector<std::vector<CardList>> layouts = {
        {{0, 2, 4, 6, 8}, {13, 16, 19, 22, 25}, {27, 30, 33, 36, 40}},
        {{0, 1, 2, 3, 4, 5, 6, 7}, {13, 14, 15, 16, 17, 18, 19}, {}},
        {{0, 2, 4}, {13, 14, 15, 16, 17, 18, 19, 20}, {40, 41, 42, 43}},
        {{}, {0, 1, 2, 3, 4, 5, 6}, {13, 14, 15, 16, 17, 18, 19, 20}}};
    for (const bool large : {false, true}) {
        for (size_t l = 0; l < layouts.size(); ++l) {
            SCOPED_TRACE(std::string(large ? "large, layout " : "default, layout ") + std::to_string(l));
            Rebuild();
            Choose(large);
            Deal(layouts[l]);
            EXPECT_EQ(gm()->rack.playerCards->localScale().x, large ? shell::kLargeCardScale : 1.0f);
            EXPECT_EQ(AllCardsHolder::instance->faceStyle().largeIndex, large);
            const engine::Sight sight;
            for (int r = 0; r < 3; ++r) {
                for (const auto& h : *gm()->rack.RowList(r)) {
                    const GO* card = h.Get();
                    for (const V p : cornerIndex(card, large)) {
                        const GO* top = sight.TopAt(p);
                        EXPECT_TRUE(top && top->IsChildOf(card))
                            << card->name() << " in row " << r << " is covered at " << p.x << ","
                            << p.y << " by " << (top ? top->name() : "nothing");
                    }
                }
            }
            ExpectRecordsAgree();
        }
    }
}

// Switched on in the middle of a hand the cards grow where they stand and go back to
// the rows' places; switched off they are as before.
TEST_F(LargeCards, SwitchedDuringAHandTheCardsKeepTheirPlaces) {
    Deal({{0, 2, 4, 6, 8}, {13, 16, 19, 22, 25}, {27, 30, 33, 36}});
    std::vector<V> before;
    for (int s = 0; s < 14; ++s) before.push_back(Card(s)->position());
    Choose(true);
    for (int s = 0; s < 14; ++s) {
        EXPECT_NEAR(Card(s)->position().x, before[static_cast<size_t>(s)].x, 0.5f) << s;
        EXPECT_NEAR(Card(s)->position().y, before[static_cast<size_t>(s)].y, 0.5f) << s;
        EXPECT_FLOAT_EQ(Card(s)->lossyScale().x, shell::kLargeCardScale);
    }
    Choose(false);
    for (int s = 0; s < 14; ++s) {
        EXPECT_NEAR(Card(s)->position().x, before[static_cast<size_t>(s)].x, 0.5f) << s;
        EXPECT_FLOAT_EQ(Card(s)->lossyScale().x, 1.0f);
    }
    ExpectRecordsAgree();
}

}  // namespace
}  // namespace lumora::testing
