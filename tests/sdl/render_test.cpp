// The scene renderer on SDL's software renderer drawing into a plain surface:
// no display needed, and the pixels can be read straight back.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

#include "engine/Components.h"
#include "engine/Engine.h"
#include "engine/Sprite.h"
#include "engine/sdl/Png.h"
#include "engine/sdl/SceneRenderer.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::sdl::Letterbox;
using engine::sdl::SceneRenderer;

namespace {

struct Px {
    int r, g, b;
};

// A quarter-size canvas (480x270): every canvas length appears at 1/4.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 480, 270, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        scene_ = std::make_unique<SceneRenderer>(renderer_);
    }
    void TearDown() override {
        scene_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }

    void draw() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 255, 255);
        SDL_RenderClear(renderer_);
        std::vector<engine::DrawItem> items;
        engine_.CollectDrawList(items);
        scene_->Draw(items, Letterbox::Fit(480, 270));
        SDL_RenderPresent(renderer_);
        scene_->EndFrame();
    }

    // The pixel under a canvas point.
    Px at(Vec2 canvas) const {
        const Vec2 s = Letterbox::Fit(480, 270).ToScreen(canvas);
        const auto* p = static_cast<const uint8_t*>(surface_->pixels) +
                        static_cast<int>(s.y) * surface_->pitch + static_cast<int>(s.x) * 4;
        return {p[0], p[1], p[2]};
    }

    GameObject* quad(Vec2 at, Vec2 size, engine::SpritePtr sprite, Color color = Color::White()) {
        GameObject* o = GameObject::Create("Quad");
        o->SetSize(size);
        o->SetPosition(at);
        auto* image = o->AddComponent<engine::Image>();
        image->sprite = std::move(sprite);
        image->color = color;
        return o;
    }

    engine::Engine engine_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
};

void expectNearAt(int line, Px got, Px want, int tolerance = 3) {
    SCOPED_TRACE("checked at line " + std::to_string(line));
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
}
#define expectNear(...) expectNearAt(__LINE__, __VA_ARGS__)

