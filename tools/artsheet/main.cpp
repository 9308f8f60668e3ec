// lumora-artsheet OUT_DIR [WIDTH HEIGHT [LANGUAGE]]
// Draws the pictures made by code through the real SDL renderer and writes them to
// OUT_DIR: cards.png (every face and both backs at rack size, and a fanned rack),
// small.png (the table-meld faces, discards at 0.6 and the deal's small backs),
// zoom.png (a few pictures enlarged), art.png (buttons, panels, icons, cups) and
// scoreboard.png (the board after hand 5 of a 7-hand match, in LANGUAGE, default tr).
// It also checks simple facts on the drawn canvas (suit colours in every corner index,
// the joker's colours, the board's highlight in its third column) and exits 1 when one
// fails, so the suite can run it under xvfb-run.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "rules/Card.h"
#include "rules/Table.h"
#include "engine/Components.h"
#include "engine/Store.h"
#include "engine/sdl/SdlBackend.h"
#include "localization/LocalizationManager.h"
#include "localization/Varnel.h"
#include "match/ScoreBoard.h"
#include "scene/AllCardsHolder.h"
#include "scene/Art.h"

using engine::GameObject;
using engine::Vec2;

namespace {

engine::Image* picture(engine::SpritePtr sprite, Vec2 topLeft, float scale = 1.0f,
                       float rotation = 0.0f) {
    GameObject* o = GameObject::Create("Picture");
    auto* img = o->AddComponent<engine::Image>();
    img->sprite = std::move(sprite);
    img->SetNativeSize();
    o->SetAnchor({0, 1});
    o->SetPivot({0, 1});
    o->SetLocalPosition({topLeft.x, -topLeft.y});
    o->SetLocalScale(scale);
    o->SetLocalRotation(rotation);
    return img;
}

void felt() {
    GameObject* o = GameObject::Create("Felt");
    o->SetSize({engine::kCanvasWidth, engine::kCanvasHeight});
    o->AddComponent<engine::Image>()->sprite = art::Felt();
}

// The drawn canvas (1920x1080, rows top first), also written as a PNG.
struct Shot {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    struct Px {
        int r, g, b;
    };
    Px at(int x, int y) const {
        const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // Pixels in the box (top-left origin, y down) that pass the test.
    template <typename F>
    int count(int x0, int y0, int x1, int y1, F f) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x) n += f(at(x, y)) ? 1 : 0;
        return n;
    }
};

bool red(Shot::Px p) { return p.r > 150 && p.g < 90 && p.b < 90; }
bool dark(Shot::Px p) { return p.r < 80 && p.g < 80 && p.b < 80; }
bool purple(Shot::Px p) { return p.r > 70 && p.g < 60 && p.b > 90; }
bool highlight(Shot::Px p) { return p.r > 220 && p.g > 200 && p.b < 70; }

int failures = 0;
void expect(bool ok, const std::string& what) {
    if (!ok) {
        ++failures;
        std::printf("CHECK FAILED: %s\n", what.c_str());
    }
}

Shot shoot(engine::sdl::SdlBackend& b, const std::string& path) {
    for (int i = 0; i < 3; ++i) b.Frame(1.0 / 60);
    Shot s;
    s.px = b.ReadCanvas(s.w, s.h);
    const bool ok = b.SaveScreenshot(path);
    expect(ok && !s.px.empty(), "writing " + path);
    if (ok) std::printf("wrote %s\n", path.c_str());
    return s;
}

