#include "rules/bots/HardPlayer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdint>
#include <vector>

#include "rules/bots/BotPlayer.h"

namespace lumora::bots {

namespace {

// A playout that runs longer than this many moves is cut and judged as it stands.
constexpr int kMaxPlayoutMoves = 1200;
// A candidate other than the normal player's choice must beat it by this much (match
// points per deal) to be taken: the deals are few, and the normal choice is sound.
constexpr double kSwitchMargin = 0.75;

std::uint64_t mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Everything the decision may depend on, folded into one number with the player's
// seed: the same view and the same seed deal the same cards.
std::uint64_t viewKey(const SeatView& v, std::uint64_t seed) {
    std::uint64_t h = mix(seed + 0x51ED270B27ull);
    auto fold = [&h](std::int64_t x) { h = mix(h ^ static_cast<std::uint64_t>(x + 0x100)); };
    fold(v.seat);
    fold(static_cast<int>(v.phase));
    fold(v.numOfPlayedGame);
    fold(v.deckCount);
    fold(v.lastDrawn);
    for (std::int8_t c : v.hand) fold(c);
    for (std::int8_t c : v.droppedCards) fold(c);
    for (const TableMeld& m : v.middleCardSetList) {
        fold(100 + m.owner);
        for (std::int8_t c : m.cardNumbers) fold(c);
    }
    for (int n : v.handCounts) fold(n);
    return h;
}

int others(int seat, int k) { return (seat + 1 + k) % kPlayerCount; }

void removeOne(FixedList<std::int8_t, kHandSlots>& list, int code) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == code) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

// The copies of each code the seat sees: its hand, the melds, the pile, the indicator.
std::array<int, kCardCodeCount> seenCopies(const SeatView& v) {
    std::array<int, kCardCodeCount> seen{};
    auto see = [&seen](int code) {
        if (code >= 0 && code < kCardCodeCount) ++seen[static_cast<std::size_t>(code)];
    };
    for (std::int8_t c : v.hand) see(c);
    for (const TableMeld& m : v.middleCardSetList) {
        for (std::int8_t c : m.cardNumbers) see(c);
    }
    for (std::int8_t c : v.droppedCards) see(c);
    see(v.GOSTERGE_CARD);
    return seen;
}

// Fresh normal players for every seat, reused from one playout to the next.
struct Playout {
    std::array<BotPlayer, kPlayerCount> players;
    SeatView view;
};

// The seat's result of a position played to the hand's end: the others' mean match
// total less its own (match points: lower is better, so higher here is better).
double judge(const Table& t, int seat) {
    std::array<double, kPlayerCount> total{};
    for (int p = 0; p < kPlayerCount; ++p) total[p] = t.playersTotalPoints[p];
    if (!t.handEnd.ended) {
        // Cut short: the cards left as the hand end would charge them.
        const int h = t.numOfPlayedGame;
        for (int p = 0; p < kPlayerCount; ++p) {
            const int left = t.playerData_didOpenned[p] ? t.getPunishmentPoint(p) : 100;
            const int row = (h >= 0 && h <= kMaxHandNumber)
                                ? t.playerPointDatas_positive[h][p] + t.playerPointDatas_negative[h][p]
                                : 0;
            total[p] += left + row;
        }
    }
    double others = 0;
    for (int p = 0; p < kPlayerCount; ++p) {
        if (p != seat) others += total[p];
    }
    return others / (kPlayerCount - 1) - total[seat];
}

double playOut(Table& t, int seat, Playout& play) {
    for (BotPlayer& p : play.players) p.resetTurn();
    for (int moves = 0; moves < kMaxPlayoutMoves && !t.handEnd.ended; ++moves) {
        const int s = t.in_game_player_turn;
        SeatView::fill(play.view, t, s);
        if (!t.apply(play.players[static_cast<std::size_t>(s)].next(play.view)).ok) break;
    }
    return judge(t, seat);
}

// One candidate of a decision: the moves it makes now, and its results so far.
struct Candidate {
    FixedList<Move, kMaxPlanMoves> moves;
    std::size_t planIndex = 0;  // which plan of the decision it came from
    double sum = 0;
    int samples = 0;
    bool refused = false;
    double mean() const { return samples > 0 ? sum / samples : -1e9; }
};

// Plays the candidates on shared deals, halving the field between rounds, within the
// playout budget; returns the index of the one chosen (0, the normal choice, unless
// another beats it by the margin).
std::size_t search(const SeatView& v, const BotOptions& options, const HardMemory& memory,
                   std::vector<Candidate>& candidates) {
    if (candidates.size() <= 1) return 0;
    const std::uint64_t key = viewKey(v, options.seed);
    Playout play;
    std::vector<std::size_t> alive(candidates.size());
    for (std::size_t i = 0; i < alive.size(); ++i) alive[i] = i;
    const int budget = std::max(options.hardPlayouts, 2 * options.hardMinSamples);
    // Rounds: enough for the field to halve down to two.
    int rounds = 1;
    for (std::size_t n = candidates.size(); n > 2; n = (n + 1) / 2) ++rounds;
    int deal = 0;
    Table base;
    const auto start = std::chrono::steady_clock::now();
    auto outOfTime = [&] {
        if (options.hardTimeBudgetMs <= 0) return false;
        const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
        return spent.count() >= options.hardTimeBudgetMs;
    };
    bool timeUp = false;
    for (int round = 0; round < rounds && alive.size() > 1 && !timeUp; ++round) {
        const int perRound = budget / rounds;
        int deals = perRound / static_cast<int>(alive.size());
        if (round == 0) deals = std::max(deals, options.hardMinSamples / rounds + 1);
        deals = std::max(deals, 2);
        for (int d = 0; d < deals && !timeUp; ++d, ++deal) {
            // Out of time: the round ends on the deals every candidate has played.
            if (d >= 2 && outOfTime()) {
                timeUp = true;
                break;
            }
            DealSource random{mix(key + static_cast<std::uint64_t>(deal) * 0x9E3779B97F4A7C15ull)};
            if (!sampleTable(v, memory, random, base)) return 0;
            for (std::size_t i : alive) {
                Candidate& c = candidates[i];
                if (c.refused) continue;
                Table t = base;
                for (const Move& m : c.moves) {
                    if (!t.apply(m).ok) {
                        c.refused = true;
                        break;
                    }
                }
                if (c.refused) continue;
                c.sum += playOut(t, v.seat, play);
                ++c.samples;
            }
        }
        if (candidates[0].refused) return 0;
        // The better half goes on; the normal choice always stays for the comparison.
        std::vector<std::size_t> order = alive;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return candidates[a].mean() > candidates[b].mean();
        });
        std::size_t keep = std::max<std::size_t>(2, (order.size() + 1) / 2);
        if (round + 1 >= rounds) keep = order.size();
        std::vector<std::size_t> next;
        for (std::size_t i = 0; i < order.size() && next.size() < keep; ++i) {
            if (!candidates[order[i]].refused) next.push_back(order[i]);
        }
        if (std::find(next.begin(), next.end(), 0) == next.end()) {
            next.back() = 0;
        }
        alive = next;
    }
    std::size_t best = 0;
    for (std::size_t i : alive) {
        const Candidate& c = candidates[i];
        if (c.refused || c.samples == 0) continue;
        if (c.mean() > candidates[best].mean() + (best == 0 ? kSwitchMargin : 0.0)) best = i;
    }
    return best;
}

