// lumora-artsheet OUT_DIR [WIDTH HEIGHT [LANGUAGE]]
// Writes OUT_DIR/cards.png (every face and both backs at rack size), small.png (the
// table-meld faces, discards at 0.6 and the deal's small backs), art.png (buttons,
// panels, icons, cups) and scoreboard.png (the board after hand 5 of a 7-hand match).
// The window is WIDTH x HEIGHT (default 1920x1080), so scaled sizes can be seen too.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/Card.h"
#include "core/GameCore.h"
#include "engine/Components.h"
#include "engine/Store.h"
#include "engine/sdl/SdlBackend.h"
#include "localization/LocalizationManager.h"
#include "match/ScoreBoard.h"
#include "shell/AllCardsHolder.h"
#include "shell/Art.h"

using engine::GameObject;
using engine::Vec2;

namespace {

engine::Image* picture(engine::SpritePtr sprite, Vec2 topLeft, float scale = 1.0f,
                       float rotation = 0.0f, GameObject* parent = nullptr) {
    GameObject* o = GameObject::Create("Picture", parent);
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

bool shoot(engine::sdl::SdlBackend& b, const std::string& path) {
    for (int i = 0; i < 3; ++i) b.Frame(1.0 / 60);
    const bool ok = b.SaveScreenshot(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: lumora-artsheet OUT_DIR [WIDTH HEIGHT]\n");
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
    bool ok = true;

    AllCardsHolder* cards = AllCardsHolder::Create();
    std::printf("card pictures: %.1f ms, %zu KiB\n", AllCardsHolder::paintMilliseconds(),
                AllCardsHolder::pixelBytes() / 1024);

    // 1. Every face at rack size, one suit per row, then the joker and the backs.
    felt();
    for (int code = 0; code <= lumora::kJoker; ++code) {
        const int row = code / 13, col = code % 13;
        const std::string name = lumora::cardFileNameOf(code);
        const Vec2 at = code == lumora::kJoker ? Vec2{20, 890} : Vec2{20.0f + col * 145.0f, 20.0f + row * 176.0f};
        picture(cards->Card(name), at);
    }
    picture(cards->Back(0), {180, 890});
    picture(cards->Back(1), {340, 890});
    // Overlapped as on the rack: only the left part of each card shows.
    for (int i = 0; i < 8; ++i) picture(cards->Card(lumora::cardFileNameOf(26 + i * 1 + (i > 4 ? 13 : 0))), {560.0f + i * 62.0f, 890});
    picture(cards->Card("joker"), {560.0f + 8 * 62.0f, 890});
    ok &= shoot(backend, dir + "/cards.png");
    eng.Reset();

    // 2. Table-meld faces 1:1, and discards at 0.6, turned a little as on the pile.
    felt();
    AllCardsHolder::Create();
    for (int code = 0; code <= lumora::kJoker; ++code) {
        const int row = code / 13, col = code % 13;
        const Vec2 at = code == lumora::kJoker ? Vec2{20, 400} : Vec2{20.0f + col * 64.0f, 20.0f + row * 92.0f};
        picture(cards->SmallCard(lumora::cardFileNameOf(code)), at);
    }
    const int discards[] = {8, 21, 34, 47, 52, 9, 23, 38};
    for (int i = 0; i < 8; ++i)
        picture(cards->Card(lumora::cardFileNameOf(discards[i])), {900.0f + i * 95.0f, 60}, 0.6f,
                (i * 7) % 21 - 10.0f);
    for (int i = 0; i < 4; ++i) picture(cards->Back(i % 2), {900.0f + i * 80.0f, 260}, 0.55f);
    for (int i = 0; i < 4; ++i) picture(cards->Back(i % 2), {1250.0f + i * 50.0f, 260}, 0.3f);
    // A table meld row of small cards, side by side as the table lays them.
    for (int i = 0; i < 6; ++i)
        picture(cards->SmallCard(lumora::cardFileNameOf(39 + 6 + i)), {900.0f + i * 60.0f, 420});
    for (int i = 0; i < 4; ++i)
        picture(cards->SmallCard(lumora::cardFileNameOf(i == 2 ? 52 : 10 + 13 * i)), {1300.0f + i * 60.0f, 420});
    ok &= shoot(backend, dir + "/small.png");
    eng.Reset();

    // 3. The table art.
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
    ok &= shoot(backend, dir + "/art.png");
    eng.Reset();

    // 4. A few pictures enlarged, to see their pixels.
    felt();
    AllCardsHolder::Create();
    const int zoomed[] = {21, 8, 36, 50, 52};
    for (int k = 0; k < 5; ++k)
        picture(cards->Card(lumora::cardFileNameOf(zoomed[k])), {20.0f + k * 370.0f, 20}, 3.0f);
    const int smallZoomed[] = {47, 34, 52, 10, 0, 25};
    for (int k = 0; k < 6; ++k)
        picture(cards->SmallCard(lumora::cardFileNameOf(smallZoomed[k])), {20.0f + k * 190.0f, 560}, 3.0f);
    picture(cards->Back(0), {1180, 560}, 1.9f);
    picture(cards->Back(1), {1430, 560}, 1.9f);
    ok &= shoot(backend, dir + "/zoom.png");
    eng.Reset();

    // 5. The score board after hand 5 of 7.
    felt();
    using lumora::GameCore;
    GameCore::finishNum = 7;
    GameCore::numOfPlayedGame = 5;
    const int hands[6][4] = {{0, 0, 0, 0}, {-100, 56, 100, 87}, {34, -200, 100, 61},
                             {12, 45, -100, 151}, {100, 33, 28, -400}, {-100, 79, 200, 100}};
    for (int h = 1; h <= 5; ++h)
        for (int p = 0; p < 4; ++p) {
            (hands[h][p] < 0 ? GameCore::playerPointDatas_negative : GameCore::playerPointDatas_positive)[h][p] = hands[h][p];
            GameCore::playersTotalPoints[p] += hands[h][p];
        }
    engine::Storage().SetString("Bot_1_Name", "Ayşe");
    engine::Storage().SetString("Bot_2_Name", "Mehmet");
    engine::Storage().SetString("Bot_3_Name", "Zeynep");
    engine::Storage().SetString("Language", argc > 4 ? argv[4] : "tr");
    GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
    ScoreBoardScript* board = ScoreBoardScript::Build();
    board->playerName->text = "Oyuncu";
    board->ShowScoreBoard();
    board->coinGainedText->text = "+303";
    for (int f = 0; f < 60; ++f) backend.Frame(1.0 / 60);
    ok &= shoot(backend, dir + "/scoreboard.png");
    return ok ? 0 : 1;
}
