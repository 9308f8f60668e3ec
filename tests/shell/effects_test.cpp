// The table's effect components on the headless backend, each on a small scene of
// its own: splash, panels, looping pictures, the back-and-forth slide, fireworks and
// the turn marker.
#include "scene/Effects.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "SceneFixture.h"
#include "engine/Components.h"
#include "engine/Engine.h"
#include "engine/Sprite.h"
#include "settings/StoredKeys.h"
#include "shell/GameManager.h"

using engine::GameObject;
using engine::Image;
using engine::Vec2;

namespace {

void ExpectNear(Vec2 a, Vec2 b, float eps = 0.5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

// Makes tiny white sprites named prefix0, prefix1 and so on. The look does not matter: ShownFrame
// reads the number back from the name.
std::vector<engine::SpritePtr> NumberedFrames(const std::string& prefix, int count) {
    std::vector<engine::SpritePtr> frames;
    for (int f = 0; f < count; ++f) {
        frames.push_back(
            engine::Sprites().AddSolid(prefix + std::to_string(f), 2, 2, 255, 255, 255));
    }
    return frames;
}

// Index of the frame an image shows (by the frame's name suffix), -1 for none.
int ShownFrame(const Image* image, const std::string& prefix) {
    if (!image || !image->sprite) return -1;
    // The name must start with the prefix and go on with digits, as NumberedFrames makes it:
    // "glow_3" with "glow_" gives 3. std::stoi throws on a rest without a number.
    return std::stoi(image->sprite->name().substr(prefix.size()));
}

class Effects : public ::testing::Test {
protected:
    // Built anew for each test, so engine, store and random numbers do not carry over from one to
    // the next.
    lumora::testing::SceneHarness scene;
};

// --- splash --------------------------------------------------------------------

struct SplashCase {
    int screenWidth;
    bool alreadyPlayed;
    // The expected outcome, given the two conditions above.
    bool plays;
};

class Splash : public Effects, public ::testing::WithParamInterface<SplashCase> {};

TEST_P(Splash, PlaysOnlyOnWideScreensOncePerLaunch) {
    const SplashCase c = GetParam();
    // Set before the logo exists, so that its first step already sees this width.
    scene.backend.engine().SetScreenSize(c.screenWidth, 720);
    // The controller the logo reports to; it keeps whether the logo has played.
    auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    // Switched off before the first step, so this test drives the splash and nothing else starts
    // by itself.
    gm->startup.startOnCreate = false;
    // True means the logo still has to play, hence the negation.
    gm->startup.splashScreen = !c.alreadyPlayed;

    GameObject* logo = GameObject::Create("Logo");
    logo->AddComponent<Image>();
    auto* child = GameObject::Create("LogoFrame", logo)->AddComponent<Image>();
    auto* animator = logo->AddComponent<LogoAnimator>();
    animator->animationSprites = NumberedFrames("logo_", 5);
    animator->childImage = child;
    gm->startup.AttachSplash(*animator);  // as the shell scene wires it
    scene.Step();

    // Read after a single step: the mark is stored when the logo starts, not when it ends.
    const bool stored = scene.store.HasKey(lumora::settings::keys::SplashScreen);
    if (!c.plays) {
        EXPECT_TRUE(animator->finished());
        EXPECT_FALSE(logo->activeSelf());
        // A logo that is skipped writes nothing, even where the narrow screen was the reason.
        EXPECT_FALSE(stored);
        EXPECT_FALSE(gm->startup.splashScreen);
        return;
    }
    EXPECT_TRUE(stored);
    // Frame k shows at 0.01 + 0.04 k; the last one stays through the 1 s + 2 s fade.
    scene.Run(0.01 + 0.04 * 2 + 0.001);
    // At 0.091 s, just past frame 2's time of 0.09. Another 0.08 s passes 0.17, when frame 4, the
    // last, appears.
    EXPECT_EQ(ShownFrame(child, "logo_"), 2);
    scene.Run(0.04 * 2);
    EXPECT_EQ(ShownFrame(child, "logo_"), 4);
    EXPECT_FALSE(animator->finished());
    // The fade ends at about 0.17 + 3 = 3.17 s. This run stops near 3.07, just short of it, and
    // the next one near 3.27, just past it.
    scene.Run(2.9);
    EXPECT_FALSE(animator->finished());
    scene.Run(0.2);
    EXPECT_TRUE(animator->finished());
    EXPECT_FALSE(logo->activeSelf());
    EXPECT_FALSE(gm->startup.splashScreen);
}

// 748 and 749 lie on either side of the width limit. The third case is wide enough, so only the
// earlier showing can stop it.
INSTANTIATE_TEST_SUITE_P(Widths, Splash,
                         ::testing::Values(SplashCase{748, false, false},
                                           SplashCase{749, false, true},
                                           SplashCase{1920, true, false}));

// --- panels --------------------------------------------------------------------

struct PanelScene {
    GameObject* panel;
    GameObject* content;
    PanelAnimator* animator;
    Image* shadow;
};

PanelScene MakePanel() {
    PanelScene p{};
    p.panel = GameObject::Create("PopUp");
    // Hidden before the animator is added, so the slide begins when a test opens the panel.
    p.panel->SetActive(false);
    p.shadow = p.panel->AddComponent<Image>();
    p.content = GameObject::Create("Content", p.panel);
    p.animator = p.panel->AddComponent<PanelAnimator>();
    p.animator->child = p.content;
    // The three positions make one upward path: from below at -1000 to rest at 0, then out at
    // 1200.
    p.animator->firstPos = {0, -1000};
    p.animator->referancePos = {0, 0};
    p.animator->sendDownPosition = {0, 1200};
    p.animator->panelAnimationTime = 0.5f;
    // Given on a scale of 255, while the image's colour runs from 0 to 1, hence the 200 / 255 in
    // the checks.
    p.animator->shadowOpenAlpha = 200;
    p.content->SetLocalPosition(p.animator->firstPos);
    return p;
}

TEST_F(Effects, PanelSlidesInOverADarkeningBackdropAndSendItDownHidesIt) {
    PanelScene p = MakePanel();
    p.panel->SetActive(true);
    scene.Step();
    EXPECT_LT(p.content->localPosition().y, -500.0f);  // just set off from firstPos
    EXPECT_EQ(p.shadow->color.r, 0.0f);
    scene.Run(0.45);
    EXPECT_NEAR(p.shadow->color.a, 200 / 255.0f, 0.01f);  // backdrop done 0.1 s earlier
    // About 0.55 s after opening, just past the slide's 0.5 s.
    scene.Run(0.1);
    ExpectNear(p.content->localPosition(), {0, 0});

    p.animator->SendItDown();
    scene.Run(0.25);
    EXPECT_GT(p.content->localPosition().y, 0.0f);  // leaving upward
    // The panel must stay active until the slide out is over, or the content would vanish half
    // way.
    EXPECT_TRUE(p.panel->activeSelf());
    EXPECT_LT(p.shadow->color.a, 200 / 255.0f);
    scene.Run(0.3);
    EXPECT_FALSE(p.panel->activeSelf());
    // Hiding also puts the content back at its start, ready for the next opening.
    ExpectNear(p.content->localPosition(), p.animator->firstPos);

    // Opened again, it slides in from firstPos once more.
    p.panel->SetActive(true);
    scene.Step();
    EXPECT_LT(p.content->localPosition().y, -500.0f);
    scene.Run(0.6);
    ExpectNear(p.content->localPosition(), {0, 0});
}

TEST_F(Effects, PanelHiddenMidSlideComesBackFromFirstPos) {
    PanelScene p = MakePanel();
    p.panel->SetActive(true);
    scene.Run(0.2);
    p.panel->SetActive(false);  // hidden by something else mid-slide
    // Longer than the rest of the slide, so a slide that went on while hidden would have ended by
    // now and the check below would find the content at rest.
    scene.Run(0.5);
    p.panel->SetActive(true);
    scene.Step();
    EXPECT_LT(p.content->localPosition().y, -500.0f);
    // A second close while the first runs changes nothing.
    scene.Run(0.6);
    p.animator->SendItDown();
    scene.Run(0.1);
    p.animator->SendItDown();
    // This ends 0.55 s after the first close but only 0.45 s after the second. Had the second call
    // restarted the 0.5 s slide, the panel would still be active.
    scene.Run(0.45);
    EXPECT_FALSE(p.panel->activeSelf());
}

// --- looping pictures ------------------------------------------------------------

TEST_F(Effects, SpriteAnimatorLoopsWithoutItsLastFrame) {
    GameObject* o = GameObject::Create("Glow");
    auto* image = o->AddComponent<Image>();
    auto* animator = o->AddComponent<SpriteAnimator>();
    animator->animationSprites = NumberedFrames("glow_", 5);
    animator->childImage = image;

    std::vector<int> shown;
    int last = -1;
    // The cap of 240 steps of 0.005 s, 1.2 s in all, ends the loop even if the picture never
    // changes.
    for (int f = 0; f < 240 && shown.size() < 8; ++f) {
        scene.backend.Step(0.005);
        const int now = ShownFrame(image, "glow_");
        // Only changes are recorded, since one frame stays up over many of these short steps.
        if (now != last && now >= 0) shown.push_back(now);
        last = now;
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3}));

