// One save of a match after a move: the match of a mid-hand position written as JSON
// (goal: at most 100 us, the part the frame pays when it hands the text to a writer),
// and the whole save as the game makes it, JSON and the durable atomic write to
// match.json (temp file, fsync, rename, fsync of the folder; goal: at most 16 ms, one
// frame, so a writer beside the frame keeps up even with a move every frame; the
// flushes' time is the disk's); reading it back, once at the start; and the scene's
// share since the writer makes the JSON itself, a copy handed over.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "app/modes/SavingSelfPlay.h"
#include "log/Log.h"
#include "save/SaveFiles.h"
#include "save/SavedMatch.h"
#include "save/SaveWriter.h"

namespace {

using namespace lumora;

// A busy position of seeded self-play: late in a hand, melds down, moves planned.
const save::SavedMatch& busyMatch() {
    static const save::SavedMatch match = [] {
        log::setMinimumLevel(log::Level::Error);
        save::SavedMatch best;
        selfplay::SavingOptions o;
        o.play.seed = 12;
        o.play.length = 3;
        selfplay::SavingDriver driver(o);
        driver.afterStep = [&best](const save::SavedMatch& m) {
            if (m.table.middleCardSetList.size() > best.table.middleCardSetList.size() &&
                m.table.phase != Phase::HandOver)
                best = m;
        };
        driver.run();
        return best;
    }();
    return match;
}

void BM_SerialiseMatch(benchmark::State& state) {
    const save::SavedMatch& match = busyMatch();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = save::toJson(match);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["melds"] = static_cast<double>(match.table.middleCardSetList.size());
}
BENCHMARK(BM_SerialiseMatch)->Unit(benchmark::kMicrosecond);

void BM_ReadMatch(benchmark::State& state) {
    const std::string text = save::toJson(busyMatch());
    for (auto _ : state) {
        auto back = save::savedMatchFromJson(text);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_ReadMatch)->Unit(benchmark::kMicrosecond);

// In a folder beside the working directory (the build tree): the disk the game's data
// folder would be on, not a RAM-backed /tmp.
void BM_SaveMatch(benchmark::State& state) {
    const std::filesystem::path dir =
        std::filesystem::current_path() / ("bench-save-" + std::to_string(::getpid()));
    const save::MatchFile file(dir);
    save::SavedMatch match = busyMatch();
    for (auto _ : state) {
        ++match.step;
        if (!file.save(match)) {
            state.SkipWithError("the match could not be written");
            break;
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveMatch)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What the scene's frame pays for a save since the JSON is made on the writer's thread:
// a copy of the match handed to the writer (goal: at most 10 us). The writer makes and
// writes the newest text beside the frame.
void BM_HandMatchToWriter(benchmark::State& state) {
    const std::filesystem::path dir =
        std::filesystem::current_path() / ("bench-post-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    save::SavedMatch match = busyMatch();
    {
        save::SaveWriter writer;
        for (auto _ : state) {
            ++match.step;
            writer.post(dir / save::MatchFile::kFileName, [m = match] { return save::toJson(m); },
                        "saved match");
        }
        writer.flush();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HandMatchToWriter)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
