// Start-up cost of the pictures made by code, and the memory they hold.
//   build/bench/art/bench_art
// Painting happens once per process; a later engine only copies the pixels in.
#include <benchmark/benchmark.h>

#include "engine/Sprite.h"
#include "engine/headless/HeadlessBackend.h"
#include "rules/Card.h"
#include "scene/AllCardsHolder.h"
#include "scene/Art.h"
#include "scene/CardArt.h"

namespace {

constexpr int kW = AllCardsHolder::kCardWidth, kH = AllCardsHolder::kCardHeight;
constexpr int kSW = AllCardsHolder::kSmallCardWidth, kSH = AllCardsHolder::kSmallCardHeight;

void BM_PaintFullFaces(benchmark::State& state) {
    for (auto _ : state)
        for (int code = 0; code <= lumora::kJoker; ++code)
            benchmark::DoNotOptimize(art::PaintCardFace(code, kW, kH));
}
BENCHMARK(BM_PaintFullFaces)->Unit(benchmark::kMillisecond);

void BM_PaintSmallFaces(benchmark::State& state) {
    for (auto _ : state)
        for (int code = 0; code <= lumora::kJoker; ++code)
            benchmark::DoNotOptimize(art::PaintSmallCardFace(code, kSW, kSH));
}
BENCHMARK(BM_PaintSmallFaces)->Unit(benchmark::kMillisecond);

void BM_PaintBacks(benchmark::State& state) {
    for (auto _ : state)
        for (int d = 0; d < AllCardsHolder::kBackCount; ++d)
            benchmark::DoNotOptimize(art::PaintCardBack(d, kW, kH));
}
BENCHMARK(BM_PaintBacks)->Unit(benchmark::kMillisecond);

// The whole first start: every card picture painted and registered (the holder's
// own one-time paint, measured by the holder), then the standard table art.
void BM_FirstHolder(benchmark::State& state) {
    double paintMs = 0;
    for (auto _ : state) {
        engine::HeadlessBackend b;
        AllCardsHolder::Create();
        paintMs = AllCardsHolder::paintMilliseconds();
        art::RegisterStandardArt();
    }
    size_t bytes = 0;
    {
        engine::HeadlessBackend b;
        AllCardsHolder::Create();
        art::RegisterStandardArt();
        engine::Sprites().ForEach([&](const engine::Sprite& s) { bytes += s.heldBytes(); });
    }
    state.counters["card_paint_ms"] = paintMs;
    state.counters["art_paint_ms"] = art::PaintMilliseconds();
    state.counters["art_KiB"] = static_cast<double>(art::PaintedBytes()) / 1024;
    state.counters["card_KiB"] = static_cast<double>(AllCardsHolder::pixelBytes()) / 1024;
    state.counters["registry_KiB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_FirstHolder)->Unit(benchmark::kMillisecond)->Iterations(1);

// A holder in a later engine (tests, a restarted scene): copies only.
void BM_LaterHolder(benchmark::State& state) {
    { engine::HeadlessBackend warm; AllCardsHolder::Create(); }
    for (auto _ : state) {
        engine::HeadlessBackend b;
        AllCardsHolder::Create();
    }
}
BENCHMARK(BM_LaterHolder)->Unit(benchmark::kMillisecond);

void BM_PaintPanel(benchmark::State& state) {
    // A new size each time, so the process-wide cache does not answer.
    int n = 0;
    for (auto _ : state) {
        engine::HeadlessBackend b;
        benchmark::DoNotOptimize(art::Panel(400 + (n++ % 1000), 300));
    }
}
BENCHMARK(BM_PaintPanel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