    // Hidden, it holds its frame; shown again, it goes on from there.
    o->SetActive(false);
    scene.Run(1.0);
    // A full second is long enough for several frames, so an animation running on while hidden
    // would show up here.
    EXPECT_EQ(ShownFrame(image, "glow_"), last);
    o->SetActive(true);
    scene.Run(0.1 + 0.005);
    // The eighth recorded frame ended the loop, so last is 3 and the expected frame is (3 + 1) % 4
    // = 0, again passing over the fifth picture.
    EXPECT_EQ(ShownFrame(image, "glow_"), (last + 1) % 4);
}

// --- back-and-forth slide ----------------------------------------------------------

TEST_F(Effects, SlideBackForeReachesItsEndsOnTimeAndEasesAtBoth) {
    GameObject* o = GameObject::Create("Hint");
    o->SetPosition({100, 200});
    GameObject* far = GameObject::Create("FarEnd");
    far->SetPosition({700, 900});
    auto* slide = o->AddComponent<SlideBackFore>();
    slide->animType = SlideBackFore::AnimationType::Vertical;
    slide->farEnd = far;
    scene.Step();

    // Vertical: the far end keeps its height and takes the start's x.
    ExpectNear(far->position(), {100, 900});
    // One way takes 1.1 s, so 2.2 s is back at the start and 0.55 s is half way, at a height of
    // (200 + 900) / 2 = 550.
    ExpectNear(slide->PositionAt(1.1), {100, 900});
    ExpectNear(slide->PositionAt(2.2), {100, 200});
    ExpectNear(slide->PositionAt(0.55), {100, 550});
    // Easing: the first tenth of the way covers far less than a tenth of the distance.
    EXPECT_LT(slide->PositionAt(0.11).y - 200, 0.05f * 700);

    // The earlier step has already moved the clock, so only the remainder is run. The wider
    // tolerance allows for a frame that does not fall exactly on 1.1 s.
    scene.Run(1.1 - engine::Time::time());
    ExpectNear(o->position(), {100, 900}, 2.0f);
}

