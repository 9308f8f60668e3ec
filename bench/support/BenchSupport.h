#pragma once
// Helpers of the benchmark programs that measure the real window.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/Engine.h"
#include "engine/sdl/SdlBackend.h"

namespace bench {

// False (and the benchmark skipped) without a display: run under xvfb-run.
inline bool HaveDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return true;
    state.SkipWithError("no display: run under xvfb-run");
    return false;
}

// A canvas-sized window on SDL's software renderer, the slowest and most predictable
// one, without sound.
inline engine::sdl::SdlBackend::Options SoftwareWindow() {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    engine::sdl::SdlBackend::Options options;
    options.width = static_cast<int>(engine::kCanvasWidth);
    options.height = static_cast<int>(engine::kCanvasHeight);
    options.sound = false;
    return options;
}

// User and system CPU time of the process so far, in seconds.
inline double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Resident memory of the process now, in MB.
inline double ResidentMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

// Wall time of `work` in milliseconds.
template <typename Work>
double TimeMs(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The value below which `share` (0..1) of the samples lie; 0 for none.
inline double Percentile(std::vector<double> samples, double share) {
    if (samples.empty()) return 0.0;
    std::sort(samples.begin(), samples.end());
    const auto at = static_cast<size_t>(share * static_cast<double>(samples.size()));
    return samples[std::min(at, samples.size() - 1)];
}

// The frame-time counters every scenario reports: median_ms, p90_ms, p99_ms, max_ms
// and the frames timed.
inline void ReportFrameTimes(benchmark::State& state, const std::vector<double>& frameMs) {
    state.counters["median_ms"] = Percentile(frameMs, 0.5);
    state.counters["p90_ms"] = Percentile(frameMs, 0.9);
    state.counters["p99_ms"] = Percentile(frameMs, 0.99);
    state.counters["max_ms"] =
        frameMs.empty() ? 0.0 : *std::max_element(frameMs.begin(), frameMs.end());
    state.counters["frames"] = static_cast<double>(frameMs.size());
}

}  // namespace bench
