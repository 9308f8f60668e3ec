// The table as a value: a copy of a mid-hand table (goal: at most 100 ns, so a bot or
// a test can try moves on copies freely), its check, and one position written to and
// read from JSON (a saved match).
#include <benchmark/benchmark.h>

#include <string>

#include "rules/Table.h"
#include "rules/TableBuilder.h"
#include "rules/TableJson.h"

namespace {

using namespace lumora;

// Mid-hand: three players opened (one with pairs), seven melds down, a pile of 23.
Table midHand() {
    static const Table table = TableBuilder()
                                   .meld(0, kSetRun, {26, 27, 28, 29})
                                   .meld(0, kSetGroup, {10, 23, 36})
                                   .meld(2, kSetPair, {21, 21})
                                   .meld(2, kSetPair, {5, kJoker})
                                   .meld(2, kSetPair, {44, 44})
                                   .meld(3, kSetRun, {39, 40, 41, 42, 43})
                                   .meld(3, kSetGroup, {12, 25, 38, 51})
                                   .turn(3, Phase::MayDiscard)
                                   .match(5, 3, 71, true)
                                   .row(1, {100, 34, 0, 100}, {0, 0, -100, 0})
                                   .row(2, {0, 200, 204, 60}, {-400, 0, 0, 0})
                                   .deckLeft(25)
                                   .build();
    return table;
}

void BM_CopyTable(benchmark::State& state) {
    const Table source = midHand();
    Table copy;
    for (auto _ : state) {
        benchmark::DoNotOptimize(&source);
        copy = source;
        benchmark::DoNotOptimize(&copy);
        benchmark::ClobberMemory();
    }
    state.counters["sizeof_Table"] = static_cast<double>(sizeof(Table));
}
BENCHMARK(BM_CopyTable);

void BM_Check(benchmark::State& state) {
    const Table table = midHand();
    for (auto _ : state) benchmark::DoNotOptimize(table.check());
}
BENCHMARK(BM_Check);

void BM_ToJson(benchmark::State& state) {
    const Table table = midHand();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = toJson(table);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ToJson);

void BM_FromJson(benchmark::State& state) {
    const std::string text = toJson(midHand());
    std::string why;
    if (!fromJson(text, &why)) state.SkipWithError(why.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(fromJson(text));
}
BENCHMARK(BM_FromJson);

}  // namespace

BENCHMARK_MAIN();
