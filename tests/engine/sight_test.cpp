// What is seen of the scene: read off the draw list, later pictures covering earlier ones.
#include "engine/Sight.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Components.h"
#include "engine/Sprite.h"
#include "engine/headless/HeadlessBackend.h"

using namespace engine;

namespace {

class SightTest : public ::testing::Test {
protected:
    HeadlessBackend backend;

    // A picture of `size` centred at `at` (canvas), drawn after everything made before it.
    GameObject* Picture(const char* name, Vec2 at, Vec2 size, float alpha = 1.0f,
                        GameObject* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent ? parent : Engine::Current().Root());
        o->SetSize(size);
        o->SetPosition(at);
        o->AddComponent<Image>()->color = {1, 1, 1, alpha};
        return o;
    }
};

TEST_F(SightTest, TheRowInFrontHidesTheLowerPartOfACard) {
    // A card 120x168 at y 400 and, drawn after it, one 109 lower: the first is
    // seen from its top edge (484) down to the second's top edge (375).
    GameObject* back = Picture("Back", {960, 400}, {120, 168});
    Picture("Front", {960, 291}, {120, 168});
    const Seen s = Sight().Look(back);
    ASSERT_TRUE(s.visible);
    EXPECT_NEAR(s.drawnBox.lo.y, 316.0f, 0.5f);
    EXPECT_NEAR(s.drawnBox.hi.y, 484.0f, 0.5f);
    EXPECT_NEAR(s.visibleBox.hi.y, 484.0f, 8.0f);
    EXPECT_NEAR(s.visibleBox.lo.y, 375.0f, 8.0f);
    EXPECT_NEAR(s.centre.x, 960.0f, 1.0f);
    EXPECT_NEAR(s.centre.y, (484.0f + 375.0f) * 0.5f, 8.0f);
    EXPECT_NEAR(s.share, 109.0f / 168.0f, 0.05f);
    float low = 0, high = 0;
    ASSERT_TRUE(s.ColumnAt(960.0f, low, high));
    EXPECT_NEAR(low, 375.0f, 8.0f);
    EXPECT_FALSE(s.ColumnAt(1100.0f, low, high));
}

TEST_F(SightTest, WhatCoversAndWhatDoesNot) {
    struct Case {
        const char* name;
        float coverAlpha;
        bool coverIsChild;
        bool holed;  // the cover is a frame with a transparent middle
        bool seen;
    };
    const Case cases[] = {
        {"an opaque picture on top", 1.0f, false, false, false},
        {"a faint shade on top", 0.3f, false, false, true},
        {"the object's own mark (a child)", 1.0f, true, false, true},
        {"a frame's hole", 1.0f, false, true, true},
    };
    SpritePtr frame;
    {
        std::vector<uint8_t> px(32 * 32 * 4, 255);
        for (int y = 4; y < 28; ++y)
            for (int x = 4; x < 28; ++x) px[static_cast<size_t>((y * 32 + x) * 4 + 3)] = 0;
        frame = Sprites().Add("sight_test_frame", 32, 32, std::move(px));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend.engine().Reset();
        GameObject* card = Picture("Card", {500, 500}, {100, 100});
        GameObject* cover =
            Picture("Cover", {500, 500}, {200, 200}, c.coverAlpha, c.coverIsChild ? card : nullptr);
        if (c.holed) cover->GetComponent<Image>()->sprite = frame;
        const Seen s = Sight().Look(card);
        EXPECT_TRUE(s.drawn);
        EXPECT_EQ(s.visible, c.seen);
        if (c.seen) {
            EXPECT_NEAR(s.centre.x, 500.0f, 1.0f);
        }
    }
}

TEST_F(SightTest, AGroupIsSeenAsOneAndTheTopmostPictureIsFound) {
    GameObject* a = Picture("A", {100, 100}, {60, 84});
    GameObject* b = Picture("B", {160, 100}, {60, 84});
    Picture("Hidden", {400, 400}, {50, 50}, 0.0f);
    const GameObject* meld[] = {a, b};
    const Seen s = Sight().Look(meld);
    ASSERT_TRUE(s.visible);
    EXPECT_NEAR(s.centre.x, 130.0f, 1.0f);
    EXPECT_NEAR(s.centre.y, 100.0f, 1.0f);
    Sight sight;
    EXPECT_EQ(sight.TopAt({150, 100}), b);
    EXPECT_EQ(sight.TopAt({400, 400}), nullptr);  // fully transparent: not drawn
    // Nothing drawn: nothing seen.
    GameObject* off = Picture("Off", {700, 700}, {10, 10});
    off->SetActive(false);
    EXPECT_FALSE(Sight().Look(off).drawn);
}

}  // namespace
