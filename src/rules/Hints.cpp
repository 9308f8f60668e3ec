#include "rules/Hints.h"

#include <array>
#include <vector>

#include "rules/Melds.h"
#include "rules/bots/BotPlayer.h"

namespace lumora::hints {

namespace {

using Counts = std::array<int, kCardCodeCount>;

Counts countsOf(const Table::Hand& hand) {
    Counts counts{};
    for (int code : hand) {
        if (code >= 0 && code <= kJoker) ++counts[code];
    }
    return counts;
}

int heldCards(const Table::Hand& hand) {
    int n = 0;
    for (int code : hand) n += code != kEmpty;
    return n;
}

// The hand slot of each card of the melds, the lowest free one holding it.
FixedList<std::int8_t, kHandSlots> slotsFor(const Table::Hand& hand,
                                            const FixedList<TableMeld, kMaxMovesMelds>& melds) {
    FixedList<std::int8_t, kHandSlots> slots;
    std::array<bool, kHandSlots> used{};
    for (const TableMeld& meld : melds) {
        for (int code : meld.cardNumbers) {
            for (int s = 0; s < kHandSlots; ++s) {
                if (!used[s] && hand[s] == code) {
                    used[s] = true;
                    if (!slots.full()) slots.push_back(static_cast<std::int8_t>(s));
                    break;
                }
            }
        }
    }
    return slots;
}

// ---- The best series ----

// Every run and group the hand could lay. A joker only stands where the hand lacks the
// card: one standing for a held card scores the same as that card and frees nothing
// another meld could not take the joker for instead.
struct Candidate {
    TableMeld meld;
    int points = 0;
    int jokers = 0;
};

std::vector<Candidate> seriesCandidates(const Counts& counts, int seat) {
    std::vector<Candidate> out;
    const int jokers = counts[kJoker];
    auto add = [&](TableMeld meld, int usedJokers) {
        meld.owner = static_cast<std::int8_t>(seat);
        Candidate c;
        c.points = melds::sumSeriPoint(meld);
        c.jokers = usedJokers;
        c.meld = meld;
        out.push_back(c);
    };
    for (int suit = 0; suit < kSuitCount; ++suit) {
        for (int low = 0; low < kRankCount; ++low) {
            int missing = 0;
            int real = 0;
            for (int high = low; high < kRankCount; ++high) {
                const int code = suit * kRankCount + high;
                if (counts[code] > 0) {
                    ++real;
                } else {
                    ++missing;
                }
                if (missing > jokers) break;
                if (high - low + 1 < 3 || real == 0) continue;
                TableMeld meld;
                meld.setType = kSetRun;
                for (int r = low; r <= high; ++r) {
                    const int c = suit * kRankCount + r;
                    meld.cardNumbers.push_back(static_cast<std::int8_t>(counts[c] > 0 ? c : kJoker));
                }
                add(meld, missing);
            }
        }
    }
    for (int rank = 0; rank < kRankCount; ++rank) {
        int held[kSuitCount];
        int n = 0;
        for (int suit = 0; suit < kSuitCount; ++suit) {
            if (counts[suit * kRankCount + rank] > 0) held[n++] = suit * kRankCount + rank;
        }
        // Every choice of the held suits, filled up to three or four with jokers.
        for (unsigned mask = 1; mask < (1u << n); ++mask) {
            TableMeld base;
            base.setType = kSetGroup;
            for (int k = 0; k < n; ++k) {
                if (mask & (1u << k)) base.cardNumbers.push_back(static_cast<std::int8_t>(held[k]));
            }
            const int real = static_cast<int>(base.cardNumbers.size());
            for (int size = 3; size <= 4; ++size) {
                const int need = size - real;
                if (need < 0 || need > jokers) continue;
                TableMeld meld = base;
                for (int j = 0; j < need; ++j) meld.cardNumbers.push_back(kJoker);
                add(meld, need);
            }
        }
    }
    return out;
}

// Exhaustive search over disjoint candidates: the lowest card still undecided is
// either kept in the hand or laid in one of the candidates holding it, so each set of
// melds is met once.
class SeriesSearch {
public:
    SeriesSearch(const Counts& counts, int held, int seat)
        : counts_(counts), held_(held), candidates_(seriesCandidates(counts, seat)) {
        for (std::size_t i = 0; i < candidates_.size(); ++i) {
            for (int code : candidates_[i].meld.cardNumbers) {
                if (code != kJoker) byCode_[code].push_back(static_cast<int>(i));
            }
        }
    }

    // The chosen melds; points and cards laid through the out-parameters.
    std::vector<int> run(int& points) {
        search(0, 0, 0);
        points = bestPoints_;
        return best_;
    }

private:
    bool fits(const Candidate& c) const {
        if (c.jokers > counts_[kJoker]) return false;
        for (int code : c.meld.cardNumbers) {
            if (code != kJoker && counts_[code] < 1) return false;
        }
        return true;
    }
    void take(const Candidate& c, int sign) {
        for (int code : c.meld.cardNumbers) counts_[code] -= sign;
    }