TEST(Letterbox, FitsTheCanvasCentredWithBars) {
    struct Case {
        int w, h;
        float scale, offsetX, offsetY;
    };
    const Case cases[] = {
        {1920, 1080, 1.0f, 0, 0},
        {1280, 720, 2.0f / 3, 0, 0},
        {1000, 1000, 1000.0f / 1920, 0, (1000 - 562.5f) / 2},
        {2000, 1080, 1.0f, 40, 0},
        {0, 0, 1.0f, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const Letterbox box = Letterbox::Fit(c.w, c.h);
        EXPECT_FLOAT_EQ(box.scale, c.scale);
        EXPECT_NEAR(box.offsetX, c.offsetX, 1e-3);
        EXPECT_NEAR(box.offsetY, c.offsetY, 1e-3);
        // Canvas top-left (y up) is the picture's top-left corner on screen.
        const Vec2 topLeft = box.ToScreen({0, engine::kCanvasHeight});
        EXPECT_NEAR(topLeft.x, c.offsetX, 1e-3);
        EXPECT_NEAR(topLeft.y, c.offsetY, 1e-3);
        const Vec2 back = box.ToCanvas(box.ToScreen({300, 200}));
        EXPECT_NEAR(back.x, 300, 1e-3);
        EXPECT_NEAR(back.y, 200, 1e-3);
    }
}

TEST_F(RenderFixture, SpriteIsPlacedWithYUpTintedAndBlended) {
    auto white = engine::Sprites().AddSolid("t_white", 4, 4, 255, 255, 255);
    quad({400, 800}, {200, 100}, white, Color{1, 0, 0, 0.5f});
    draw();
    expectNear(at({400, 800}), {128, 0, 127});  // half red over the blue clear colour
    expectNear(at({400, 880}), {0, 0, 255});    // above the 100-high rectangle: untouched
    expectNear(at({400, 280}), {0, 0, 255});    // mirrored height: nothing (y is not flipped twice)
}

TEST_F(RenderFixture, RotationAndScaleFollowTheWorldTransform) {
    auto green = engine::Sprites().AddSolid("t_green", 4, 4, 0, 255, 0);
    GameObject* o = quad({960, 540}, {400, 80}, green);
    o->SetLocalRotation(90);
    draw();
    expectNear(at({960, 700}), {0, 255, 0});  // the long side now stands upright
    expectNear(at({1120, 540}), {0, 0, 255});
    o->SetLocalRotation(0);
    o->SetLocalScale({0.5f, 1.0f});
    draw();
    expectNear(at({1040, 540}), {0, 255, 0});  // half of 400 wide: to 1060
    expectNear(at({1080, 540}), {0, 0, 255});
    o->SetLocalScale({-1.0f, 1.0f});  // mirrored: still drawn
    draw();
    expectNear(at({1100, 540}), {0, 255, 0});

    // Left half red, right half white: a mirror swaps the halves, with or without a turn.
    std::vector<uint8_t> halves(2 * 1 * 4, 255);
    halves[1] = halves[2] = 0;
    o->GetComponent<engine::Image>()->sprite = engine::Sprites().Add("t_halves", 2, 1, halves);
    o->SetLocalScale({1.0f, 1.0f});
    draw();
    expectNear(at({860, 540}), {255, 0, 0});
    o->SetLocalScale({-1.0f, 1.0f});
    draw();
    expectNear(at({860, 540}), {255, 255, 255});
    expectNear(at({1060, 540}), {255, 0, 0});
    o->SetLocalRotation(90);  // mirrored, then turned a quarter: red ends up at the top
    draw();
    expectNear(at({960, 700}), {255, 0, 0});
    expectNear(at({960, 380}), {255, 255, 255});
}

TEST_F(RenderFixture, CardsAtRestAtAnAngleAreTurnedOnceAndKeptWithinABudget) {
    // A card with a face that shows any flip or turn the wrong way: red left half,
    // white right half, a black band at the top.
    std::vector<uint8_t> face(40 * 56 * 4, 255);
    for (int y = 0; y < 56; ++y) {
        for (int x = 0; x < 40; ++x) {
            uint8_t* p = &face[(y * 40 + x) * 4];
            if (y < 8) {
                p[0] = p[1] = p[2] = 0;
            } else if (x < 20) {
                p[1] = p[2] = 0;
            }
        }
    }
    auto sprite = engine::Sprites().Add("t_tilted", 40, 56, face);
    GameObject* card = quad({960, 540}, {160, 224}, sprite);  // 1:1 on this canvas
    card->SetLocalRotation(-11);
    auto snapshot = [&] {
        const auto* p = static_cast<const uint8_t*>(surface_->pixels);
        return std::vector<uint8_t>(p, p + surface_->pitch * surface_->h);
    };
    // SDL's own turned copy, every frame, as the reference.
    scene_->SetTurnedCacheBudget(0);
    draw();
    draw();
    EXPECT_EQ(scene_->turnedCount(), 0u);
    const auto reference = snapshot();
    scene_->SetTurnedCacheBudget(8u << 20);

    // At rest while something moves over it: turned once, then only copied.
    GameObject* mover = quad({200, 540}, {100, 100}, nullptr, Color{0, 1, 0, 1});
    for (int i = 0; i < 10; ++i) {
        mover->SetPosition({200.0f + i * 40, 540});
        draw();
    }
    EXPECT_EQ(scene_->turnedBuilds(), 1u);
    mover->SetActive(false);
    draw();
    // The same picture as SDL's turned copy wherever that one is flat (away from
    // edges, which the kept picture smooths and SDL's leaves jagged).
    const auto kept = snapshot();
    const int pitch = surface_->pitch;
    auto close = [](const uint8_t* a, const uint8_t* b, int tolerance) {
        return std::abs(a[0] - b[0]) <= tolerance && std::abs(a[1] - b[1]) <= tolerance &&
               std::abs(a[2] - b[2]) <= tolerance;
    };
    long flat = 0, off = 0;
    for (int y = 1; y + 1 < surface_->h; ++y) {
        for (int x = 1; x + 1 < surface_->w; ++x) {
            const uint8_t* r = &reference[y * pitch + x * 4];
            bool uniform = true;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    uniform = uniform && close(r, &reference[(y + dy) * pitch + (x + dx) * 4], 8);
                }
            }
            if (!uniform) continue;
            ++flat;
            off += !close(r, &kept[y * pitch + x * 4], 64);
        }
    }
    EXPECT_GT(flat, 100000);
    // SDL's turn samples about half a pixel off ours: a thin line along the inner
    // edges differs; a picture misplaced or turned the wrong way differs by thousands.
    EXPECT_LT(off, 150) << "pixels unlike SDL's own turned copy";
    // Turned clockwise: the top right corner moved out of the unturned rectangle, and
    // a point right of it came inside.
    expectNear(at({1035, 645}), {0, 0, 255});
    expectNear(at({1045, 600}), {255, 255, 255});

    // Turning: drawn turned each frame, nothing kept for the passing angles.
    for (int i = 1; i <= 5; ++i) {
        card->SetLocalRotation(-11.0f + 30.0f * i);
        draw();
    }
    EXPECT_EQ(scene_->turnedBuilds(), 1u);
    draw();  // at rest at the new angle
    EXPECT_EQ(scene_->turnedBuilds(), 2u);

    // A budget for one picture: three tilted cards at rest keep at most one, and all
    // three are still drawn.
    const size_t one = scene_->turnedBytes() / scene_->turnedCount();
    scene_->SetTurnedCacheBudget(one + one / 2);
    EXPECT_LE(scene_->turnedBytes(), one + one / 2);
    GameObject* second = quad({400, 300}, {160, 224}, sprite);
    second->SetLocalRotation(7);
    GameObject* third = quad({1500, 300}, {160, 224}, sprite);
    third->SetLocalRotation(-4);
    for (int i = 0; i < 3; ++i) draw();
    EXPECT_EQ(scene_->turnedCount(), 1u);
    EXPECT_LE(scene_->turnedBytes(), one + one / 2);
    for (GameObject* o : {card, second, third}) {
        expectNear(at(o->worldMatrix().Apply({-40, -20})), {255, 0, 0});
    }
}