// The table as the seat sees it with the hidden cards of one deal: for the candidate
// plans' own bookkeeping (what a plan leaves in the hand).
bool planOnTable(Table t, const TurnPlan& plan, std::size_t upTo, Table& out) {
    for (std::size_t i = 0; i < upTo && i < plan.moves.size(); ++i) {
        if (!t.apply(plan.moves[i]).ok) return false;
    }
    out = t;
    return true;
}

bool sameMoves(const TurnPlan& a, const TurnPlan& b) {
    if (a.moves.size() != b.moves.size()) return false;
    for (std::size_t i = 0; i < a.moves.size(); ++i) {
        const Move& x = a.moves[i];
        const Move& y = b.moves[i];
        if (x.type != y.type || x.card != y.card || x.meld != y.meld || x.pairs != y.pairs ||
            !(x.melds == y.melds))
            return false;
    }
    return true;
}

}  // namespace

std::uint64_t DealSource::next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    return mix(z);
}

bool sampleTable(const SeatView& v, const HardMemory& memory, DealSource& random, Table& out) {
    const std::array<int, kCardCodeCount> seen = seenCopies(v);
    FixedList<std::int8_t, kDeckSize> pool;
    for (int code = 0; code < kCardCodeCount; ++code) {
        const int left = kCopiesPerCode - seen[static_cast<std::size_t>(code)];
        if (left < 0) return false;
        for (int k = 0; k < left; ++k) pool.push_back(static_cast<std::int8_t>(code));
    }
    int need = v.deckCount;
    for (int p = 0; p < kPlayerCount; ++p) {
        if (p != v.seat) need += v.handCounts[p];
    }
    if (static_cast<int>(pool.size()) < need || v.deckCount < 0) return false;

    Table& t = out;
    t = Table{};
    // The known cards go to their holders first.
    std::array<int, kPlayerCount> dealt{};
    for (int p = 0; p < kPlayerCount; ++p) t.playerCards[p].fill(kEmpty);
    for (int p = 0; p < kPlayerCount; ++p) {
        if (p == v.seat || v.numOfPlayedGame != memory.hand) continue;
        for (std::int8_t code : memory.known[p]) {
            if (dealt[p] >= v.handCounts[p]) break;
            auto it = std::find(pool.begin(), pool.end(), code);
            if (it == pool.end()) continue;
            *it = pool.back();
            pool.pop_back();
            t.playerCards[p][static_cast<std::size_t>(dealt[p]++)] = code;
        }
    }
    // The rest in a random order: the other hands, then the deck.
    for (std::size_t i = pool.size(); i > 1; --i) {
        const std::size_t j = static_cast<std::size_t>(random.below(static_cast<int>(i)));
        std::swap(pool[i - 1], pool[j]);
    }
    std::size_t next = 0;
    for (int p = 0; p < kPlayerCount; ++p) {
        if (p == v.seat) continue;
        while (dealt[p] < v.handCounts[p] && dealt[p] < kHandSlots) {
            t.playerCards[p][static_cast<std::size_t>(dealt[p]++)] = pool[next++];
        }
    }
    t.card_index = kDeckSize - 1 - v.deckCount;
    t.CardsInMainDeck.fill(0);
    t.CardsInMainDeck[0] = static_cast<std::int8_t>(v.GOSTERGE_CARD);
    for (int slot = t.card_index + 1; slot < kDeckSize; ++slot) {
        t.CardsInMainDeck[static_cast<std::size_t>(slot)] = pool[next++];
    }

    t.playerCards[static_cast<std::size_t>(v.seat)] = v.hand;
    t.GOSTERGE_CARD = v.GOSTERGE_CARD;
    t.player_turn = v.player_turn;
    t.in_game_player_turn = v.in_game_player_turn;
    t.phase = v.phase;
    t.takenDiscard = kEmpty;
    t.lastDrawn = v.lastDrawn;
    t.droppedCards.assign(v.droppedCards);
    t.middleCardSetList.assign(v.middleCardSetList);
    t.minTotalOpen = v.minTotalOpen;
    t.minTotalOpenPair = v.minTotalOpenPair;
    t.isPairOpenned = v.isPairOpenned;
    t.isKatlamali = v.isKatlamali;
    t.playerData_didOpenned = v.playerData_didOpenned;
    t.playerData_isPair = v.playerData_isPair;
    t.tempMinTotalOpen = v.tempMinTotalOpen;
    t.tempIsKatlamali = v.isKatlamali;
    t.finishNum = v.finishNum;
    t.numOfPlayedGame = v.numOfPlayedGame;
    t.playersTotalPoints = v.playersTotalPoints;
    t.playerPointDatas_positive = v.playerPointDatas_positive;
    t.playerPointDatas_negative = v.playerPointDatas_negative;
    return true;
}

