// Frame cost of the SDL backend and the CPU an idle window takes. Needs a display:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/sdl/bench_sdl
// The software renderer is used throughout, the slowest and most predictable one.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchSupport.h"
#include "app/demo/DemoScene.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/sdl/SdlBackend.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;

// Median wall time of one backend frame over the benchmark iterations, in ms.
double medianFrameMs(engine::sdl::SdlBackend& backend, benchmark::State& state) {
    std::vector<double> frameMs;
    for (auto _ : state) frameMs.push_back(bench::TimeMs([&] { backend.Frame(1.0 / 60); }));
    return bench::Percentile(frameMs, 0.5);
}

// Arg 0: pictures at rest at an angle are turned again on every draw (no kept turned
// pictures, as before they were kept); arg 1: turned once and kept.
void keepTurned(engine::sdl::SdlBackend& backend, benchmark::State& state) {
    if (state.range(0) == 0) backend.sceneRenderer()->SetTurnedCacheBudget(0);
}

// Update + render of the demo filled up to 150 images, 40 texts and 100 tweens.
void BM_DemoFrame(benchmark::State& state) {
    if (!bench::HaveDisplay(state)) return;
    engine::sdl::SdlBackend backend(bench::SoftwareWindow());
    if (!backend.ok()) {
        state.SkipWithError("no window");
        return;
    }
    keepTurned(backend, state);
    lumora::demo::BuildDemoScene({.images = 150, .texts = 40, .tweens = 100});
    for (int i = 0; i < 30; ++i) backend.Frame(1.0 / 60);  // textures and texts uploaded
    const double median = medianFrameMs(backend, state);
    state.counters["images"] = lumora::demo::CountImages();
    state.counters["texts"] = lumora::demo::CountTexts();
    state.counters["tweens"] = engine::tween::ActiveCount();
    state.counters["median_ms"] = median;
    state.counters["budget_share"] = median / kBudgetMs;
}
BENCHMARK(BM_DemoFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(600);

// Cards standing still at fixed angles (a fanned rack of 15, 7 tilted discards)
// redrawn every frame under a card sliding across them, as during a drag.
void BM_TiltedCardsFrame(benchmark::State& state) {
    if (!bench::HaveDisplay(state)) return;
    engine::sdl::SdlBackend backend(bench::SoftwareWindow());
    if (!backend.ok()) {
        state.SkipWithError("no window");
        return;
    }
    keepTurned(backend, state);
    lumora::demo::BuildDemoScene({.rack = 15});
    for (int i = 0; i < 30; ++i) backend.Frame(1.0 / 60);
    const double median = medianFrameMs(backend, state);
    state.counters["median_ms"] = median;
    state.counters["budget_share"] = median / kBudgetMs;
    state.counters["turned_kept"] = static_cast<double>(backend.sceneRenderer()->turnedCount());
    state.counters["turned_kept_MB"] =
        static_cast<double>(backend.sceneRenderer()->turnedBytes()) / (1 << 20);
}
BENCHMARK(BM_TiltedCardsFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(600);

// The real frame loop for 10 s, CPU time over wall time. Arg 0: the demo with its
// endless animations stopped (an idle table); arg 1: the demo as shipped.
void BM_IdleWindowCpu(benchmark::State& state) {
    if (!bench::HaveDisplay(state)) return;
    const bool animated = state.range(0) != 0;
    for (auto _ : state) {
        engine::sdl::SdlBackend backend(bench::SoftwareWindow());
        if (!backend.ok()) {
            state.SkipWithError("no window");
            return;
        }
        engine::Time::SetTargetFrameRate(60);
        lumora::demo::BuildDemoScene();
        if (!animated) {
            // Let the entrance play, then stop the endless loops.
            backend.Frame(0.0);
            engine::tween::KillAll(true);
        }
        engine::tween::DelayedCall(12.0f, [] { engine::Engine::Current().RequestQuit(); });
        engine::tween::DelayedCall(2.0f, [&] {
            state.counters["cpu_start"] = bench::CpuSeconds();
            state.counters["frames_start"] = static_cast<double>(backend.drawnFrames());
        });
        backend.Run();
        const double cpu = bench::CpuSeconds() - state.counters["cpu_start"];
        state.counters["cpu_share_of_core"] = cpu / 10.0;
        state.counters["drawn_frames_per_s"] =
            (backend.drawnFrames() - state.counters["frames_start"]) / 10.0;
        state.counters.erase("cpu_start");
        state.counters.erase("frames_start");
    }
}
BENCHMARK(BM_IdleWindowCpu)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