// --- fireworks ---------------------------------------------------------------------

struct FireworksScene {
    FireworksSpawner* spawner;
    std::vector<GameObject*> places;
};

FireworksScene MakeFireworks(int placeCount, int frames) {
    FireworksScene s{};
    GameObject* holder = GameObject::Create("FireworksSpawner");
    s.spawner = holder->AddComponent<FireworksSpawner>();
    GameObject* tmpl = GameObject::Create("FireworksTemplate");
    // The template stays hidden, so only the fireworks made from it play and show.
    tmpl->SetActive(false);
    for (int c = 0; c < 3; ++c) {
        GameObject* part = GameObject::Create("Burst" + std::to_string(c), tmpl);
        // The images stand at x 0, 40 and 80. The first has no offset, so its position is that of
        // the whole firework.
        part->SetLocalPosition({c * 40.0f, 0});
        auto* image = part->AddComponent<Image>();
        auto* fw = part->AddComponent<Fireworks>();
        fw->animationSprites = NumberedFrames("burst_", frames);
        fw->childImage = image;
    }
    s.spawner->fireworksTemplate = tmpl;
    for (int k = 0; k < placeCount; ++k) {
        GameObject* place = GameObject::Create("Place" + std::to_string(k));
        place->SetLocalPosition({-600.0f + 250.0f * k, 200.0f});
        s.places.push_back(place);
        s.spawner->fireworksTransformListHolder.emplace_back(place);
    }
    s.spawner->fireWorksColorsHolder = {
        {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {1, 0, 1, 1}};
    s.spawner->timeForInstantiate = 0.5f;
    // Must come after the lists are filled: Reset loads the working lists of places and colours
    // from the holders. It also leaves the spawner disabled until a win.
    s.spawner->Reset();
    return s;
}

TEST_F(Effects, AWinSpawnsFourFireworksApartInDifferentColoursAndPlaces) {
    // A fixed seed makes the choice of places and colours the same on every run.
    scene.random.Seed(5);
    FireworksScene s = MakeFireworks(5, 100);  // bursts longer than the test: none moves
    EXPECT_FALSE(s.spawner->enabled());
    s.spawner->SetEnabled(true);  // the player won the match

    // The first firework is due after 0.5 s: none at 0.45 s, one at 0.55 s.
    scene.Run(0.45);
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag(kFireWorksTag).empty());
    scene.Run(0.1);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag(kFireWorksTag).size(), 1u);
    // At one every 0.5 s this would be time for more than four, so the count below also checks
    // that spawning stops.
    scene.Run(3.0);
    const auto fireworks = GameObject::FindGameObjectsWithTag(kFireWorksTag);
    ASSERT_EQ(fireworks.size(), 4u);

    std::set<std::tuple<float, float, float>> colours;
    for (GameObject* fw : fireworks) {
        const engine::Color c = fw->GetChild(0)->GetComponent<Image>()->color;
        // All three images of one firework share its colour.
        EXPECT_EQ(fw->GetChild(2)->GetComponent<Image>()->color, c);
        colours.insert({c.r, c.g, c.b});
    }
    // Four different colours out of five: one that has been used is not drawn again in the same
    // show.
    EXPECT_EQ(colours.size(), 4u);
    // Four places taken, and the last one was kept back while others remained.
    ASSERT_EQ(s.spawner->fireworksTransformList.size(), 1u);
    EXPECT_EQ(s.spawner->fireworksTransformList[0]->name(), "Place4");
    std::set<std::pair<float, float>> spots;
    for (GameObject* fw : fireworks) spots.insert({fw->localPosition().x, fw->localPosition().y});
    EXPECT_EQ(spots.size(), 4u);

    s.spawner->Reset();
    // The fireworks are looked for after a step, by which time their removal has taken effect.
    scene.Step();
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag(kFireWorksTag).empty());
    EXPECT_FALSE(s.spawner->enabled());
    // The count and the colours are back at their full values, so another win can run the whole
    // show again.
    EXPECT_EQ(s.spawner->fireworksCount, 4);
    EXPECT_EQ(s.spawner->fireworksColors.size(), 5u);
}