void observe(HardMemory& memory, const SeatView& v) {
    if (v.numOfPlayedGame != memory.hand) {
        memory = HardMemory{};
        memory.hand = v.numOfPlayedGame;
    }
    if (!memory.pending || !v.onTurn) return;
    memory.pending = false;
    const int seat = v.seat;

    // Who took the top of the pile since our discard: the deck shrank by the others'
    // draws, and the pile must come out as it stands for the takes we suppose.
    const int takes = kPlayerCount - 1 - (memory.deckAfter - v.deckCount);
    constexpr int kHidden = -10;  // a discard of the k-th other player: kHidden - k
    if (takes > 0 && takes < kPlayerCount) {
        for (unsigned mask = 0; mask < (1u << (kPlayerCount - 1)); ++mask) {
            if (std::popcount(mask) != takes) continue;
            FixedList<int, kDeckSize + kPlayerCount> pile;
            for (std::int8_t c : memory.pileAfter) pile.push_back(c);
            std::array<int, kPlayerCount - 1> took{};
            bool ok = true;
            for (int k = 0; k < kPlayerCount - 1 && ok; ++k) {
                took[static_cast<std::size_t>(k)] = kEmpty;
                if (mask & (1u << k)) {
                    if (pile.empty()) {
                        ok = false;
                        break;
                    }
                    took[static_cast<std::size_t>(k)] = pile.back();
                    pile.pop_back();
                }
                pile.push_back(kHidden - k);
            }
            if (!ok || pile.size() != v.droppedCards.size()) continue;
            for (std::size_t i = 0; i < pile.size() && ok; ++i) {
                if (pile[i] >= 0 && pile[i] != v.droppedCards[i]) ok = false;
            }
            if (!ok) continue;
            // In turn order: what each took, then what each let go of.
            for (int k = 0; k < kPlayerCount - 1; ++k) {
                const int p = others(seat, k);
                const int card = took[static_cast<std::size_t>(k)];
                auto& known = memory.known[static_cast<std::size_t>(p)];
                if (card >= 0 && !known.full()) known.push_back(static_cast<std::int8_t>(card));
                for (std::size_t i = 0; i < pile.size(); ++i) {
                    if (pile[i] == kHidden - k) removeOne(known, v.droppedCards[i]);
                }
            }
            break;
        }
    }
    // The melds laid since show what their owners no longer hold.
    for (std::size_t m = memory.meldsAfter; m < v.middleCardSetList.size(); ++m) {
        const TableMeld& meld = v.middleCardSetList[m];
        if (meld.owner < 0 || meld.owner >= kPlayerCount || meld.owner == seat) continue;
        for (std::int8_t c : meld.cardNumbers) removeOne(memory.known[static_cast<std::size_t>(meld.owner)], c);
    }
    // No more copies than are left unseen, no more cards than a hand holds.
    std::array<int, kCardCodeCount> count = seenCopies(v);
    for (int p = 0; p < kPlayerCount; ++p) {
        auto& known = memory.known[static_cast<std::size_t>(p)];
        if (p == seat) {
            known.clear();
            continue;
        }
        FixedList<std::int8_t, kHandSlots> kept;
        for (std::int8_t c : known) {
            if (static_cast<int>(kept.size()) >= v.handCounts[p]) break;
            if (count[static_cast<std::size_t>(c)] >= kCopiesPerCode) continue;
            ++count[static_cast<std::size_t>(c)];
            kept.push_back(c);
        }
        known = kept;
    }
}

