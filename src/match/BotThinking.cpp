#include "match/BotThinking.h"

#include <chrono>
#include <future>
#include <map>
#include <mutex>

#include "match/MatchFlow.h"

namespace lumora::match {

namespace {

struct Thought {
    std::vector<Move> moves;
    BotPlayer player;
};

// One turn under way per controller: the position it started from and its answer.
struct Thinking {
    int seat = -1;
    Table from;
    std::future<Thought> answer;
};

bool offTheFrameLoop = false;
std::map<const MatchFlow*, Thinking>& underWay() {
    static std::map<const MatchFlow*, Thinking> all;
    return all;
}

// The turn as PlayBotTurn plays it, on copies: the player names a move from its view,
// the copy of the table applies it, until the discard or a refusal.
Thought workOut(Table table, BotPlayer player, int seat) {
    Thought t;
    for (int step = 0; step < 64; ++step) {
        const Move move = player.next(SeatView::of(table, seat));
        t.moves.push_back(move);
        if (!table.apply(move).ok || move.type == MoveType::Discard) break;
        if (table.phase == Phase::HandOver || table.in_game_player_turn != seat) break;
    }
    t.player = std::move(player);
    return t;
}

bool needsThinking(const MatchFlow& gm, int seat) {
    return offTheFrameLoop && seat > 0 && seat < kPlayerCount &&
           gm.table.in_game_player_turn == seat && gm.table.phase != Phase::HandOver &&
           gm.bots[static_cast<std::size_t>(seat)].options().level == BotLevel::Hard;
}

bool current(const Thinking& t, const MatchFlow& gm, int seat) {
    return t.seat == seat && t.answer.valid() && t.from == gm.table;
}

}  // namespace

void ThinkOffTheFrameLoop(bool on) { offTheFrameLoop = on; }

void StartBotThinking(MatchFlow& gm) {
    const int seat = gm.table.in_game_player_turn;
    if (!needsThinking(gm, seat)) return;
    Thinking& t = underWay()[&gm];
    if (current(t, gm, seat)) return;
    t.seat = seat;
    t.from = gm.table;
    t.answer = std::async(std::launch::async, workOut, gm.table,
                          gm.bots[static_cast<std::size_t>(seat)], seat);
}

bool BotTurnReady(MatchFlow& gm, int seat) {
    if (!needsThinking(gm, seat)) return true;
    StartBotThinking(gm);
    Thinking& t = underWay()[&gm];
    // A moment's wait, well inside a frame: a headless run, whose frames take no real
    // time, must not run past the answer by minutes of its own time.
    return t.answer.wait_for(std::chrono::milliseconds(1)) == std::future_status::ready;
}

bool TakeBotTurn(MatchFlow& gm, int seat, std::vector<Move>& moves, BotPlayer& player) {
    auto& all = underWay();
    const auto it = all.find(&gm);
    if (it == all.end()) return false;
    Thinking& t = it->second;
    const bool usable = current(t, gm, seat) &&
                        t.answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    if (!usable) return false;
    Thought thought = t.answer.get();
    all.erase(it);
    moves = std::move(thought.moves);
    player = std::move(thought.player);
    return true;
}

}  // namespace lumora::match