TEST_F(RenderFixture, PackedAndPaintedPicturesDrawAsTheSamePictureHeldAsPixels) {
    // A face with runs (packed) and edges: red disc on white, a black top band.
    std::vector<uint8_t> face(40 * 56 * 4, 255);
    for (int y = 0; y < 56; ++y) {
        for (int x = 0; x < 40; ++x) {
            uint8_t* p = &face[(y * 40 + x) * 4];
            if (y < 6) p[0] = p[1] = p[2] = 0;
            if ((x - 20) * (x - 20) + (y - 30) * (y - 30) < 150)
                p[1] = p[2] = static_cast<uint8_t>(x * 3);
            if (x == 39) p[3] = 128;
        }
    }
    auto packed = engine::Sprites().Add("t_packed", 40, 56, face);
    auto plain = engine::Sprites().Add("t_plain", 40, 56, face);
    auto painted = engine::Sprites().AddPainted(
        "t_painted", 40, 56,
        [face](int y, int rows, uint8_t* out) {
            std::memcpy(out, face.data() + y * 40 * 4, static_cast<size_t>(rows) * 40 * 4);
        },
        false);
    ASSERT_TRUE(packed->packed());
    ASSERT_TRUE(painted->painted());
    ASSERT_EQ(plain->pixels(), face);  // unpacked for good
    ASSERT_FALSE(plain->packed());
    auto screen = [&] {
        const auto* p = static_cast<const uint8_t*>(surface_->pixels);
        return std::vector<uint8_t>(p, p + surface_->pitch * surface_->h);
    };
    // As it is, off the grid (drawn scaled), at a steady other size (a resized copy),
    // and turned at rest (a turned copy): each path reads the picture's pixels.
    struct Pose {
        const char* what;
        Vec2 at, size;
        float angle;
    };
    const Pose poses[] = {{"one to one", {960, 540}, {160, 224}, 0},
                          {"scaled", {961, 541}, {210, 300}, 0},
                          {"resized copy", {960, 540}, {120, 168}, 0},
                          {"turned", {960, 540}, {160, 224}, -13}};
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.what);
        std::vector<uint8_t> shots[3];
        for (int i = 0; i < 3; ++i) {
            GameObject* o = quad(pose.at, pose.size, i == 0 ? plain : i == 1 ? packed : painted);
            o->SetLocalRotation(pose.angle);
            for (int f = 0; f < 4; ++f) draw();
            shots[i] = screen();
            engine::Destroy(o);
        }
        EXPECT_TRUE(shots[1] == shots[0]) << "packed";
        EXPECT_TRUE(shots[2] == shots[0]) << "painted";
        EXPECT_TRUE(packed->packed()) << "drawing kept it unpacked";
        EXPECT_TRUE(painted->painted()) << "drawing kept its pixels";
    }
}

