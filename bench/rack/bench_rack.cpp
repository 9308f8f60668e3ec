// The rack's costs:
//   - the refresh after a rack change (meld detection, colours, points label), headless;
//   - a frame with a card dragged over the table (highlight frame on, 30+ table cards)
//     on the software renderer: xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/rack/bench_rack
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchSupport.h"
#include "RackStage.h"
#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/Store.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/HeadlessPlatform.h"
#include "engine/sdl/SdlBackend.h"
#include "rack/DraggableItem.h"
#include "shell/GameManager.h"
#include "shell/TableScene.h"

namespace {

using lumora::CardList;

// Fifteen cards with two series and a pair, and eight melds (33 cards) on the table.
GameManager* buildRackScene() {
    lumora::shell::TableSceneOptions options;
    options.startFirstHand = false;
    GameManager* gm = lumora::shell::BuildTableScene(options);
    gm->startup.startOnCreate = false;
    engine::Engine::Current().Frame(1.0 / 60);
    lumora::rack_stage::BuildStandIns(*gm);
    if (!gm->rack.rackRoot) gm->rack.BuildRack();
    gm->tableArea.isGameStarted = true;
    gm->table.numOfPlayedGame = 1;
    gm->table.minTotalOpen = 51;
    gm->table.playerData_didOpenned[0] = true;
    gm->rack.canThrowCard = true;
    gm->rack.canPullCard = false;
    gm->tableArea.shownTurn = 0;
    gm->table.in_game_player_turn = 0;
    gm->table.phase = lumora::Phase::MayDiscard;
    const std::vector<CardList> melds = {{0, 1, 2, 3}, {13, 14, 15, 16, 17}, {26, 27, 28}, {4, 17, 30},
                                         {39, 40, 41, 42}, {8, 21, 34, 47}, {10, 11, 12},  {44, 45, 46, 52, 48, 49}};
    for (const CardList& m : melds) {
        lumora::TableMeld meld;
        for (int code : m) meld.cardNumbers.push_back(static_cast<std::int8_t>(code));
        meld.setType = static_cast<std::int8_t>(m[0] % 13 == m[1] % 13 ? 1 : 0);
        meld.owner = 1;
        gm->table.middleCardSetList.push_back(meld);
        gm->tableArea.CardSetsToMiddle(static_cast<int>(gm->table.middleCardSetList.size()) - 1, 1,
                                       -1.0f);
    }
    lumora::rack_stage::EnsureTableCards(*gm);
    gm->rack.UpdateMiddleCardPosition();
    lumora::rack_stage::Deal(*gm, {{33, 34, 35, 36, 5}, {18, 31, 44, 20, 20}, {7, 9, 24, 50, 38}});
    return gm;
}

// The rack scene on the headless backend, settled; taken down again at the end.
struct HeadlessRack {
    engine::HeadlessBackend backend;
    engine::HeadlessPlatform platform;
    engine::GameRandomSource random;
    engine::MemoryStore store;
    GameManager* gm = nullptr;