// The corner index of a card drawn at (x, y) at `scale`: ink of its suit colour only.
void checkIndex(const Shot& s, int code, float x, float y, float scale, const std::string& where) {
    const std::string name = lumora::cardFileNameOf(code) + " " + where;
    auto box = [&](float bx0, float by0, float bx1, float by1, bool (*f)(Shot::Px)) {
        return s.count(static_cast<int>(x + bx0 * scale), static_cast<int>(y + by0 * scale),
                       static_cast<int>(x + bx1 * scale), static_cast<int>(y + by1 * scale), f);
    };
    if (code == lumora::kJoker) {
        expect(box(0, 0, 120, 168, purple) > 1500 * scale * scale, name + ": joker purple");
        return;
    }
    const bool redSuit = code / 13 == 0 || code / 13 == 2;
    const int want = box(3, 5, 34, 64, redSuit ? red : dark);
    const int other = box(3, 5, 34, 64, redSuit ? dark : red);
    const int turned = box(84, 101, 116, 161, redSuit ? red : dark);  // mirrored through the body centre
    expect(want > 120 * scale * scale, name + ": corner index in its suit colour");
    expect(turned > 120 * scale * scale, name + ": turned index in its suit colour");
    expect(other == 0, name + ": no ink of the other colour in the index");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: lumora-artsheet OUT_DIR [WIDTH HEIGHT [LANGUAGE]]\n");
        return 2;
    }
    const std::string dir = argv[1];
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    engine::sdl::SdlBackend::Options options;
    options.width = argc > 3 ? std::atoi(argv[2]) : 1920;
    options.height = argc > 3 ? std::atoi(argv[3]) : 1080;
    options.sound = false;
    engine::sdl::SdlBackend backend(options);
    if (!backend.ok()) return 1;
    engine::Engine& eng = backend.engine();
    engine::MemoryStore store;
    engine::SetStorage(&store);

    AllCardsHolder* cards = AllCardsHolder::Create();
    std::printf("card pictures: %.1f ms, %zu KiB\n", AllCardsHolder::paintMilliseconds(),
                AllCardsHolder::pixelBytes() / 1024);
    auto fileName = [](int code) { return lumora::cardFileNameOf(code); };

    // 1. Every face at rack size, one suit per row, then the joker, the backs, and a
    //    fan of overlapped cards as on the rack (only their left parts show).
    felt();
    auto gridPos = [](int code) {
        return code == lumora::kJoker ? Vec2{20, 890}
                                      : Vec2{20.0f + (code % 13) * 145.0f, 20.0f + (code / 13) * 176.0f};
    };
    for (int code = 0; code <= lumora::kJoker; ++code) picture(cards->Card(fileName(code)), gridPos(code));
    picture(cards->Back(0), {180, 890});
    picture(cards->Back(1), {340, 890});
    const int fan[] = {26, 27, 28, 29, 30, 44, 45, 46, 52};
    for (int i = 0; i < 9; ++i) picture(cards->Card(fileName(fan[i])), {560.0f + i * 62.0f, 890});
    {
        const Shot s = shoot(backend, dir + "/cards.png");
        for (int code = 0; code <= lumora::kJoker; ++code)
            if (!s.px.empty()) checkIndex(s, code, gridPos(code).x, gridPos(code).y, 1.0f, "on the sheet");
    }
    eng.Reset();

    // 2. Table-meld faces 1:1, discards at 0.6 turned a little as on the pile, the
    //    deal's backs at 0.55 and 0.3, and two melds laid side by side.
    felt();
    cards = AllCardsHolder::Create();
    for (int code = 0; code <= lumora::kJoker; ++code) {
        const Vec2 at = code == lumora::kJoker ? Vec2{20, 400}
                                               : Vec2{20.0f + (code % 13) * 64.0f, 20.0f + (code / 13) * 92.0f};
        picture(cards->SmallCard(fileName(code)), at);
    }
    const int discards[] = {8, 21, 34, 47, 52, 9, 23, 38};
    for (int i = 0; i < 8; ++i)
        picture(cards->Card(fileName(discards[i])), {900.0f + i * 95.0f, 60}, 0.6f, (i * 7) % 21 - 10.0f);
    // Unturned discards, to check their corners.
    for (int i = 0; i < 8; ++i) picture(cards->Card(fileName(discards[i])), {900.0f + i * 95.0f, 560}, 0.6f);
    for (int i = 0; i < 4; ++i) picture(cards->Back(i % 2), {900.0f + i * 80.0f, 260}, 0.55f);
    for (int i = 0; i < 4; ++i) picture(cards->Back(i % 2), {1250.0f + i * 50.0f, 260}, 0.3f);
    for (int i = 0; i < 6; ++i) picture(cards->SmallCard(fileName(45 + i)), {900.0f + i * 60.0f, 420});
    const int meld[] = {10, 23, 52, 49};
    for (int i = 0; i < 4; ++i) picture(cards->SmallCard(fileName(meld[i])), {1300.0f + i * 60.0f, 420});
    {
        const Shot s = shoot(backend, dir + "/small.png");
        for (int i = 0; i < 8 && !s.px.empty(); ++i)
            checkIndex(s, discards[i], 900.0f + i * 95.0f, 560, 0.6f, "as a discard");
    }
    eng.Reset();

    // 3. A few pictures enlarged, to see their pixels.
    felt();
    cards = AllCardsHolder::Create();
    const int zoomed[] = {21, 8, 36, 50, 52};
    for (int k = 0; k < 5; ++k) picture(cards->Card(fileName(zoomed[k])), {20.0f + k * 370.0f, 20}, 3.0f);
    const int smallZoomed[] = {47, 34, 52, 10, 0, 25};
    for (int k = 0; k < 6; ++k)
        picture(cards->SmallCard(fileName(smallZoomed[k])), {20.0f + k * 190.0f, 560}, 3.0f);
    picture(cards->Back(0), {1180, 560}, 1.9f);
    picture(cards->Back(1), {1430, 560}, 1.9f);
    shoot(backend, dir + "/zoom.png");
    eng.Reset();

    // 4. The table art.
    felt();
    picture(art::Button(320, 88), {40, 40})->color = {0.30f, 0.72f, 0.38f, 1};
    picture(art::Button(320, 88, true), {400, 40})->color = {0.30f, 0.72f, 0.38f, 1};
    picture(art::Button(320, 88), {760, 40})->color = {0.85f, 0.25f, 0.2f, 1};
    picture(art::Button(200, 200), {1120, 40});
    picture(art::Panel(600, 360), {40, 200});
    picture(art::HighlightFrame(300, 200), {700, 220})->color = {1, 0.92f, 0.02f, 1};
    int i = 0;
    for (art::Icon icon : {art::Icon::SoundOn, art::Icon::SoundOff, art::Icon::Options,
                           art::Icon::Arrow, art::Icon::Leaderboard, art::Icon::Trophy})
        picture(art::IconSprite(icon), {1050.0f + 120.0f * i++, 240});
    picture(art::CupWin(), {40, 640});
    picture(art::CupLose(), {240, 640});
    shoot(backend, dir + "/art.png");
    eng.Reset();

    // 5. The score board after hand 5 of 7.
    felt();
    lumora::Table shown;
    shown.finishNum = 7;
    shown.numOfPlayedGame = 5;
    const int hands[6][4] = {{0, 0, 0, 0},        {-100, 56, 100, 87}, {34, -200, 100, 61},
                             {12, 45, -100, 151}, {100, 33, 28, -400}, {-100, 79, 200, 100}};
    for (int h = 1; h <= 5; ++h) {
        for (int p = 0; p < 4; ++p) {
            (hands[h][p] < 0 ? shown.playerPointDatas_negative
                             : shown.playerPointDatas_positive)[h][p] = hands[h][p];
            shown.playersTotalPoints[p] += hands[h][p];
        }
    }
    store.SetString("Bot_1_Name", "Ayşe");
    store.SetString("Bot_2_Name", "Mehmet");
    store.SetString("Bot_3_Name", "Zeynep");
    const std::string language = argc > 4 ? argv[4] : "tr";
    store.SetString("Language", language);
    Varnel::Localization::Language = language;
    GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
    ScoreBoardScript* board = ScoreBoardScript::Build();
    board->tableShown = &shown;
    board->playerName->text = "Oyuncu";
    board->ShowScoreBoard();
    board->coinGainedText->text = "+303";
    for (int f = 0; f < 60; ++f) backend.Frame(1.0 / 60);
    {
        const Shot s = shoot(backend, dir + "/scoreboard.png");
        if (!s.px.empty()) {
            // The cells' columns, as canvas x ranges, over the rows' height.
            auto column = [&](engine::Handle<engine::Text> heading) {
                const Vec2 c = heading->gameObject()->position();
                const int x = static_cast<int>(c.x), top = static_cast<int>(engine::kCanvasHeight - c.y);
                return s.count(x - 60, top - 30, x + 60, top + 340, highlight);
            };
            expect(column(board->turnText_2) > 200, "board: the current hand's column is highlighted");
            expect(column(board->turnText_0) == 0 && column(board->turnText_1) == 0,
                   "board: no other column is highlighted");
        }
    }
    engine::SetStorage(nullptr);
    std::printf("%s\n", failures ? "checks FAILED" : "checks passed");
    return failures ? 1 : 0;
}
