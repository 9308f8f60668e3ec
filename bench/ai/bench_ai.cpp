// Computer-player benchmarks: one bot turn over positions recorded from seeded
// self-play, meld reading of a full three-row rack, and one whole headless hand.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "ai/GameAI.h"
#include "ai/SelfPlay.h"
#include "core/GameCore.h"
#include "core/GameLogic.h"
#include "core/GamePlayHelper.h"
#include "log/Log.h"

namespace {

using namespace lumora;

struct Position {
    selfplay::RuleSnapshot state;
    int player;
};

// Every bot turn of a few seeded matches, captured just before the bot plays.
const std::vector<Position>& recordedPositions() {
    static const std::vector<Position> positions = [] {
        log::setMinimumLevel(log::Level::Error);
        std::vector<Position> out;
        selfplay::Options o;
        o.seed = 42;
        o.matches = 20;
        o.length = 3;
        selfplay::Driver driver(o);
        driver.beforeBotTurn = [&](int p) {
            out.push_back({selfplay::RuleSnapshot::capture(), p});
        };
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

// Times the BotAI call alone (the position is restored outside the timed part); the
// counters give the median and 99th percentile over all positions played.
void BM_BotTurn(benchmark::State& state) {
    const auto& positions = recordedPositions();
    std::vector<double> micros;
    micros.reserve(1 << 16);
    size_t i = 0;
    for (auto _ : state) {
        const Position& pos = positions[i++ % positions.size()];
        pos.state.restore();
        const CardList hand = GameLogic::toCardList(pos.player);
        const int top = GameCore::droppedCards.empty() ? kEmpty : GameCore::droppedCards.back();
        const auto start = std::chrono::steady_clock::now();
        GameAI::BotAI(hand, pos.player, top);
        const auto end = std::chrono::steady_clock::now();
        const double s = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(s);
        if (micros.size() < micros.capacity()) micros.push_back(s * 1e6);
    }
    state.counters["positions"] = static_cast<double>(positions.size());
    state.counters["median_us"] = percentile(micros, 0.5);
    state.counters["p99_us"] = percentile(micros, 0.99);
}
BENCHMARK(BM_BotTurn)->UseManualTime();

// Meld reading of a full rack: 15 cards in three rows as the arrangement lays them.
void BM_SplitCardList(benchmark::State& state) {
    log::setMinimumLevel(log::Level::Error);
    GameCore::resetForTests();
    GamePlayHelper::resetForTests();
    // Two runs, a group, a pair and loose cards; one joker.
    const CardList hand = {29, 30, 31, 32, 33, 47, 48, 49, 50, 7, 20, 46, 5, 5, kJoker};
    GameAI::BotAI(hand, kHumanPlayer, kEmpty);
    const CardList rows[3] = {GameAI::_upperRow, GameAI::_middleRow, GameAI::_bottomRow};
    std::vector<int> slots[3];
    int slot = 0;
    for (int r = 0; r < 3; ++r) {
        for (size_t k = 0; k < rows[r].size(); ++k) slots[r].push_back(slot++);
    }
    // A table to test the add-on icons against.
    GameCore::middleCardSetList = {MiddleCardSet({3, 4, 5}, kSetRun, true),
                                   MiddleCardSet({8, 21, 34}, kSetGroup, true)};
    GameLogic::playerCards[0].fill(kEmpty);
    for (size_t k = 0; k < hand.size(); ++k) GameLogic::playerCards[0][k] = hand[k];
    for (auto _ : state) {
        GamePlayHelper::setCounter = 0;
        GamePlayHelper::splitCardList(rows[0], slots[0], GamePlayHelper::RowType::Upper);
        GamePlayHelper::splitCardList(rows[1], slots[1], GamePlayHelper::RowType::Middle);
        GamePlayHelper::splitCardList(rows[2], slots[2], GamePlayHelper::RowType::Lower);
        benchmark::DoNotOptimize(GamePlayHelper::seriCount);
    }
}
BENCHMARK(BM_SplitCardList);

// One whole hand, a new seed each time; with and without the per-turn checks.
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

}  // namespace

BENCHMARK_MAIN();