TEST_F(Effects, ABurstReappearsElsewhereWithItsImagesTogether) {
    scene.random.Seed(9);
    FireworksScene s = MakeFireworks(4, 4);
    // Called directly while the spawner is disabled, so this firework is the only one in the
    // scene.
    GameObject* fw = s.spawner->Spawn();
    ASSERT_NE(fw, nullptr);
    GameObject* first = fw->GetChild(0);
    GameObject* second = fw->GetChild(1);
    // Taken before the move, to show afterwards that the images moved by the same amount.
    const Vec2 spacing = second->position() - first->position();
    const Vec2 before = first->position();
    // Four frames, the last never shown: a burst lasts 3 frames of 0.07 s.
    scene.Run(0.01 + 0.07 * 3 + 0.02);
    const Vec2 after = first->position();
    EXPECT_FALSE(after == before);
    ExpectNear(second->position() - first->position(), spacing);
    bool onAPlace = false;
    for (GameObject* place : s.places) {
        // The first image has no offset in the template, so it must stand on the place itself,
        // give or take half a unit.
        if ((place->position() - after).Length() < 0.5f) onAPlace = true;
    }
    EXPECT_TRUE(onAPlace);
}

// --- turn marker -------------------------------------------------------------------

TEST_F(Effects, TurnMarkerFollowsThePlayerOnTurn) {
    GameObject* root = GameObject::Create("GameManager");
    auto* gm = root->AddComponent<GameManager>();
    gm->startup.startOnCreate = false;
    GameObject* markers[4];
    for (int p = 0; p < 4; ++p) {
        markers[p] = GameObject::Create("Turn" + std::to_string(p));
        markers[p]->SetActive(false);
    }
    // The loop follows the number of seats, so each seat gets the marker with its own index.
    for (size_t p = 0; p < gm->tableArea.seats.size(); ++p)
        gm->tableArea.seats[p].turnMarker = markers[p];

    // The order jumps about and goes back, so the marker cannot simply be moving on to the next
    // seat.
    for (int turn : {2, 0, 3}) {
        gm->tableArea.shownTurn = turn;
        gm->tableArea.TurnAnimationActivator();
        // Checks all four markers, so the previous one must have been switched off as well.
        for (int p = 0; p < 4; ++p) EXPECT_EQ(markers[p]->activeSelf(), p == turn) << turn;
        EXPECT_EQ(gm->tableArea.activeTurnAnimation.Get(), markers[turn]);
    }
    gm->tableArea.shownTurn = 7;  // no such player: nothing changes
    gm->tableArea.TurnAnimationActivator();
    EXPECT_TRUE(markers[3]->activeSelf());
    EXPECT_EQ(gm->tableArea.activeTurnAnimation.Get(), markers[3]);
}

}  // namespace
