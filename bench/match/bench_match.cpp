// The match flow measured on the real scene:
//   - the busiest frame of the table in the real window on the software renderer
//     (a computer player's discard flying, 30 or more table cards, the rack full);
//   - headless watch play: whole watched matches as fast as they go (run it on one
//     core: taskset -c 3);
//   - the resident memory of a long watched session in the real window, hand by hand.
// The window benchmarks need a display:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/match/bench_match
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "BenchSupport.h"
#include "app/modes/WatchPlayer.h"
#include "app/modes/WatchRun.h"
#include "engine/Engine.h"
#include "engine/Platform.h"
#include "engine/Sprite.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/HeadlessPlatform.h"
#include "engine/sdl/SdlBackend.h"
#include "shell/GameManager.h"
#include "shell/TableScene.h"

namespace {

constexpr double kFrame = 1.0 / 60;

void resetRules() {
}

int tableCards(const GameManager& gm) {
    int n = 0;
    for (const auto& meld : gm.tableArea.middleSmallCardObjects) n += static_cast<int>(meld.size());
    return n;
}

int rackCards(const GameManager& gm) {
    return gm.table.countTheCards(lumora::kHumanPlayer);
}

GameManager* watchedGame(uint64_t seed, int matches) {
    resetRules();
    engine::Rng().Seed(seed);
    lumora::shell::TableSceneOptions options;
    options.splash = false;
    GameManager* gm = lumora::shell::BuildGameScene(options);
    WatchPlayer* watch = gm->gameObject()->AddComponent<WatchPlayer>(*gm);
    watch->matchesToPlay = matches;
    return gm;
}

// A frame (engine and drawing) timed only while a bot's discard flies over a table
// of 30 or more table cards and the rack holds 13 cards or more. Between hands the
// game is fast-forwarded without drawing until the table fills.
void BM_BotTurnBusiestFrame(benchmark::State& state) {
    if (!bench::HaveDisplay(state)) return;
    engine::MemoryStore store;
    engine::SetStorage(&store);
    {
        engine::sdl::SdlBackend backend(bench::SoftwareWindow());
        if (!backend.ok()) {
            state.SkipWithError("no window");
            return;
        }
        uint64_t seed = 100;
        GameManager* gm = watchedGame(seed, 0);
        backend.Frame(0.0);
        auto busy = [&] {
            return gm != nullptr && !gm->tableArea.canChangeHandOfPlayer &&
                   tableCards(*gm) >= 30 && rackCards(*gm) >= 13;
        };
        // Plays on (drawing every frame) until the next busy frame; a new game when
        // a hand ends without one.
        auto nextBusy = [&] {
            for (int guard = 0; guard < 200000 && !busy(); ++guard) {
                if (tableCards(*gm) < 24) {
                    backend.engine().Frame(0.25);  // fast-forward, nothing drawn
                } else {
                    backend.Frame(kFrame);
                }
                if (gm->match.handOverShown) {
                    backend.engine().Reset();
                    gm = watchedGame(++seed, 0);
                    backend.Frame(0.0);
                }
            }
        };
        std::vector<double> frameMs;
        double tableSum = 0.0;
        for (auto _ : state) {
            state.PauseTiming();
            nextBusy();
            tableSum += tableCards(*gm);
            state.ResumeTiming();
            frameMs.push_back(bench::TimeMs([&] { backend.Frame(kFrame); }));
        }
        bench::ReportFrameTimes(state, frameMs);
        state.counters["table_cards"] = tableSum / static_cast<double>(frameMs.size());
        state.counters["games"] = static_cast<double>(seed - 99);
    }
    engine::SetStorage(nullptr);
}
BENCHMARK(BM_BotTurnBusiestFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

// lumora --headless --watch: whole matches with the scene checked after every turn.
void BM_HeadlessWatchedMatches(benchmark::State& state) {
    int hands = 0;
    double wall = 0.0;
    for (auto _ : state) {
        engine::MemoryStore store;
        engine::SetStorage(&store);
        {
            engine::HeadlessPlatform platform;
            engine::GameRandomSource random;
            engine::HeadlessBackend backend(1.0);
            platform.Install(&random);
            GameManager* gm = watchedGame(7, static_cast<int>(state.range(0)));
            WatchPlayer* watch = gm->gameObject()->GetComponent<WatchPlayer>();
            const auto run = lumora::match::RunWatchedMatches(backend, *gm, *watch);
            if (!run.ok()) state.SkipWithError(run.failure.c_str());
            hands += run.hands;
            wall += run.wallSeconds;
        }
        engine::SetStorage(nullptr);
    }
    state.counters["hands"] = hands;
    state.counters["hands_per_s"] = wall > 0 ? hands / wall : 0.0;
}
BENCHMARK(BM_HeadlessWatchedMatches)->Arg(20)->Iterations(1)->Unit(benchmark::kSecond);

// A long watched session in the real window: every frame drawn (4 frames per game
// second, played faster than real time), resident memory read at each hand start.
void BM_WatchedSessionMemory(benchmark::State& state) {
    if (!bench::HaveDisplay(state)) return;
    const int hands = static_cast<int>(state.range(0));  // hand starts to reach
    for (auto _ : state) {
        engine::MemoryStore store;
        engine::SetStorage(&store);
        std::vector<double> rss;
        double texturesMb = 0, turnedMb = 0, textsMb = 0, spritesMb = 0;
        {
            engine::sdl::SdlBackend backend(bench::SoftwareWindow());
            if (!backend.ok()) {
                state.SkipWithError("no window");
                return;
            }
            GameManager* gm = watchedGame(31, 0);
            gm->match.afterHandCleanUp = [&rss] { rss.push_back(bench::ResidentMb()); };
            WatchPlayer* watch = gm->gameObject()->GetComponent<WatchPlayer>();
            watch->buttonSeconds = 0.5f;
            backend.Frame(0.0);
            while (static_cast<int>(rss.size()) < hands) backend.Frame(0.25);
            // Where the pictures of the last hand start are held.
            const engine::sdl::SceneRenderer& r = *backend.sceneRenderer();
            texturesMb = static_cast<double>(r.textureBytes()) / 1e6;
            turnedMb = static_cast<double>(r.turnedBytes()) / 1e6;
            textsMb = static_cast<double>(backend.sceneRenderer()->texts().bytes()) / 1e6;
            engine::Sprites().ForEach([&](const engine::Sprite& s) {
                spritesMb += static_cast<double>(s.heldBytes()) / 1e6;
            });
        }
        engine::SetStorage(nullptr);
        // The first hands fill the renderer's picture caches; growth is measured
        // from the fifth hand start on.
        const size_t from = std::min<size_t>(4, rss.size() - 1);
        double worst = 0.0;
        for (size_t i = from + 1; i < rss.size(); ++i) worst = std::max(worst, rss[i] - rss[i - 1]);
        state.counters["rss_hand5_MB"] = rss[from];
        state.counters["rss_last_MB"] = rss.back();
        state.counters["rss_max_MB"] = *std::max_element(rss.begin(), rss.end());
        state.counters["growth_after_hand5_MB"] = rss.back() - rss[from];
        state.counters["worst_step_MB"] = worst;
        state.counters["sprites_MB"] = spritesMb;
        state.counters["textures_MB"] = texturesMb;
        state.counters["turned_MB"] = turnedMb;
        state.counters["texts_MB"] = textsMb;
    }
}
BENCHMARK(BM_WatchedSessionMemory)->Arg(25)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
