// The table's moves against any sequence of them: from a dealt match (its seed and
// options from the input) the input is read as moves of every type for every seat,
// most of them nonsense, some played by the computer players so that play goes deep.
// After every move: an accepted move leaves a position check() accepts, a refused one
// leaves the table exactly as it was, and test() said the same beforehand.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/Random.h"
#include "rules/Table.h"
#include "rules/bots/BotPlayer.h"

namespace {

using namespace lumora;

// The input read byte by byte; past its end every byte is zero.
class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    uint64_t word() {
        uint64_t w = 0;
        for (int i = 0; i < 8; ++i) w = (w << 8) | byte();
        return w;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

[[noreturn]] void broken(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "table_moves: %s %s\n", what, detail.c_str());
    std::abort();
}

// A seat: mostly the one on turn, so that moves get past the turn check.
int seatOf(Input& in, const Table& t) {
    const uint8_t b = in.byte();
    return b < 192 ? t.in_game_player_turn : b % kPlayerCount;
}

// A card: mostly one the seat holds (by slot), else any code, the joker or nothing.
std::int8_t cardOf(Input& in, const Table& t, int seat) {
    const uint8_t b = in.byte();
    if (b < 160) return t.playerCards[seat][b % kHandSlots];
    if (b < 250) return static_cast<std::int8_t>((b - 160) % kCardCodeCount);
    return static_cast<std::int8_t>(b == 250 ? kJoker : b == 251 ? kEmpty : 100 + b);
}

Move decodeMove(Input& in, const Table& t) {
    Move m;
    const uint8_t kind = in.byte();
    m.type = static_cast<MoveType>(kind % 7);
    m.seat = static_cast<std::int8_t>(seatOf(in, t));
    const int seat = m.seat;
    switch (m.type) {
        case MoveType::Discard:
        case MoveType::ReturnDiscard:
        case MoveType::AddCard: {
            m.card = cardOf(in, t, seat);
            const uint8_t where = in.byte();
            // The slot: the lowest holding the card, or one named (right or wrong).
            m.slot = static_cast<std::int8_t>(where < 128 ? -1 : where % 20 - 2);
            const uint8_t meld = in.byte();
            m.meld = static_cast<std::int8_t>(meld < 96 ? -1 : meld % 60 - 2);
            m.end = static_cast<JokerEnd>(in.byte() % 3);
            break;
        }
        case MoveType::Open: {
            m.pairs = in.byte() & 1;
            const int melds = 1 + in.byte() % 4;
            for (int k = 0; k < melds; ++k) {
                TableMeld meld;
                const uint8_t shape = in.byte();
                meld.setType =
                    static_cast<std::int8_t>(m.pairs && shape < 224 ? kSetPair : shape % 3);
                meld.owner = static_cast<std::int8_t>(in.byte() % 6 - 1);
                const int cards = meld.setType == kSetPair && shape < 240 ? 2 : 1 + shape % 13;
                // Runs and groups from a start code, so that some are valid.
                const std::int8_t first = cardOf(in, t, seat);
                for (int c = 0; c < cards; ++c) {
                    const uint8_t b = in.byte();
                    std::int8_t code = first;
                    if (b >= 200) {
                        code = cardOf(in, t, seat);
                    } else if (b >= 180) {
                        code = kJoker;
                    } else if (first >= 0 && first < kJoker && meld.setType == kSetRun) {
                        code = static_cast<std::int8_t>(first + c);
                    } else if (first >= 0 && first < kJoker && meld.setType == kSetGroup) {
                        code = static_cast<std::int8_t>((first + c * kRankCount) % kJoker);
                    }
                    meld.cardNumbers.push_back(code);
                }
                m.melds.push_back(meld);
            }
            const uint8_t slots = in.byte();
            if (slots >= 200) {
                const int n = slots % (kHandSlots + 1);
                for (int k = 0; k < n; ++k)
                    m.slots.push_back(static_cast<std::int8_t>(in.byte() % 18 - 1));
            }
            break;
        }
        case MoveType::SwitchToPairs:
            m.pairs = in.byte() & 1;
            break;
        case MoveType::DrawFromDeck:
        case MoveType::TakeDiscard:
            break;
    }
    return m;
}

void checked(const Table& t, const char* after) {
    const std::string why = t.check();
    if (!why.empty()) broken(after, why);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    const uint64_t seed = in.word();
    const uint8_t options = in.byte();
    Random::Seed(seed);
    Table table;
    table.finishNum = 1 + 2 * (options % 4);  // 1, 3, 5 or 7 hands
    static constexpr int kMinimums[4] = {51, 71, 81, 101};
    table.tempMinTotalOpen = kMinimums[(options >> 2) % 4];
    table.tempIsKatlamali = (options >> 4) & 1;
    const bool takeDiscard = (options >> 5) & 1;
    table.StartNewGame();
    checked(table, "the deal");
    BotPlayer bots[kPlayerCount] = {
        BotPlayer(BotOptions{takeDiscard}), BotPlayer(BotOptions{takeDiscard}),
        BotPlayer(BotOptions{takeDiscard}), BotPlayer(BotOptions{takeDiscard})};

    for (int step = 0; step < 4000 && !in.done(); ++step) {
        const uint8_t op = in.byte();
        if (table.phase == Phase::HandOver) {
            if (table.numOfPlayedGame >= table.finishNum) break;
            table.StartNewHand();
            checked(table, "a new hand");
            continue;
        }
        // A run of the computer players' own moves: what real play reaches.
        if (op >= 128) {
            for (int k = 0; k < 1 + op % 64 && table.phase != Phase::HandOver; ++k) {
                const int seat = table.in_game_player_turn;
                const Move m = bots[seat].next(SeatView::of(table, seat));
                Events events;
                const Table before = table;
                if (!table.apply(m, &events).ok) {
                    if (!(table == before)) broken("a refused bot move changed the table");
                    break;  // it may be seat 0's stand-in turn the bots do not play
                }
                if (events.full()) broken("a move's events filled the list");
                checked(table, "a bot move");
            }
            continue;
        }
        const Move m = decodeMove(in, table);
        const Table before = table;
        const bool expected = table.test(m).ok;
        if (!(table == before)) broken("test() changed the table");
        Events events;
        const MoveResult r = table.apply(m, &events);
        if (r.ok != expected) broken("test() and apply() disagree");
        if (r.ok) {
            if (events.full()) broken("a move's events filled the list");
            checked(table, "a move");
        } else {
            if (!(table == before)) broken("a refused move changed the table", r.refusal);
            if (!events.empty()) broken("a refused move gave events");
        }
    }
    return 0;
}
