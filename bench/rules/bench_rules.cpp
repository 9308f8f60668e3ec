// The table as a value: a copy of a mid-hand table (goal: at most 100 ns, so a bot or
// a test can try moves on copies freely), a random legal move applied to a copy of a
// position from seeded self-play (goal: at most 200 ns, the copy included), its
// check, and one position written to and read from JSON (a saved match).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/modes/SelfPlay.h"
#include "log/Log.h"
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

// Positions of a few seeded matches, each with one move the rules accept there: a
// draw, a discard, an addition or the opening a computer player would make.
std::vector<std::pair<Table, Move>> legalMoves() {
    log::setMinimumLevel(log::Level::Error);
    std::vector<Table> positions;
    selfplay::Options o;
    o.seed = 7;
    o.matches = 6;
    o.length = 3;
    selfplay::Driver driver(o);
    driver.beforeBotTurn = [&](int) { positions.push_back(driver.table()); };
    driver.run();
    std::mt19937 rng(11);
    std::vector<std::pair<Table, Move>> out;
    for (Table t : positions) {
        const int seat = t.in_game_player_turn;
        std::vector<Move> moves;
        Move draw;
        draw.seat = static_cast<std::int8_t>(seat);
        if (t.phase == Phase::MayDraw) {
            moves.push_back(draw);
            draw.type = MoveType::TakeDiscard;
            moves.push_back(draw);
            t.apply(moves.front());  // the rest of the turn from after the draw
        }
        TurnPlan plan;
        BotPlayer::planTurn(SeatView::of(t, seat), true, plan);
        for (const Move& m : plan.moves) moves.push_back(m);
        for (int code : t.playerCards[seat]) {
            if (code == kEmpty) continue;
            Move m;
            m.seat = static_cast<std::int8_t>(seat);
            m.card = static_cast<std::int8_t>(code);
            m.type = MoveType::Discard;
            moves.push_back(m);
            m.type = MoveType::AddCard;
            moves.push_back(m);
        }
        std::vector<Move> legal;
        for (const Move& m : moves) {
            if (t.test(m).ok) legal.push_back(m);
        }
        if (legal.empty()) continue;
        out.emplace_back(
            t, legal[std::uniform_int_distribution<std::size_t>(0, legal.size() - 1)(rng)]);
    }
    std::shuffle(out.begin(), out.end(), rng);
    return out;
}

void BM_ApplyLegalMove(benchmark::State& state) {
    static const std::vector<std::pair<Table, Move>> cases = legalMoves();
    std::size_t i = 0;
    Table copy;
    for (auto _ : state) {
        const auto& [position, move] = cases[i++ % cases.size()];
        copy = position;
        benchmark::DoNotOptimize(copy.apply(move).ok);
        benchmark::ClobberMemory();
    }
    state.counters["positions"] = static_cast<double>(cases.size());
}
BENCHMARK(BM_ApplyLegalMove);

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