    void search(int from, int points, int laid) {
        if (++nodes_ > kMaxNodes) return;
        int code = from;
        while (code < kJoker && counts_[code] == 0) ++code;
        if (code >= kJoker) {
            // Keep a card to discard; among equal points, lay more cards.
            if (laid < held_ && (points > bestPoints_ || (points == bestPoints_ && laid > bestLaid_))) {
                bestPoints_ = points;
                bestLaid_ = laid;
                best_ = chosen_;
            }
            return;
        }
        for (int i : byCode_[code]) {
            const Candidate& c = candidates_[static_cast<std::size_t>(i)];
            if (!fits(c)) continue;
            take(c, 1);
            chosen_.push_back(i);
            search(code, points + c.points, laid + static_cast<int>(c.meld.cardNumbers.size()));
            chosen_.pop_back();
            take(c, -1);
        }
        counts_[code] -= 1;  // this copy stays in the hand
        search(code, points, laid);
        counts_[code] += 1;
    }

    // A safety bound far above what a hand of fifteen cards needs.
    static constexpr long kMaxNodes = 2'000'000;
    Counts counts_;
    int held_;
    std::vector<Candidate> candidates_;
    std::array<std::vector<int>, kJoker> byCode_;
    std::vector<int> chosen_;
    std::vector<int> best_;
    int bestPoints_ = 0;
    int bestLaid_ = 0;
    long nodes_ = 0;

public:
    const Candidate& candidate(int i) const { return candidates_[static_cast<std::size_t>(i)]; }
};

Opening bestSeries(const SeatView& v, const Counts& counts, int held) {
    Opening o;
    o.seat = static_cast<std::int8_t>(v.seat);
    SeriesSearch search(counts, held, v.seat);
    int points = 0;
    for (int i : search.run(points)) {
        if (!o.melds.full()) o.melds.push_back(search.candidate(i).meld);
    }
    o.total = points;
    o.slots = slotsFor(v.hand, o.melds);
    return o;
}

// ---- The most pairs ----

Opening bestPairs(const SeatView& v, const Counts& counts, int held) {
    Opening o;
    o.pairs = true;
    o.seat = static_cast<std::int8_t>(v.seat);
    auto lay = [&o](int a, int b) {
        if (o.melds.full()) return;
        TableMeld m;
        m.setType = kSetPair;
        m.owner = o.seat;
        m.cardNumbers = {static_cast<std::int8_t>(a), static_cast<std::int8_t>(b)};
        o.melds.push_back(m);
    };
    int jokers = counts[kJoker];
    for (int code = 0; code < kJoker; ++code) {
        if (counts[code] >= 2) lay(code, code);
    }
    // A joker pairs a single card, the highest first (it leaves the least in hand);
    // two jokers left over pair each other.
    for (int code = kJoker - 1; code >= 0 && jokers > 0; --code) {
        if (counts[code] == 1) {
            lay(code, kJoker);
            --jokers;
        }
    }
    if (jokers >= 2) lay(kJoker, kJoker);
    // One card is kept to discard.
    while (!o.melds.empty() && 2 * static_cast<int>(o.melds.size()) >= held) o.melds.pop_back();
    o.total = static_cast<int>(o.melds.size());
    o.slots = slotsFor(v.hand, o.melds);
    return o;
}

bool fitsAMeld(const SeatView& v, int code, int* meld) {
    for (std::size_t i = 0; i < v.middleCardSetList.size(); ++i) {
        std::size_t position = 0;
        if (melds::fitCard(v.middleCardSetList[i], code, position) != melds::Fit::None) {
            if (meld) *meld = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

// With doubling the human may open from 51 points when all but one of the cards it
// keeps would fit the table (checkOpen's rescue; a card is asked with the hand whole).
bool rescuedByTheTable(const SeatView& v, const Opening& o, int held) {
    Table::Hand rest = v.hand;
    for (int s : o.slots) rest[s] = kEmpty;
    int left = 0;
    int addable = 0;
    for (int code : rest) {
        if (code == kEmpty) continue;
        ++left;
        addable += held >= 2 && (code == kJoker || fitsAMeld(v, code, nullptr));
    }
    return left > 0 && addable >= left - 1;
}

}  // namespace

Move Opening::move() const {
    Move m;
    m.type = MoveType::Open;
    m.seat = seat;
    m.pairs = pairs;
    m.melds = melds;
    m.slots = slots;
    return m;
}

Move Addition::move(int seat) const {
    Move m;
    m.type = MoveType::AddCard;
    m.seat = static_cast<std::int8_t>(seat);
    m.card = card;
    m.slot = slot;
    m.meld = meld;
    m.end = end;
    return m;
}

const Opening* Hints::allowedOpening() const {
    for (const Opening& o : openings) {
        if (o.allowed) return &o;
    }
    return nullptr;
}

Hints hintsFor(const SeatView& v) {
    Hints h;
    const int p = v.seat;
    if (p < 0 || p >= kPlayerCount || !v.onTurn || v.phase != Phase::MayDiscard) return h;
    h.onTurn = true;
    const Counts counts = countsOf(v.hand);
    const int held = heldCards(v.hand);
    const bool opened = v.playerData_didOpenned[p];
    const bool human = p == kHumanPlayer;

    // The lay-downs, as checkOpen in Table.cpp lets them: series unless the seat opened
    // with pairs or the human declared pairs; pairs before any opening, and after one
    // only for a pairs opener or once someone has opened with pairs.
    const bool seriesKind = !v.playerData_isPair[p] && !(human && v.pairsChosen);
    const bool pairsKind = !opened || v.playerData_isPair[p] || v.isPairOpenned;
    if (seriesKind) {
        Opening o = bestSeries(v, counts, held);
        o.minimum = opened ? 0 : v.minTotalOpen;
        o.allowed = !o.melds.empty() && o.total >= o.minimum;
        if (!o.allowed && !o.melds.empty() && human && !opened && v.isKatlamali && o.total > 50)
            o.allowed = o.doublingRescue = rescuedByTheTable(v, o, held);
        if (!opened || !o.melds.empty()) h.openings.push_back(o);
    }
    if (pairsKind) {
        Opening o = bestPairs(v, counts, held);
        o.minimum = opened ? 0 : v.minTotalOpenPair;
        o.allowed = !o.melds.empty() && o.total >= o.minimum;
        if (!opened || !o.melds.empty()) h.openings.push_back(o);
    }
    h.mustReturnDiscard = human && v.takenDiscard != kEmpty && !opened && !v.pairsChosen &&
                          h.allowedOpening() == nullptr;

    // Additions to the table's melds: only once opened, and never the last card.
    if (opened && held >= 2) {
        std::array<bool, kCardCodeCount> asked{};
        for (int s = 0; s < kHandSlots; ++s) {
            const int code = v.hand[s];
            if (code == kEmpty || asked[code]) continue;
            asked[code] = true;
            for (std::size_t i = 0; i < v.middleCardSetList.size(); ++i) {
                const TableMeld& meld = v.middleCardSetList[i];
                Addition a;
                a.card = static_cast<std::int8_t>(code);
                a.slot = static_cast<std::int8_t>(s);
                a.meld = static_cast<std::int8_t>(i);
                if (code == kJoker) {
                    const melds::JokerFit fit = melds::fitJoker(meld, human);
                    if (fit == melds::JokerFit::None || fit == melds::JokerFit::NotARun ||
                        meld.cardNumbers.full())
                        continue;
                    // A run open at both ends: the human names the end; the top is offered.
                    if (fit == melds::JokerFit::Ambiguous) a.end = JokerEnd::Back;
                } else {
                    std::size_t position = 0;
                    const melds::Fit fit = melds::fitCard(meld, code, position);
                    if (fit == melds::Fit::None) continue;
                    if (fit == melds::Fit::ReplaceJoker) {
                        a.joker = true;
                        a.position = static_cast<std::int8_t>(position);
                    } else if (meld.cardNumbers.full()) {
                        continue;
                    }
                }
                if (!h.additions.full()) h.additions.push_back(a);
            }
        }
    }

    // The computer player's discard after its own lay-downs, while it is still in hand.
    TurnPlan plan;
    BotPlayer::planTurn(v, v.takenDiscard == kEmpty, plan);
    if (!plan.moves.empty() && plan.moves.back().type == MoveType::Discard) {
        const int code = plan.moves.back().card;
        for (int s = 0; s < kHandSlots && code != kEmpty; ++s) {
            if (v.hand[s] == code) {
                if (!checkDiscard(v, code).refused) {
                    h.discard = static_cast<std::int8_t>(code);
                    h.discardSlot = static_cast<std::int8_t>(s);
                }
                break;
            }
        }
    }
    return h;
}

DiscardCheck checkDiscard(const SeatView& v, int code) {
    DiscardCheck d;
    const int p = v.seat;
    bool inHand = false;
    for (int c : v.hand) inHand = inHand || (c == code && code != kEmpty);
    if (p < 0 || p >= kPlayerCount || !v.onTurn || v.phase != Phase::MayDiscard || !inHand) {
        d.refused = true;
        return d;
    }
    const bool human = p == kHumanPlayer;
    if (human && v.takenDiscard != kEmpty && !v.playerData_didOpenned[p] && !v.pairsChosen) {
        d.refused = true;
        return d;
    }
    // As Table.cpp's discard: the human's card is weighed while still in the hand, a
    // computer player's once it has left; the last card ends the hand uncharged.
    const int held = heldCards(v.hand);
    if (held == 1) {
        d.endsHand = true;
        return d;
    }
    const int counted = human ? held : held - 1;
    int meld = -1;
    const bool fits = code != kJoker && counted >= 2 && fitsAMeld(v, code, &meld);
    const bool joker = code == kJoker && (human ? held >= 2 : true);
    if (joker) {
        d.reason = Cost::Joker;
    } else if (fits) {
        d.reason = Cost::FitsTableMeld;
        d.meld = static_cast<std::int8_t>(meld);
    }
    if (d.reason != Cost::None) d.penalty = kDiscardPenalty;
    return d;
}

}  // namespace lumora::hints