TEST_F(RenderFixture, TextureIsUploadedOnceAndAgainOnlyWhenTheSpriteChanges) {
    auto sprite = engine::Sprites().AddSolid("t_changing", 8, 8, 0, 255, 0);
    // Off the pixel grid, so the picture itself is drawn (scaled), not a resized copy.
    quad({961, 541}, {200, 200}, sprite);
    draw();
    draw();
    expectNear(at({960, 540}), {0, 255, 0});
    EXPECT_EQ(scene_->uploads(), 1u);
    std::vector<uint8_t> red(8 * 8 * 4, 0);
    for (size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
    sprite->SetPixels(8, 8, red);
    draw();
    expectNear(at({960, 540}), {255, 0, 0});
    EXPECT_EQ(scene_->uploads(), 2u);
    sprite->SetPixels(16, 4, std::vector<uint8_t>(16 * 4 * 4, 255));  // another size
    draw();
    expectNear(at({960, 540}), {255, 255, 255});
    EXPECT_EQ(scene_->uploads(), 3u);
    EXPECT_EQ(scene_->textureCount(), 1u);
}

TEST_F(RenderFixture, CachesAgeOnlyWhileFramesAreDrawn) {
    auto sprite = engine::Sprites().AddSolid("t_idle", 8, 8, 0, 255, 0);
    GameObject* o = quad({961, 541}, {200, 200}, sprite);
    draw();
    ASSERT_EQ(scene_->uploads(), 1u);
    // A table waiting for the player: frames pass, nothing is drawn, nothing is let go,
    // so the next change does not upload every picture again.
    for (int i = 0; i < 5000; ++i) scene_->EndFrame();
    EXPECT_EQ(scene_->textureCount(), 1u);
    o->SetPosition({1001, 541});
    draw();
    expectNear(at({1000, 540}), {0, 255, 0});
    EXPECT_EQ(scene_->uploads(), 1u);
    // Off the screen for good: let go after a few seconds of drawn frames.
    o->SetActive(false);
    quad({100, 100}, {40, 40}, nullptr, Color{1, 0, 0, 1});  // keeps frames drawn
    for (int i = 0; i < 400; ++i) draw();
    EXPECT_EQ(scene_->textureCount(), 0u);
    EXPECT_EQ(scene_->textureBytes(), 0u);
}

TEST_F(RenderFixture, AResizedCopyStandsInForThePictureUntilItIsDrawnAsItIs) {
    auto sprite = engine::Sprites().AddSolid("t_resized", 8, 8, 255, 0, 0);
    // 50x50 whole screen pixels at the quarter-size canvas: drawn from a resized copy.
    GameObject* o = quad({960, 540}, {200, 200}, sprite);
    for (int i = 0; i < 100; ++i) draw();
    expectNear(at({960, 540}), {255, 0, 0});
    EXPECT_EQ(scene_->textureBytes(), 50u * 50 * 4) << "only the resized copy is kept";
    const uint64_t uploads = scene_->uploads();
    // Off the pixel grid it is drawn from the picture itself again, which comes back.
    o->SetPosition({961, 541});
    draw();
    expectNear(at({960, 540}), {255, 0, 0});
    EXPECT_EQ(scene_->uploads(), uploads + 1);
    // A new picture while only the copy is kept: the copy follows it.
    o->SetPosition({960, 540});
    for (int i = 0; i < 100; ++i) draw();
    std::vector<uint8_t> blue(8 * 8 * 4, 0);
    for (size_t i = 0; i < blue.size(); i += 4) blue[i + 2] = blue[i + 3] = 255;
    sprite->SetPixels(8, 8, blue);
    draw();
    expectNear(at({960, 540}), {0, 0, 255});
}

TEST_F(RenderFixture, TextIsRenderedOnceWhileOnlyItsColourChanges) {
    ASSERT_TRUE(scene_->texts().HasFont()) << "install fonts-dejavu-core";
    GameObject* o = GameObject::Create("Label");
    o->SetSize({800, 200});
    o->SetPosition({960, 540});
    auto* text = o->AddComponent<engine::Text>();
    text->text = "İŞĞÇÖÜ";
    text->fontSize = 120;
    text->color = Color::White();
    draw();
    text->color = Color{1, 0, 0, 0.5f};
    draw();
    EXPECT_EQ(scene_->texts().renders(), 1u);
    // Some of the text area now carries the text's colour.
    int reddish = 0;
    for (float x = 660; x < 1260; x += 8) {
        for (float y = 460; y < 620; y += 8) {
            const Px p = at({x, y});
            if (p.r > 100 && p.b < 160) ++reddish;
        }
    }
    EXPECT_GT(reddish, 40);
    text->text = "ıi";
    draw();
    EXPECT_EQ(scene_->texts().renders(), 2u);
    text->fontSize = 60;  // size is part of the key
    draw();
    EXPECT_EQ(scene_->texts().renders(), 3u);
}

// Whether any text-coloured (red) pixel lies in a canvas rectangle.
bool anyRedIn(const std::function<Px(Vec2)>& at, Vec2 lo, Vec2 hi) {
    for (float x = lo.x; x < hi.x; x += 4) {
        for (float y = lo.y; y < hi.y; y += 4) {
            const Px p = at({x, y});
            if (p.r > 120 && p.b < 160) return true;
        }
    }
    return false;
}

TEST_F(RenderFixture, TextTooWideForItsBoxIsDrawnSmallerInsideIt) {
    ASSERT_TRUE(scene_->texts().HasFont()) << "install fonts-dejavu-core";
    // A caption of one long word, too wide at its size: the box is 400 wide at 960.
    GameObject* o = GameObject::Create("Caption");
    o->SetSize({400, 120});
    o->SetPosition({960, 540});
    auto* text = o->AddComponent<engine::Text>();
    text->text = "PUNTUACIÓN";
    text->fontSize = 80;
    text->wrap = false;
    text->color = Color{1, 0, 0, 1};
    auto px = [this](Vec2 p) { return at(p); };
    auto leftOfBox = [&] { return anyRedIn(px, {600, 500}, {756, 580}); };
    auto rightOfBox = [&] { return anyRedIn(px, {1164, 500}, {1320, 580}); };

    text->shrinkToFit = false;
    draw();
    EXPECT_TRUE(leftOfBox() && rightOfBox()) << "the unfitted text should stick out";

    text->shrinkToFit = true;
    draw();
    EXPECT_FALSE(leftOfBox());
    EXPECT_FALSE(rightOfBox());
    EXPECT_TRUE(anyRedIn(px, {760, 500}, {1160, 580}));
    EXPECT_EQ(text->fontSize, 80) << "fitting leaves the component's own size alone";
}

// A name typed into a field shows its end, the last letters typed; a name plate
// shows its start and "…": either way within the box, cut between letters.
TEST_F(RenderFixture, ALineTooWideShowsItsEndOrItsStartWithinItsBox) {
    engine::sdl::TextCache& texts = scene_->texts();
    ASSERT_TRUE(texts.HasFont()) << "install fonts-dejavu-core";
    const auto style = engine::FontStyle::Normal;
    const std::string name = "Şahin Çağlar Gökçeoğlu İzmirli";
    const std::string ellipsis = "\xE2\x80\xA6";
    const int box = 220;
    ASSERT_GT(texts.Measure(name, 32, style, 0).width, box);

    const std::string end = texts.Clip(name, 32, style, box, true);
    EXPECT_LE(texts.Measure(end, 32, style, 0).width, box);
    ASSERT_LT(end.size(), name.size());
    EXPECT_EQ(name.substr(name.size() - end.size()), end);
    // One letter more would not fit.
    size_t more = name.size() - end.size() - 1;
    while ((static_cast<unsigned char>(name[more]) & 0xC0) == 0x80) --more;
    EXPECT_GT(texts.Measure(name.substr(more), 32, style, 0).width, box);

    const std::string start = texts.Clip(name, 32, style, box, false);
    EXPECT_LE(texts.Measure(start, 32, style, 0).width, box);
    ASSERT_GT(start.size(), ellipsis.size());
    EXPECT_EQ(start.substr(start.size() - ellipsis.size()), ellipsis);
    EXPECT_EQ(name.substr(0, start.size() - ellipsis.size()),
              start.substr(0, start.size() - ellipsis.size()));

    EXPECT_EQ(texts.Clip("Ece", 32, style, box, true), "Ece");

    // Drawn: nothing of the text outside its box.
    GameObject* o = GameObject::Create("Field");
    o->SetSize({400, 80});
    o->SetPosition({960, 540});
    auto* text = o->AddComponent<engine::Text>();
    text->text = name + " " + name;
    text->fontSize = 60;
    text->wrap = false;
    text->shrinkToFit = false;
    text->alignment = engine::TextAlign::MiddleLeft;
    text->color = Color{1, 0, 0, 1};
    auto px = [this](Vec2 p) { return at(p); };
    for (const auto overflow : {engine::TextOverflow::KeepEnd, engine::TextOverflow::Ellipsis}) {
        text->overflow = overflow;
        draw();
        EXPECT_FALSE(anyRedIn(px, {500, 500}, {756, 580}));
        EXPECT_FALSE(anyRedIn(px, {1164, 500}, {1500, 580}));
        EXPECT_TRUE(anyRedIn(px, {760, 500}, {1160, 580}));
    }
}

TEST_F(RenderFixture, FitSizeKeepsWhatFitsAndShrinksWhatSticksOut) {
    engine::sdl::TextCache& texts = scene_->texts();
    ASSERT_TRUE(texts.HasFont()) << "install fonts-dejavu-core";
    const auto style = engine::FontStyle::Normal;
    const int oneLine = texts.Measure("MANO", 40, style, 0).height;
    struct Case {
        const char* what;
        std::string text;
        int wrap, boxW, boxH;
        bool shrinks;
    };
    const Case cases[] = {
        {"short word", "MANO", 0, 300, 60, false},
        {"one line a little taller than its box", "MANO", 0, 300, oneLine - 8, false},
        {"line wider than the box", "MANO IZQUIERDA IZQUIERDA", 0, 300, 60, true},
        {"wrapped word wider than the box", "SİLENCİADOSİLENCİADO", 300, 300, 400, true},
        {"wrapped lines taller than the box", "uno dos tres cuatro cinco seis", 200, 200,
         oneLine * 2, true},
        {"wrapped lines that fit", "uno dos tres", 200, 200, oneLine * 4, false},
        {"explicit lines taller than the box", "GO\nPAIRS\nNOW", 0, 300, oneLine * 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int size = texts.FitSize(c.text, 40, style, c.wrap, c.boxW, c.boxH);
        if (!c.shrinks) {
            EXPECT_EQ(size, 40);
            continue;
        }
        ASSERT_LT(size, 40);
        // The largest size that fits: it fits, one point more does not.
        for (int s : {size, size + 1}) {
            const auto b = texts.Measure(c.text, s, style, c.wrap);
            const bool fits = b.width <= c.boxW && (b.lines <= 1 || b.height <= c.boxH);
            EXPECT_EQ(fits, s == size) << "at size " << s;
        }
    }
    // Nothing fits a sliver of a box: the floor, not zero.
    EXPECT_EQ(texts.FitSize("WIDE WORDS", 40, style, 0, 3, 3),
              static_cast<int>(std::lround(40 * engine::sdl::TextCache::kMinFitShare)));
    // Measuring breaks lines as drawing does: the wrapped block is as tall as the texture.
    const std::string para = "uno dos tres cuatro cinco seis siete ocho";
    const auto drawn = texts.Get(para, 40, style, 260, engine::TextAlign::MiddleCenter);
    const auto measured = texts.Measure(para, 40, style, 260);
    EXPECT_GT(measured.lines, 1);
    EXPECT_EQ(measured.height, drawn.height);
}

TEST_F(RenderFixture, SignatureTracksWhatIsDrawn) {
    auto sprite = engine::Sprites().AddSolid("t_sig", 4, 4, 10, 20, 30);
    GameObject* o = quad({100, 100}, {50, 50}, sprite);
    auto signature = [&] {
        std::vector<engine::DrawItem> items;
        engine_.CollectDrawList(items);
        return SceneRenderer::Signature(items);
    };
    const uint64_t first = signature();
    EXPECT_EQ(signature(), first);
    o->SetPosition({101, 100});
    const uint64_t moved = signature();
    EXPECT_NE(moved, first);
    o->GetComponent<engine::Image>()->color.a = 0.5f;
    const uint64_t faded = signature();
    EXPECT_NE(faded, moved);
    sprite->MarkChanged();
    EXPECT_NE(signature(), faded);
}

}  // namespace

namespace {

// Incremental drawing must leave exactly the picture a whole redraw makes, whatever
// changed: moves, fades, turns, sprite edits, texts, order, objects coming and going.
TEST(IncrementalRender, MatchesAWholeRedrawAfterEveryChange) {
    engine::Engine engine;
    SDL_Surface* surfaces[2];
    SDL_Renderer* renderers[2];
    std::unique_ptr<SceneRenderer> scenes[2];
    for (int i = 0; i < 2; ++i) {
        surfaces[i] = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGB888);
        renderers[i] = SDL_CreateSoftwareRenderer(surfaces[i]);
        scenes[i] = std::make_unique<SceneRenderer>(renderers[i]);
    }
    const Letterbox box = Letterbox::Fit(1920, 1080);  // the table is copied 1:1
    int partial = 0;

    auto make = [](const char* name, Vec2 at, Vec2 size, engine::SpritePtr sprite) {
        GameObject* o = GameObject::Create(name);
        o->SetSize(size);
        o->SetPosition(at);
        o->AddComponent<engine::Image>()->sprite = std::move(sprite);
        return o;
    };
    std::vector<uint8_t> felt(1920 * 1080 * 4);
    for (size_t i = 0; i < felt.size(); i += 4) {
        felt[i] = static_cast<uint8_t>(i % 200);
        felt[i + 1] = 120;
        felt[i + 2] = static_cast<uint8_t>(i / 7000 % 256);
        felt[i + 3] = 255;
    }
    GameObject* table = make("Table", {960, 540}, {1920, 1080},
                             engine::Sprites().Add("inc_felt", 1920, 1080, felt));
    std::vector<uint8_t> card(20 * 28 * 4);
    for (size_t i = 0; i < card.size(); i += 4) {
        card[i] = 250;
        card[i + 1] = static_cast<uint8_t>(i % 251);
        card[i + 2] = 30;
        card[i + 3] = (i / 4) % 20 == 0 ? 0 : 220;  // see-through edge, half-opaque body
    }
    auto cardSprite = engine::Sprites().Add("inc_card", 20, 28, card);
    GameObject* a = make("A", {400, 400}, {140, 196}, cardSprite);
    GameObject* b = make("B", {480, 440}, {140, 196}, cardSprite);
    GameObject* label = GameObject::Create("Label");
    label->SetSize({600, 100});
    label->SetPosition({1200, 700});
    auto* text = label->AddComponent<engine::Text>();
    text->text = "Şeşbeş";
    text->fontSize = 60;

    auto frame = [&](const char* step) {
        SCOPED_TRACE(step);
        engine.Frame(0);  // runs delayed destroys
        std::vector<engine::DrawItem> items;
        engine.CollectDrawList(items);
        static bool first = true;
        scenes[0]->Render(items, box, !first);
        scenes[1]->Render(items, box, false);
        first = false;
        for (int i = 0; i < 2; ++i) {
            SDL_RenderPresent(renderers[i]);
            scenes[i]->EndFrame();
        }
        long differing = 0;
        for (int y = 0; y < 1080; ++y) {
            const auto* p =
                static_cast<const uint8_t*>(surfaces[0]->pixels) + y * surfaces[0]->pitch;
            const auto* q =
                static_cast<const uint8_t*>(surfaces[1]->pixels) + y * surfaces[1]->pitch;
            differing += std::memcmp(p, q, 1920 * 4) != 0;
        }
        EXPECT_EQ(differing, 0) << "rows that differ";
        partial += scenes[0]->lastAreaDrawn() < 1920L * 1080 / 2;
    };

    frame("first");
    frame("unchanged");
    a->SetPosition({900, 300});
    frame("moved");
    // Native-size pictures off whole pixels, overlapping: the one not moving is redrawn
    // only where the moving one was, clipped.
    GameObject* d = make("D", {1000.3f, 900.6f}, {20, 28}, cardSprite);
    GameObject* e = make("E", {1012.0f, 910.0f}, {20, 28}, cardSprite);
    frame("native size at a fraction");
    d->SetPosition({1001.8f, 903.2f});
    frame("moved by fractions");
    GameObject* f = make("F", {700.5f, 600.25f}, {140, 196}, cardSprite);  // scaled, off whole pixels
    frame("scaled off whole pixels");
    d->SetPosition({775.5f, 650.5f});
    frame("moved onto the edge of a scaled one");
    GameObject* shade = GameObject::Create("Shade");  // a plain colour, no picture
    shade->SetSize({301.5f, 120.25f});
    shade->SetPosition({640.25f, 330.5f});
    shade->AddComponent<engine::Image>()->color = Color{0.1f, 0.2f, 0.9f, 0.45f};
    frame("plain colour");
    d->SetPosition({690.5f, 335.5f});
    frame("moved onto a plain colour");
    shade->GetComponent<engine::Image>()->color.a = 0.6f;
    frame("plain colour faded under a picture");
    // Moves and fades too small to reach another whole pixel or tint step change no
    // pixel, so nothing is drawn; the next one that does is drawn.
    f->SetPosition({700.9f, 600.45f});     // scaled
    d->SetPosition({690.9f, 335.8f});      // native size off whole pixels
    shade->SetPosition({640.0f, 330.5f});  // left edge 489.5 to 489.25: rounded they differ
    shade->GetComponent<engine::Image>()->color.a = 0.6005f;
    frame("moved and faded within the same pixels");
    EXPECT_EQ(scenes[0]->lastAreaDrawn(), 0);
    d->SetPosition({691.6f, 335.8f});
    frame("moved onto the next pixel");
    EXPECT_GT(scenes[0]->lastAreaDrawn(), 0);
    GameObject* g = make("G", {150, 150}, {20, 28}, cardSprite);
    g->SetSiblingIndex(1);  // straight above the table, under everything else
    frame("inserted under the others");
    EXPECT_LT(scenes[0]->lastAreaDrawn(), 40L * 40) << "only the new picture is drawn";
    d->SetPosition({1004.5f, 905.5f});  // over E again
    frame("back over another");
    e->SetAsLastSibling();
    frame("swapped in order");
    b->GetComponent<engine::Image>()->color = Color{0.5f, 1, 1, 0.4f};
    frame("tinted and faded");
    a->SetLocalRotation(33);
    frame("turned");
    a->SetLocalRotation(40);
    frame("still turning");
    frame("came to rest");
    a->SetPosition({900.2f, 300.3f});  // its pivot stays on the same whole pixel
    frame("at rest, moved within the same pixel");
    EXPECT_EQ(scenes[0]->lastAreaDrawn(), 0);
    d->SetPosition({960.5f, 330.5f});
    frame("moved onto the edge of a turned one");
    d->SetPosition({900.5f, 200.5f});
    frame("moved along it");
    a->SetLocalScale({-1.0f, 0.7f});
    frame("mirrored");
    d->SetPosition({955.5f, 250.5f});
    frame("moved onto the edge of a scaled one");
    card[5] = 0;
    cardSprite->SetPixels(20, 28, card);
    frame("sprite edited");
    text->text = "Düşeş";
    frame("text changed");
    text->color = Color{1, 0.2f, 0.2f, 0.7f};
    frame("text recoloured");
    b->SetAsFirstSibling();  // now under the table: hidden
    frame("reordered");
    b->SetAsLastSibling();
    frame("back on top");
    engine::Destroy(a);
    frame("destroyed");
    make("C", {1700, 200}, {100, 100}, cardSprite);
    frame("created");
    engine::Destroy(table);
    frame("no table: cleared areas");
    b->SetPosition({300, 800});
    frame("moved over nothing");

    EXPECT_GT(partial, 10) << "most steps redraw only what changed";
    EXPECT_GT(scenes[0]->turnedBuilds(), 0u) << "pictures at rest at an angle were kept";
    for (int i = 0; i < 2; ++i) {
        scenes[i].reset();
        SDL_DestroyRenderer(renderers[i]);
        SDL_FreeSurface(surfaces[i]);
    }
}

}  // namespace

