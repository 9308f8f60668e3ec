// Computer-player benchmarks on the table: one bot turn played through apply from
// positions recorded in seeded self-play, meld reading of a full three-row rack, and
// whole headless hands (the self-play goal: at least 30,000 hands a second on one
// core with the checks off).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <span>
#include <vector>

#include "app/modes/SelfPlay.h"
#include "log/Log.h"
#include "rules/RackReading.h"
#include "rules/bots/BotPlayer.h"

namespace {

using namespace lumora;

// Every bot turn of a few seeded matches: the table just before the bot plays.
const std::vector<Table>& recordedPositions() {
    static const std::vector<Table> positions = [] {
        log::setMinimumLevel(log::Level::Error);
        std::vector<Table> out;
        selfplay::Options o;
        o.seed = 42;
        o.matches = 20;
        o.length = 3;
        selfplay::Driver driver(o);
        driver.beforeBotTurn = [&](int) { out.push_back(driver.table()); };
        driver.run();
        return out;
    }();
    return positions;
}

double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
}

// A whole bot turn as self-play plays it: a fresh view before every move, the move
// applied to a copy of the position, until the turn has passed or the hand ended.
// The copy is made outside the timed part.
void BM_BotTurnApplied(benchmark::State& state) {
    const auto& positions = recordedPositions();
    std::vector<double> micros;
    micros.reserve(1 << 16);
    std::array<BotPlayer, kPlayerCount> bots;
    size_t i = 0;
    long long moves = 0;
    for (auto _ : state) {
        Table table = positions[i++ % positions.size()];
        const int seat = table.in_game_player_turn;
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t k = 0; k <= kMaxPlanMoves; ++k) {
            const Move move = bots[seat].next(SeatView::of(table, seat));
            ++moves;
            if (!table.apply(move).ok || table.phase == Phase::HandOver ||
                table.in_game_player_turn != seat)
                break;
        }
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(table);
        const double s = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(s);
        if (micros.size() < micros.capacity()) micros.push_back(s * 1e6);
    }
    state.counters["positions"] = static_cast<double>(positions.size());
    state.counters["moves_per_turn"] =
        static_cast<double>(moves) / static_cast<double>(state.iterations());
    state.counters["median_us"] = percentile(micros, 0.5);
    state.counters["p99_us"] = percentile(micros, 0.99);
}
BENCHMARK(BM_BotTurnApplied)->UseManualTime();

// Meld reading of a full rack: 15 cards in the three rows the arrangement lays.
void BM_ReadRack(benchmark::State& state) {
    // Two runs, a group, a pair and loose cards; one joker.
    const std::array<int, 15> hand = {29, 30, 31, 32, 33, 47, 48, 49, 50, 7, 20, 46, 5, 5, kJoker};
    const RackRows rows = arrangeRack(std::span<const int>(hand));
    CardList codes[3];
    std::vector<int> slots[3];
    int slot = 0;
    int r = 0;
    for (const auto* row : {&rows.upper, &rows.middle, &rows.bottom}) {
        for (int code : *row) {
            codes[r].push_back(code);
            slots[r].push_back(slot++);
        }
        ++r;
    }
    // A table to test the add-on marks against.
    FixedList<TableMeld, kMaxTableMelds> melds;
    TableMeld run;
    run.cardNumbers = {3, 4, 5};
    TableMeld group;
    group.setType = kSetGroup;
    group.cardNumbers = {8, 21, 34};
    melds.push_back(run);
    melds.push_back(group);
    for (auto _ : state) {
        RackReading reading;
        for (int k = 0; k < 3; ++k) readRackRow(reading, codes[k], slots[k], false, melds, 15);
        benchmark::DoNotOptimize(reading.seriCount);
    }
}
BENCHMARK(BM_ReadRack);

// One whole hand, a new seed each time; with and without the check after every move.
void BM_HeadlessHand(benchmark::State& state) {
    log::setMinimumLevel(log::Level::Error);
    selfplay::Options o;
    o.length = 1;
    o.checkInvariants = state.range(0) != 0;
    uint64_t seed = 1;
    long long turns = 0;
    for (auto _ : state) {
        o.seed = seed++;
        selfplay::Driver driver(o);
        driver.run();
        turns += driver.stats().turns;
    }
    state.counters["turns_per_hand"] =
        benchmark::Counter(static_cast<double>(turns) / static_cast<double>(state.iterations()));
    state.counters["hands_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessHand)->Arg(0)->Arg(1)->ArgName("checks");

// The self-play run of the goal: 2000 matches of five hands from seed 1, checks off.
void BM_SelfPlayMatches(benchmark::State& state) {
    log::setMinimumLevel(log::Level::Error);
    selfplay::Options o;
    o.seed = 1;
    o.matches = 2000;
    o.length = 5;
    o.checkInvariants = false;
    long long hands = 0;
    for (auto _ : state) {
        selfplay::Driver driver(o);
        if (!driver.run()) state.SkipWithError(driver.failure().c_str());
        hands += driver.stats().hands;
    }
    state.counters["hands_per_s"] =
        benchmark::Counter(static_cast<double>(hands), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SelfPlayMatches)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