    HeadlessRack() {
        platform.Install(&random);
        engine::SetStorage(&store);
        gm = buildRackScene();
        backend.Run(1.0);
    }
    ~HeadlessRack() {
        backend.engine().Reset();
        engine::ResetPlatform();
        engine::SetStorage(nullptr);
    }
};

void BM_RackRefresh(benchmark::State& state) {
    HeadlessRack rack;
    for (auto _ : state) {
        rack.gm->rack.UpdateCardSets();
        benchmark::DoNotOptimize(rack.gm->rack.rackReading.seriCount);
    }
    state.counters["series_points"] = rack.gm->rack.rackReading.seriCount;
}
BENCHMARK(BM_RackRefresh)->Unit(benchmark::kMicrosecond);

// A card held in a row of five and carried sideways past its neighbour and back,
// again and again, as a mouse does: a pointer move every 12 canvas units, each
// handled in its own headless frame (hit test, drag handler, swaps, row layouts,
// tweens); a swap every few moves.
void BM_SidewaysDragMove(benchmark::State& state) {
    HeadlessRack rack;
    GameManager* gm = rack.gm;
    engine::HeadlessBackend& backend = rack.backend;
    engine::GameObject* card = (*gm->rack.RowList(0))[0].Get();
    const engine::Vec2 start = card->position();
    const float span = 1.2f * ((*gm->rack.RowList(0))[1]->position().x - start.x);
    backend.PointerDown(start);
    backend.Step();
    const int stepsPerSweep = std::max(2, static_cast<int>(span / 12.0f));
    int step = 0;
    long long swaps = 0;
    int place = 0;  // the held card's place in its row
    for (auto _ : state) {
        const int k = step % (2 * stepsPerSweep);
        const float t = static_cast<float>(k < stepsPerSweep ? k : 2 * stepsPerSweep - k) / stepsPerSweep;
        backend.PointerMove({start.x + span * t, start.y});
        backend.Step();
        ++step;
        const auto& row = *gm->rack.RowList(0);
        const int now = static_cast<int>(std::find(row.begin(), row.end(), engine::Handle<engine::GameObject>(card)) - row.begin());
        if (now != place) swaps += std::abs(now - place), place = now;
    }
    state.counters["swaps_per_pass"] = benchmark::Counter(static_cast<double>(swaps) * stepsPerSweep / std::max(1, step));
    backend.PointerUp(start);
    backend.Step();
}
BENCHMARK(BM_SidewaysDragMove)->Unit(benchmark::kMicrosecond);

void BM_DragOverTableFrame(benchmark::State& state) {
    if (!bench::HaveDisplay(state)) return;
    engine::sdl::SdlBackend backend(bench::SoftwareWindow());
    if (!backend.ok()) {
        state.SkipWithError("no window");
        return;
    }
    engine::MemoryStore store;
    engine::SetStorage(&store);
    GameManager* gm = buildRackScene();
    for (int i = 0; i < 60; ++i) backend.Frame(1.0 / 60);
    // Pick up a card and carry it over the melds, back and forth.
    engine::GameObject* card = (*gm->rack.RowList(2))[4].Get();
    engine::Input::FeedPointerDown(card->position());
    backend.Frame(1.0 / 60);
    engine::GameObject* table = gm->tableArea.openedCards.Get();
    engine::Vec2 c[4];
    table->WorldCorners(c);
    // The pointer on the melds' line (the meld under the pointer is the one framed).
    const float y = c[3].y - gm->tableArea.smallCardHeight * 0.5f;
    std::vector<double> frameMs;
    int step = 0;
    int framesWithFrame = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(step % 120) / 120.0f;
        const float x = c[0].x + (c[1].x - c[0].x) * (t < 0.5f ? t * 2.0f : 2.0f - t * 2.0f);
        engine::Input::FeedPointerMove({x, step < 2 ? card->position().y + 40.0f : y});
        ++step;
        frameMs.push_back(bench::TimeMs([&] { backend.Frame(1.0 / 60); }));
        if (gm->rack.handleScript && gm->rack.handleScript->cardFollower && gm->rack.handleScript->cardFollower->activeSelf())
            ++framesWithFrame;
    }
    bench::ReportFrameTimes(state, frameMs);
    state.counters["frames_with_highlight"] = framesWithFrame;
    int tableCards = 0;
    for (const auto& m : gm->tableArea.middleSmallCardObjects)
        tableCards += static_cast<int>(m.size());
    state.counters["table_cards"] = tableCards;
    engine::SetStorage(nullptr);
}
BENCHMARK(BM_DragOverTableFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

// Whole drags as a hand makes them, every frame timed from the press to the rack at
// rest again: a card picked up from the lower row (the row highlight comes on), carried
// up through the middle and top rows (it moves and fades at each row), over the table
// (the table shades, the card shrinks, the meld frame follows) and back down, dropped
// where it started. Eight drags of different cards.
void BM_WholeDragFrames(benchmark::State& state) {
    if (!bench::HaveDisplay(state)) return;
    engine::sdl::SdlBackend backend(bench::SoftwareWindow());
    if (!backend.ok()) {
        state.SkipWithError("no window");
        return;
    }
    engine::MemoryStore store;
    engine::SetStorage(&store);
    GameManager* gm = buildRackScene();
    for (int i = 0; i < 60; ++i) backend.Frame(1.0 / 60);
    engine::Vec2 c[4];
    gm->tableArea.openedCards->WorldCorners(c);
    const float overTable = (c[0].y + c[3].y) * 0.5f;
    std::vector<double> frameMs;
    auto frame = [&] { frameMs.push_back(bench::TimeMs([&] { backend.Frame(1.0 / 60); })); };
    // From `from` to `to` in `frames` pointer moves, one per frame.
    auto carry = [&](engine::Vec2 from, engine::Vec2 to, int frames) {
        for (int i = 1; i <= frames; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            engine::Input::FeedPointerMove(from + (to - from) * t);
            frame();
        }
    };
    for (auto _ : state) {
        for (int drag = 0; drag < 8; ++drag) {
            const auto& lower = *gm->rack.RowList(2);
            if (lower.empty()) break;
            engine::GameObject* card = lower[static_cast<size_t>(drag) % lower.size()].Get();
            const engine::Vec2 start = card->position();
            const engine::Vec2 middle{start.x + 20.0f, gm->rack.middleLineY + 10.0f};
            const engine::Vec2 upper{start.x + 40.0f, gm->rack.upperLineY + 10.0f};
            const engine::Vec2 table{start.x + 60.0f, overTable};
            engine::Input::FeedPointerDown(start);
            frame();
            carry(start, middle, 10);
            carry(middle, upper, 10);
            carry(upper, table, 20);
            carry(table, start, 20);
            engine::Input::FeedPointerUp(start);
            for (int i = 0; i < 50; ++i) frame();
        }
    }
    bench::ReportFrameTimes(state, frameMs);
    engine::SetStorage(nullptr);
}
BENCHMARK(BM_WholeDragFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