void rememberDiscard(HardMemory& memory, const SeatView& v, int card) {
    if (v.numOfPlayedGame != memory.hand) {
        memory = HardMemory{};
        memory.hand = v.numOfPlayedGame;
    }
    memory.pending = true;
    memory.deckAfter = v.deckCount;
    memory.meldsAfter = v.middleCardSetList.size();
    memory.pileAfter.assign(v.droppedCards);
    if (!memory.pileAfter.full()) memory.pileAfter.push_back(static_cast<std::int8_t>(card));
}

Move hardDraw(const SeatView& v, const BotOptions& options, const HardMemory& memory) {
    Move deck;
    deck.type = MoveType::DrawFromDeck;
    deck.seat = static_cast<std::int8_t>(v.seat);
    if (v.deckCount <= 0 || v.droppedCards.empty()) return deck;
    // The human's seat is bound to open with a taken card: not weighed there before it
    // has opened.
    if (v.seat == kHumanPlayer && !v.playerData_didOpenned[v.seat]) return deck;
    Move take = deck;
    take.type = MoveType::TakeDiscard;
    const Move normal = BotPlayer::chooseDraw(v, options);
    std::vector<Candidate> candidates(2);
    candidates[0].moves.push_back(normal.type == MoveType::TakeDiscard ? take : deck);
    candidates[1].moves.push_back(normal.type == MoveType::TakeDiscard ? deck : take);
    BotOptions drawOptions = options;
    drawOptions.hardPlayouts = std::max(2 * options.hardMinSamples, options.hardPlayouts / 3);
    return candidates[search(v, drawOptions, memory, candidates)].moves[0];
}

