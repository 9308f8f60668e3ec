// The table model's computer players: the decisions of one whole bot turn (the draw,
// then the plan of openings, additions and the discard) over positions recorded from
// seeded self-play. The views are built outside the timed part; the counters give the
// median and the 99th percentile per turn. Also one hard decision at a time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

#include "app/modes/SelfPlay.h"
#include "log/Log.h"
#include "rules/bots/BotPlayer.h"

namespace {

using namespace lumora;

struct Position {
    int seat = 1;
    bool draws = false;  // the seat starts at MayDraw (else it is the starter with 15)
    SeatView drawView;
    SeatView discardView;  // after the draw
};

// Every bot turn of a few seeded matches, captured just before the bot plays.
const std::vector<Position>& recordedPositions(bool takeDiscard) {
    static std::vector<Position> positions[2];
    std::vector<Position>& out = positions[takeDiscard];
    if (!out.empty()) return out;
    log::setMinimumLevel(log::Level::Error);
    selfplay::Options o;
    o.seed = 42;
    o.matches = 20;
    o.length = 3;
    o.takeDiscard = takeDiscard;
    selfplay::Driver driver(o);
    driver.beforeBotTurn = [&](int p) {
        Table table = driver.table();
        Position pos;
        pos.seat = p;
        pos.draws = table.phase == Phase::MayDraw;
        if (pos.draws) {
            if (table.getNumOfCardsInMainDeck() <= 0) return;
            pos.drawView = SeatView::of(table, p);
            Move draw;
            draw.seat = static_cast<std::int8_t>(p);
            table.apply(draw);
        }
        pos.discardView = SeatView::of(table, p);
        out.push_back(pos);
    };
    const log::Sink quiet = log::setSink([](log::Level, std::string_view) {});
    driver.run();
    log::setSink(quiet);
    return out;
}

double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
}

void BM_BotPlayerTurn(benchmark::State& state) {
    const bool takeDiscard = state.range(0) != 0;
    const auto& positions = recordedPositions(takeDiscard);
    std::vector<double> micros;
    micros.reserve(1 << 18);
    // One player per seat, as the table has them: each remembers the melds' fits from
    // its last turn.
    std::array<BotPlayer, kPlayerCount> bots;
    for (auto& bot : bots) bot = BotPlayer(BotOptions{takeDiscard});
    size_t i = 0;
    for (auto _ : state) {
        const Position& pos = positions[i++ % positions.size()];
        BotPlayer& bot = bots[pos.seat];
        const auto start = std::chrono::steady_clock::now();
        if (pos.draws) benchmark::DoNotOptimize(bot.next(pos.drawView));
        benchmark::DoNotOptimize(bot.next(pos.discardView));
        const auto end = std::chrono::steady_clock::now();
        const double s = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(s);
        if (micros.size() < micros.capacity()) micros.push_back(s * 1e6);
    }
    state.counters["positions"] = static_cast<double>(positions.size());
    state.counters["median_us"] = percentile(micros, 0.5);
    state.counters["p99_us"] = percentile(micros, 0.99);
}
BENCHMARK(BM_BotPlayerTurn)->Arg(0)->Arg(1)->ArgName("take_discard")->UseManualTime();

// One decision of the hard player (the draw, or the plan of the rest of the turn),
// each timed on its own, over the recorded positions; one core.
void BM_HardDecision(benchmark::State& state) {
    const auto& positions = recordedPositions(false);
    std::vector<double> millis;
    millis.reserve(1 << 16);
    std::array<BotPlayer, kPlayerCount> bots;
    for (int p = 0; p < kPlayerCount; ++p) {
        BotOptions o;
        o.level = BotLevel::Hard;
        o.seed = static_cast<std::uint64_t>(p + 1);
        bots[p] = BotPlayer(o);
    }
    size_t i = 0;
    for (auto _ : state) {
        const Position& pos = positions[(i / 2) % positions.size()];
        const bool drawStep = i % 2 == 0;
        ++i;
        if (drawStep && !pos.draws) {
            state.SetIterationTime(0);
            continue;
        }
        BotPlayer& bot = bots[pos.seat];
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(bot.next(drawStep ? pos.drawView : pos.discardView));
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(s);
        if (millis.size() < millis.capacity()) millis.push_back(s * 1e3);
    }
    state.counters["positions"] = static_cast<double>(positions.size());
    state.counters["decisions"] = static_cast<double>(millis.size());
    state.counters["median_ms"] = percentile(millis, 0.5);
    state.counters["p99_ms_decision"] = percentile(millis, 0.99);
}
BENCHMARK(BM_HardDecision)->UseManualTime()->Iterations(1500);

// SeatView::of alone: what the caller pays for a fresh view before every move.
void BM_SeatView(benchmark::State& state) {
    const auto& positions = recordedPositions(false);
    log::setMinimumLevel(log::Level::Error);
    selfplay::Options o;
    o.seed = 42;
    o.matches = 1;
    o.length = 1;
    std::vector<Table> tables;
    selfplay::Driver driver(o);
    driver.beforeBotTurn = [&](int) { tables.push_back(driver.table()); };
    driver.run();
    size_t i = 0;
    for (auto _ : state) {
        const Table& t = tables[i++ % tables.size()];
        benchmark::DoNotOptimize(SeatView::of(t, t.in_game_player_turn));
    }
    state.counters["positions"] = static_cast<double>(positions.size());
}
BENCHMARK(BM_SeatView);

}  // namespace

BENCHMARK_MAIN();