TEST(Png, PicturesReadBackExactly) {
    // Flat areas, gradients, noise and every alpha: each row filter gets its turn.
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{1, 1}, Case{3, 2}, Case{97, 41}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        std::vector<uint8_t> rgba(static_cast<size_t>(c.w) * c.h * 4);
        uint32_t noise = 12345;
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                noise = noise * 1103515245u + 12345u;
                uint8_t* p = &rgba[(static_cast<size_t>(y) * c.w + x) * 4];
                p[0] = static_cast<uint8_t>(x * 7);
                p[1] = y < c.h / 2 ? 40 : static_cast<uint8_t>(noise >> 24);
                p[2] = static_cast<uint8_t>(x + y);
                p[3] = static_cast<uint8_t>((x * 31 + y * 17) & 0xff);
            }
        }
        const std::vector<uint8_t> file = engine::sdl::EncodePng(rgba.data(), c.w, c.h);
        ASSERT_FALSE(file.empty());
        SDL_Surface* loaded =
            IMG_Load_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1);
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        SDL_Surface* same = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(same, nullptr);
        ASSERT_EQ(same->w, c.w);
        ASSERT_EQ(same->h, c.h);
        int wrong = 0;
        for (int y = 0; y < c.h; ++y) {
            wrong += std::memcmp(static_cast<const uint8_t*>(same->pixels) + y * same->pitch,
                                 &rgba[static_cast<size_t>(y) * c.w * 4], c.w * 4) != 0;
        }
        SDL_FreeSurface(same);
        EXPECT_EQ(wrong, 0) << "rows that differ";
    }
    EXPECT_TRUE(engine::sdl::EncodePng(nullptr, 4, 4).empty());
    EXPECT_FALSE(engine::sdl::WritePng("/no/such/folder/x.png", std::vector<uint8_t>(16).data(), 2, 2));
}
