// The game's own scene in the real window on the software renderer: the busiest
// frame of the opening deal, and the CPU the table takes while it waits for the
// player. Needs a display:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/shell/bench_shell
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchSupport.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/sdl/SdlBackend.h"
#include "shell/GameManager.h"
#include "shell/TableScene.h"

namespace {

void resetRules() {
}

constexpr double kFrame = 1.0 / 60;
// The opening card takes 1.1 s and the 28 cards leave one every 0.11 s; from the
// last one's start to the end of the piles' slide, every dealt card is moving or
// has just landed: 28 card pictures on top of the whole table.
constexpr double kAllCardsOut = 1.1 + 27 * 0.11;
constexpr double kDealEnd = 1.1 + 28 * 0.11 + 0.5;

// One frame of the deal (engine + drawing), timed only while all 28 cards are out.
void BM_DealBusiestFrame(benchmark::State& state) {
    if (!bench::HaveDisplay(state)) return;
    engine::MemoryStore store;
    engine::SetStorage(&store);
    engine::sdl::SdlBackend backend(bench::SoftwareWindow());
    if (!backend.ok()) {
        state.SkipWithError("no window");
        return;
    }
    std::vector<double> frameMs;
    double dealtAt = 0.0;
    auto freshDeal = [&] {
        backend.engine().Reset();
        resetRules();
        lumora::shell::TableSceneOptions options;
        options.splash = false;
        lumora::shell::BuildGameScene(options);
        backend.Frame(0.0);
        dealtAt = engine::Time::unscaledTime();
        while (engine::Time::unscaledTime() - dealtAt < kAllCardsOut) backend.Frame(kFrame);
    };
    freshDeal();
    for (auto _ : state) {
        if (engine::Time::unscaledTime() - dealtAt > kDealEnd - kFrame) {
            state.PauseTiming();
            freshDeal();
            state.ResumeTiming();
        }
        frameMs.push_back(bench::TimeMs([&] { backend.Frame(kFrame); }));
    }
    bench::ReportFrameTimes(state, frameMs);
    state.counters["dealt_cards"] =
        static_cast<double>(engine::GameObject::FindGameObjectsWithTag("AnimationCards").size());
    engine::SetStorage(nullptr);
}
BENCHMARK(BM_DealBusiestFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

// The table waiting for the player's draw, the draw hint looping: arg 0 with the turn
// marker hidden, arg 1 with it glowing. 10 s of real time in the real frame loop: the
// CPU share of a core, and the time of each frame (events, engine, drawing; not the
// wait for the next one).
void BM_IdleWaitingForThePlayer(benchmark::State& state) {
    if (!bench::HaveDisplay(state)) return;
    const bool marker = state.range(0) != 0;
    for (auto _ : state) {
        engine::MemoryStore store;
        engine::SetStorage(&store);
        {
            engine::sdl::SdlBackend backend(bench::SoftwareWindow());
            if (!backend.ok()) {
                state.SkipWithError("no window");
                return;
            }
            resetRules();
            lumora::shell::TableSceneOptions options;
            options.splash = false;
            options.dealAnimation = false;
            GameManager* gm = lumora::shell::BuildGameScene(options);
            // Fast-forward the bots' turns until the player is to draw.
            backend.Frame(0.0);
            for (int f = 0; f < 60 * 120; ++f) {
                if (gm->tableArea.shownTurn == 0 && gm->rack.canPullCard &&
                    engine::tween::ActiveCount() < 8) {
                    break;
                }
                backend.Frame(kFrame);
            }
            if (!marker) {
                engine::CancelInvoke(gm, "TurnAnimationActivator");
                for (const TableArea::Seat& seat : gm->tableArea.seats) {
                    if (engine::GameObject* o = seat.turnMarker.Get()) o->SetActive(false);
                }
            }
            double cpuStart = 0.0;
            long long framesStart = 0;
            std::vector<double> frameMs;
            frameMs.reserve(1000);
            engine::tween::DelayedCall(12.0f, [] {
                engine::Engine::Current().RequestQuit();
            }).SetUnscaled();
            engine::tween::DelayedCall(2.0f, [&] {
                cpuStart = bench::CpuSeconds();
                framesStart = backend.drawnFrames();
                backend.RecordFrameTimes(&frameMs);
            }).SetUnscaled();
            backend.Run();
            backend.RecordFrameTimes(nullptr);
            bench::ReportFrameTimes(state, frameMs);
            state.counters["cpu_share_of_core"] = (bench::CpuSeconds() - cpuStart) / 10.0;
            state.counters["drawn_frames_per_s"] = (backend.drawnFrames() - framesStart) / 10.0;
            state.counters["players_turn"] = gm->tableArea.shownTurn == 0;
        }
        engine::SetStorage(nullptr);
    }
}
BENCHMARK(BM_IdleWaitingForThePlayer)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