void hardPlan(const SeatView& v, bool drewFromDeck, const BotOptions& options,
              const HardMemory& memory, TurnPlan& plan) {
    // The plans: the normal player's, one that opens without waiting for the deck to
    // thin, one that waits with its first opening.
    std::vector<TurnPlan> plans(1);
    BotPlayer::planTurn(v, drewFromDeck, plans[0]);
    const bool opened = v.playerData_didOpenned[static_cast<std::size_t>(v.seat)];
    if (!opened) {
        BotPlayer::PlanStyle early;
        early.holdDeckSize = kDeckSize + 1;
        TurnPlan p;
        BotPlayer::planTurn(v, drewFromDeck, p, nullptr, early);
        if (!sameMoves(p, plans[0])) plans.push_back(p);
        BotPlayer::PlanStyle wait;
        wait.mayOpen = false;
        BotPlayer::planTurn(v, drewFromDeck, p, nullptr, wait);
        if (!sameMoves(p, plans[0]) && (plans.size() < 2 || !sameMoves(p, plans[1])))
            plans.push_back(p);
    }
    std::vector<Candidate> candidates;
    DealSource random{viewKey(v, options.seed)};
    Table deal;
    const bool dealt = sampleTable(v, memory, random, deal);
    for (std::size_t k = 0; k < plans.size(); ++k) {
        const TurnPlan& p = plans[k];
        Candidate c;
        c.moves.assign(p.moves);
        c.planIndex = k;
        candidates.push_back(c);
    }
    // The other discards after the lay-downs of each plan: any card of the hand left
    // that fits no table meld (those would cost the penalty), the joker kept.
    if (dealt) {
        for (std::size_t k = 0; k < plans.size(); ++k) {
            const TurnPlan& p = plans[k];
            if (p.moves.empty() || p.moves.back().type != MoveType::Discard) continue;
            Table after;
            if (!planOnTable(deal, p, p.moves.size() - 1, after)) continue;
            const Table::Hand& hand = after.playerCards[static_cast<std::size_t>(v.seat)];
            std::array<bool, kCardCodeCount> tried{};
            tried[static_cast<std::size_t>(p.moves.back().card)] = true;
            for (std::int8_t code : hand) {
                if (code == kEmpty || code == kJoker || tried[static_cast<std::size_t>(code)]) continue;
                tried[static_cast<std::size_t>(code)] = true;
                if (after.singleBotTileIsCheck(code, v.seat)) continue;
                Candidate c;
                c.moves.assign(p.moves);
                c.moves.back().card = code;
                c.planIndex = k;
                candidates.push_back(c);
            }
        }
    }
    const std::size_t best = search(v, options, memory, candidates);
    const Candidate& chosen = candidates[best];
    // The chosen moves with the bookkeeping the player follows them by.
    plan = plans[chosen.planIndex];
    if (!plan.moves.empty()) plan.moves.back() = chosen.moves.back();
}

}  // namespace lumora::bots
