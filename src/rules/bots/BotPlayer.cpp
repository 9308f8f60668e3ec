#include "rules/bots/BotPlayer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "rules/Melds.h"
#include "rules/bots/Analysis.h"

namespace lumora {

namespace {

using bots::Analysis;
using bots::Cards;

// While this many cards or more remain in the closed deck, bots may not open.
constexpr int kHoldDeckSize = 36;
constexpr int kHeldMinTotalOpen = 999;
constexpr int kHeldMinTotalOpenPair = 99;

const Move kBlankMove{};

// SplitMix64 as a stream: the easy player's slips.
std::uint64_t nextRandom(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

using CodeMask = std::uint64_t;  // bit c for card code c (0..51)
constexpr CodeMask bit(int code) {
    return CodeMask{1} << code;
}

using melds::fittingCodes;

// What one card adds to HandCards; the empty slot (index 0) adds nothing.
constexpr std::array<HandCards, kCardCodeCount + 1> kCardBits = [] {
    std::array<HandCards, kCardCodeCount + 1> bits{};
    for (int code = 0; code < kCardCodeCount; ++code) {
        bits[code + 1][code / 32] = std::uint64_t{1} << (2 * (code % 32));
    }
    return bits;
}();

// The bot's own copy of its hand and the table melds, changed as the rules would
// change them, so each decision of the turn sees the table as the earlier ones left it.
class Sim {
public:
    using Melds = FixedList<TableMeld, kMaxTableMelds>;

    Sim(const SeatView& v, BotMemory* memory)
        : hand(v.hand), base_(&v.middleCardSetList), cache_(memory) {
        for (int code : hand) {
            if (code == kEmpty) continue;
            ++count;
            ++held_[code];
            addBits(code, 1);
        }
    }

    Table::Hand hand;
    int count = 0;
    HandCards cards{};  // handCards(hand), kept as the hand changes

    // The melds as the plan leaves them; the view's own until the plan changes one.
    const Melds& melds() const { return own_ ? *own_ : *base_; }
    std::size_t meldCount() const { return melds().size(); }

    bool holds(int code) const { return code >= 0 && code < kCardCodeCount && held_[code] > 0; }
    // Empties the lowest slot holding the code; nothing when none does.
    void remove(int code) {
        if (code < 0) return;
        for (auto& c : hand) {
            if (c == code) {
                c = kEmpty;
                --count;
                --held_[code];
                addBits(code, -1);
                return;
            }
        }
    }
    bool putIntoFirstFreeSlot(int code) {
        for (auto& c : hand) {
            if (c == kEmpty) {
                c = static_cast<std::int8_t>(code);
                ++count;
                ++held_[code];
                addBits(code, 1);
                return true;
            }
        }
        return false;
    }
    // A joker taken back goes to the first free slot; with none free it waits until
    // the card that took its place has left the hand.
    void takeJokerBack() {
        if (!putIntoFirstFreeSlot(kJoker)) ++owed_;
    }
    void takeOwedJokers() {
        while (owed_ > 0 && putIntoFirstFreeSlot(kJoker)) --owed_;
    }

    void lay(const TableMeld& meld) {
        Melds& all = write();
        all.push_back(meld);
        if (masksReady_) {
            meldFits_[all.size() - 1] = fittingCodes(meld);
            anyFits_ |= meldFits_[all.size() - 1];
        }
    }

    // Whether the card could be added anywhere (the joker always can), while the hand
    // keeps a card for the discard.
    bool fits(int code) {
        if (count < 2) return false;
        if (code == kJoker) return true;
        if (code < 0 || code >= kJoker) return false;
        ensureMasks();
        return (anyFits_ & bit(code)) != 0;
    }

    // Adds the card to the first meld it fits (a joker in that meld comes back to the
    // hand); returns the meld, or -1. The caller takes the card out of the hand.
    int addCard(int code) {
        if (!fits(code) || code == kJoker) return -1;
        for (std::size_t m = 0; m < meldCount(); ++m) {
            if ((meldFits_[m] & bit(code)) == 0) continue;
            std::size_t position = 0;
            const melds::Fit fit = melds::fitCard(melds()[m], code, position);
            if (fit == melds::Fit::None) continue;
            auto& cards = write()[m].cardNumbers;
            const auto c = static_cast<std::int8_t>(code);
            switch (fit) {
                case melds::Fit::Append:
                    cards.push_back(c);
                    break;
                case melds::Fit::Prepend:
                    cards.insert(cards.begin(), c);
                    break;
                case melds::Fit::ReplaceJoker:
                    cards[position] = c;
                    takeJokerBack();
                    break;
                case melds::Fit::None:
                    continue;
            }
            refresh(m);
            return static_cast<int>(m);
        }
        return -1;
    }

    // Adds the joker: a group of three takes it; the first run decides, at its top when
    // there is room, else below; -1 when that run has no room or no meld takes it.
    int addJoker(bool* atFront = nullptr) {
        if (count < 2) return -1;
        for (std::size_t m = 0; m < meldCount(); ++m) {
            const melds::JokerFit fit = melds::fitJoker(melds()[m], false);
            if (fit == melds::JokerFit::NotARun) continue;
            if (fit == melds::JokerFit::None) return -1;
            auto& cards = write()[m].cardNumbers;
            if (atFront) *atFront = fit == melds::JokerFit::Prepend;
            if (fit == melds::JokerFit::Prepend) {
                cards.insert(cards.begin(), kJoker);
            } else {
                cards.push_back(kJoker);
            }
            refresh(m);
            return static_cast<int>(m);
        }
        return -1;
    }

private:
    void addBits(int code, int sign) {
        const HandCards& b = kCardBits[static_cast<std::size_t>(code + 1)];
        if (sign > 0) {
            cards[0] += b[0];
            cards[1] += b[1];
        } else {
            cards[0] -= b[0];
            cards[1] -= b[1];
        }
    }
    void ensureMasks() {
        if (masksReady_) return;
        anyFits_ = 0;
        const Melds& all = melds();
        for (std::size_t m = 0; m < all.size(); ++m) {
            meldFits_[m] = cachedFits(m, all[m]);
            anyFits_ |= meldFits_[m];
        }
        masksReady_ = true;
    }
    void refresh(std::size_t changed) {
        if (!masksReady_) return;
        meldFits_[changed] = cachedFits(changed, melds()[changed]);
        anyFits_ = 0;
        for (std::size_t m = 0; m < meldCount(); ++m) anyFits_ |= meldFits_[m];
    }
    CodeMask cachedFits(std::size_t m, const TableMeld& meld) {
        if (cache_ == nullptr) return fittingCodes(meld);
        auto& seen = cache_->melds;
        if (m < seen.size() && seen[m].setType == meld.setType &&
            seen[m].cardNumbers == meld.cardNumbers) {
            return cache_->fits[m];
        }
        while (seen.size() <= m) seen.push_back(TableMeld{});
        seen[m] = meld;
        cache_->fits[m] = fittingCodes(meld);
        return cache_->fits[m];
    }
    Melds& write() {
        if (!own_) own_.emplace(*base_);
        return *own_;
    }

    const Melds* base_;
    std::optional<Melds> own_;
    BotMemory* cache_;

    std::array<std::int8_t, kCardCodeCount> held_{};  // copies of each code in the hand
    int owed_ = 0;
    bool masksReady_ = false;
    CodeMask anyFits_ = 0;
    std::array<CodeMask, kMaxTableMelds> meldFits_;
};

// Neighbouring equal cards, or a card next to a joker, pair off from the left; a card
// paired once is not used again. cards is sorted.
template <std::size_t N>
FixedList<std::array<std::int8_t, 2>, 8> findPairs(FixedList<std::int8_t, N> c) {
    FixedList<std::array<std::int8_t, 2>, 8> pairs;
    for (std::size_t i = 0; i + 1 < c.size(); ++i) {
        if (c[i] == kEmpty || c[i + 1] == kEmpty) continue;
        if (c[i] == c[i + 1] || c[i] == kJoker || c[i + 1] == kJoker) {
            pairs.push_back({c[i], c[i + 1]});
            c[i + 1] = kEmpty;  // the second card cannot start or join another pair
        }
    }
    return pairs;
}

using HandList = FixedList<std::int8_t, kHandSlots + 1>;

HandList sorted(HandList cards) {
    for (std::size_t i = 1; i < cards.size(); ++i) {
        const std::int8_t c = cards[i];
        std::size_t j = i;
        for (; j > 0 && cards[j - 1] > c; --j) cards[j] = cards[j - 1];
        cards[j] = c;
    }
    return cards;
}

// Discard choice among candidates: the most valuable once the player has opened, the
// least valuable before; the earliest on a tie.
template <std::size_t N>
int findThrowTile(const FixedList<std::int8_t, N>& candidates, bool opened) {
    if (candidates.empty()) return kEmpty;
    auto value = [](int code) { return code == kJoker ? 999 : bots::gtv(code); };
    int choice = candidates[0];
    for (int candidate : candidates) {
        if (opened ? value(candidate) > value(choice) : value(candidate) < value(choice)) {
            choice = candidate;
        }
    }
    return choice;
}

// Would the top discard help this bot?
bool worthTaking(const Analysis& a, const SeatView& v, int card, int points, bool hold,
                 BotMemory* memory) {
    const bool opened = v.playerData_didOpenned[v.seat];
    const int need = hold ? kHeldMinTotalOpen : v.minTotalOpen;
    auto enough = [&](int gain) { return opened || points + gain >= need; };
    if (card == kJoker) {
        HandList held;
        for (int code : v.hand) {
            if (code != kEmpty) held.push_back(static_cast<std::int8_t>(code));
        }
        const int pairs = static_cast<int>(findPairs(sorted(held)).size());
        const int needPairs = hold ? kHeldMinTotalOpenPair : v.minTotalOpenPair;
        return points + 1 >= need || opened || pairs >= needPairs - 1;
    }
    if (opened) {
        Sim table(v, memory);
        if (table.fits(card)) return true;
    }
    using bots::suitOf;
    const int value = bots::gtv(card);
    const int suit = suitOf(card);
    for (std::size_t i = 0; i + 1 < a.straight_pairs.size(); ++i) {
        const Cards& low = a.straight_pairs[i];
        const Cards& high = a.straight_pairs[i + 1];
        if (Analysis::isLive(low) && low[1] + 2 == high[0] && card == low[1] + 1 &&
            suitOf(low[1]) == suit && suitOf(high[0]) == suit) {
            return enough(5 * value);
        }
    }
    for (const Cards& run : a.straight_pairs) {
        if (!Analysis::isLive(run) || suitOf(run[1]) != suit) continue;
        if (card == run[1] + 1 || card + 1 == run[0]) {
            if (enough(3 * bots::gtv(run[1]))) return true;
        }
    }
    for (const Cards& run : a.valid_pairs) {
        if (card == run.back() + 1 && suitOf(run[1]) == suit && enough(value)) return true;
        if (card + 1 == run.front() && suitOf(run.front()) == suit && enough(value)) return true;
    }
    for (const Cards& group : a.color_pairs) {
        if (group.size() != 2 && group.size() != 3) continue;
        if (bots::rankOf(group[0]) != bots::rankOf(card)) continue;
        bool held = false;
        for (int code : group) held = held || code == card;
        if (held) continue;
        const int gain = group.size() == 2 ? value * 3 : value;
        if (enough(gain)) return true;
    }
    return false;
}

TableMeld tableMeld(const Cards& cards, int setType, int owner) {
    TableMeld meld;
    for (int code : cards) meld.cardNumbers.push_back(static_cast<std::int8_t>(code));
    meld.setType = static_cast<std::int8_t>(setType);
    meld.owner = static_cast<std::int8_t>(owner);
    return meld;
}

void clearFirst(Cards& list, int code) {
    for (auto& c : list) {
        if (c == code) {
            c = kEmpty;
            return;
        }
    }
}


}  // namespace

HandCards handCards(const Table::Hand& hand) {
    HandCards cards{};
    for (int code : hand) {
        const HandCards& b = kCardBits[static_cast<std::size_t>(code + 1)];
        cards[0] += b[0];
        cards[1] += b[1];
    }
    return cards;
}

BotPlayer::PlanKey BotPlayer::keyOf(const SeatView& view) {
    return PlanKey{view.seat, view.numOfPlayedGame, view.deckCount, view.droppedCards.size()};
}

Move BotPlayer::chooseDraw(const SeatView& v, const BotOptions& options, BotMemory* memory) {
    Move move;
    move.type = MoveType::DrawFromDeck;
    move.seat = static_cast<std::int8_t>(v.seat);
    if (memory) memory->hasReading = false;
    if (!options.takeDiscardEnabled || v.droppedCards.empty()) return move;
    // Seat 0 is bound to open with a card it takes (the human's rule): a player there
    // takes only once it has opened.
    if (v.seat == kHumanPlayer && !v.playerData_didOpenned[v.seat]) return move;
    const int top = v.droppedCards.back();
    if (top < 0) return move;

    Analysis a;
    for (int code : v.hand) a.countCard(code);
    a.firstStage();
    // The opening points the draw looks at are those of the first reading.
    const int points = bots::seriesOf(a).points();
    a.fillJokerGaps();
    a.secondStage();
    if (memory) {
        memory->reading = a;
        memory->readingHand = handCards(v.hand);
        memory->hasReading = true;
    }
    const bool hold = v.deckCount >= kHoldDeckSize;
    if (worthTaking(a, v, top, points, hold, memory)) move.type = MoveType::TakeDiscard;
    return move;
}

void BotPlayer::planTurn(const SeatView& v, bool drewFromDeck, TurnPlan& plan, BotMemory* memory) {
    planTurn(v, drewFromDeck, plan, memory, PlanStyle{});
}

void BotPlayer::planTurn(const SeatView& v, bool drewFromDeck, TurnPlan& plan, BotMemory* memory,
                         const PlanStyle& style) {
    plan.clear();
    const int p = v.seat;
    const auto seat = static_cast<std::int8_t>(p);
    const int drawn = v.lastDrawn;
    const bool drew = drawn != kEmpty;
    Sim sim(v, memory);
    // Each move is recorded with the hand and the meld count it expects to find.
    HandCards handBefore{};
    int meldsBefore = 0;
    auto before = [&] {
        handBefore = sim.cards;
        meldsBefore = static_cast<int>(sim.meldCount());
    };
    // A blank move of the type, appended to the plan, to be filled in place.
    auto emit = [&](MoveType type) -> Move& {
        plan.moves.push_back(kBlankMove);
        plan.handBefore.push_back(handBefore);
        plan.meldsBefore.push_back(static_cast<std::int8_t>(meldsBefore));
        Move& move = plan.moves.back();
        move.type = type;
        move.seat = seat;
        return move;
    };

    // The turn as it began: the hand before the draw and the deck before it. The
    // opening below compares with the card count from before the draw, so a bot that
    // drew always keeps two cards.
    const int startCount = sim.count - (drew ? 1 : 0);
    const int deckAtStart = v.deckCount + (drew && drewFromDeck ? 1 : 0);
    const bool hold = deckAtStart >= style.holdDeckSize;
    const int minOpen = hold ? kHeldMinTotalOpen : v.minTotalOpen;
    const int minPair = hold ? kHeldMinTotalOpenPair : v.minTotalOpenPair;

    Analysis a;
    for (int code : v.hand) a.countCard(code);
    if (drew) {
        if (drawn == kJoker) {
            --a.jokerCount;
        } else {
            a.counts.take(drawn);
        }
    }
    // The hand as the turn began, for the pairs.
    const bots::CodeCounts startCounts = a.counts;
    const int startJokers = a.jokerCount;

    // The reading made for the draw is this one when it is of the same hand.
    HandCards startHand = sim.cards;
    if (drew) {
        startHand[0] -= kCardBits[drawn + 1][0];
        startHand[1] -= kCardBits[drawn + 1][1];
    }
    if (memory && memory->hasReading && memory->readingHand == startHand) {
        a = memory->reading;
    } else {
        a.firstStage();
        a.fillJokerGaps();
        a.secondStage();
    }
    if (memory) memory->hasReading = false;
    if (drew) a.sortDrawnCard(drawn);
    a.placeJokers();

    // Opening with runs and colour groups (and later lay-downs once opened).
    const bots::Series series = bots::seriesOf(a);
    const int points = series.points();
    bool opened = v.playerData_didOpenned[p];
    const bool isPair = v.playerData_isPair[p];
    int tileCount = startCount;
    FixedList<std::int8_t, kHandSlots> laid;
    if (!series.melds.empty() && (points >= minOpen || opened) && !isPair && tileCount >= 4 &&
        series.cardCount() < tileCount && (opened || style.mayOpen)) {
        before();
        Move& move = emit(MoveType::Open);
        move.pairs = false;
        for (std::size_t k = 0; k < series.melds.size(); ++k) {
            const TableMeld meld = tableMeld(series.melds[k], series.types[k], p);
            move.melds.push_back(meld);
            sim.lay(meld);
        }
        for (const Cards& meld : series.melds) {
            for (int code : meld) {
                sim.remove(code);
                laid.push_back(static_cast<std::int8_t>(code));
            }
        }
        opened = true;
        tileCount = sim.count;
    }

    // Pairs: of the hand as the turn began, less what the series took.
    const bool consider =
        (!opened && (series.melds.empty() || points < minOpen || tileCount < 4)) || isPair ||
        (v.isPairOpenned && opened);
    if (consider) {
        // The hand as the turn began, less what the series took, in code order.
        bots::CodeCounts left = startCounts;
        int leftJokers = startJokers;
        for (int code : laid) {
            if (code == kJoker) {
                leftJokers -= leftJokers > 0;
            } else {
                left.take(code);
            }
        }
        // How many pairs findPairs finds in those cards in code order, jokers last, read
        // off the counts: one per code held twice, the highest code held once with a
        // joker, the other jokers two by two. The pairs themselves only when they go down.
        int n = 0;
        int highest = -1;  // the highest code left, and whether it is held twice
        bool highestTwice = false;
        for (int suit = 0; suit < kSuitCount; ++suit) {
            for (unsigned twice = left.twice[suit]; twice != 0; twice &= twice - 1) ++n;
            if (left.once[suit] != 0) {
                const int rank = std::bit_width(static_cast<unsigned>(left.once[suit])) - 1;
                highest = suit * kRankCount + rank;
                highestTwice = (left.twice[suit] >> rank) & 1u;
            }
        }
        int jokersLeft = leftJokers;
        if (jokersLeft > 0 && highest >= 0 && !highestTwice) {
            ++n;
            --jokersLeft;
        }
        n += std::max(jokersLeft, 0) / 2;
        const bool allowed = (!opened && n >= minPair && style.mayOpen) || isPair ||
                             (v.isPairOpenned && opened);
        if (n > 0 && allowed && 2 * n < tileCount) {
            HandList cards;
            for (int suit = 0; suit < kSuitCount; ++suit) {
                for (unsigned held = left.once[suit]; held != 0; held &= held - 1) {
                    const int rank = std::countr_zero(held);
                    const auto code = static_cast<std::int8_t>(suit * kRankCount + rank);
                    cards.push_back(code);
                    if (left.twice[suit] & (1u << rank)) cards.push_back(code);
                }
            }
            for (int k = 0; k < leftJokers; ++k) cards.push_back(kJoker);
            const auto pairs = findPairs(cards);
            assert(static_cast<int>(pairs.size()) == n);
            opened = true;
            before();
            Move& move = emit(MoveType::Open);
            move.pairs = true;
            for (const auto& pair : pairs) {
                clearFirst(a.other_tiles, pair[0]);
                clearFirst(a.other_tiles, pair[1]);
                sim.remove(pair[1]);
                sim.remove(pair[0]);
                const TableMeld meld = tableMeld(bots::cardsOf({pair[0], pair[1]}), kSetPair, p);
                move.melds.push_back(meld);
                sim.lay(meld);
            }
            tileCount = sim.count;
        }
    }

    // Adding to the table melds.
    // A beginner's eye passes over some of the cards that fit (the table takes nothing
    // from it: the card stays in the hand).
    auto misses = [&] {
        if (style.missAdditionPercent <= 0 || style.random == nullptr) return false;
        return static_cast<int>(nextRandom(*style.random) % 100) < style.missAdditionPercent;
    };
    auto add = [&](int code, int meld) {
        sim.remove(code);
        sim.takeOwedJokers();
        tileCount = sim.count;
        Move& move = emit(MoveType::AddCard);
        move.card = static_cast<std::int8_t>(code);
        move.meld = static_cast<std::int8_t>(meld);
    };
    if (opened) {
        tileCount = sim.count;
        if (tileCount <= 4 || v.deckCount < 5) {
            // Near the end: everything that fits goes, jokers included, slot by slot
            // as the hand stands (a joker taken back may be met again further on).
            for (int slot = 0; slot < kHandSlots; ++slot) {
                const int code = sim.hand[slot];
                if (code == kEmpty || tileCount < 2) continue;
                if (misses()) continue;
                before();
                int meld = -1;
                bool atFront = false;
                if (code == kJoker) {
                    meld = sim.addJoker(&atFront);
                } else if (sim.fits(code)) {
                    meld = sim.addCard(code);
                }
                if (meld >= 0) {
                    add(code, meld);
                    // Seat 0 names the end of the run (the rules ask the human which).
                    if (code == kJoker && p == kHumanPlayer)
                        plan.moves.back().end = atFront ? JokerEnd::Front : JokerEnd::Back;
                }
            }
        } else {
            // Mid-hand: only loose cards, and always keep three.
            for (auto& code : a.other_tiles) {
                if (code == kEmpty || code == kJoker || tileCount <= 3) continue;
                if (!sim.fits(code) || misses()) continue;
                before();
                const int meld = sim.addCard(code);
                if (meld >= 0) {
                    add(code, meld);
                    code = kEmpty;
                }
            }
        }
    }

    // The discard, chosen in stages: each stage runs only when the earlier ones found
    // nothing.
    auto keep = [&](int code) { return code != kEmpty && !sim.fits(code) && sim.holds(code); };
    FixedList<std::int8_t, 64> candidates;
    if (style.shortSightedDiscard) {
        // The highest card that is in no complete meld of the reading: two-card runs
        // and pairs of a colour group are not kept for later.
        for (int code : a.other_tiles) {
            if (code != kJoker && keep(code)) candidates.push_back(static_cast<std::int8_t>(code));
        }
        for (const Cards& group : a.color_pairs) {
            if (group.size() >= 3) continue;
            for (int code : group) {
                if (code != kJoker && keep(code)) candidates.push_back(static_cast<std::int8_t>(code));
            }
        }
        for (const Cards& run : a.straight_pairs) {
            if (!Analysis::isLive(run)) continue;
            for (int code : run) {
                if (code != kJoker && keep(code)) candidates.push_back(static_cast<std::int8_t>(code));
            }
        }
        if (!candidates.empty()) {
            before();
            emit(MoveType::Discard).card =
                static_cast<std::int8_t>(findThrowTile(candidates, true));
            return;
        }
    }
    for (int code : a.other_tiles) {
        if (code != kJoker && keep(code)) candidates.push_back(static_cast<std::int8_t>(code));
    }
    if (candidates.empty()) {
        for (const Cards& group : a.color_pairs) {
            if (group.size() >= 3) continue;
            for (int code : group) {
                if (keep(code)) candidates.push_back(static_cast<std::int8_t>(code));
            }
        }
    }
    if (candidates.empty()) {
        for (const Cards& run : a.straight_pairs) {
            if (!Analysis::isLive(run)) continue;
            for (int code : run) {
                if (keep(code)) candidates.push_back(static_cast<std::int8_t>(code));
            }
        }
    }
    if (candidates.empty()) {
        for (const Cards& group : a.color_pairs) {
            for (int code : group) {
                if (keep(code)) candidates.push_back(static_cast<std::int8_t>(code));
            }
        }
    }
    if (candidates.empty()) {
        for (int code : sim.hand) {
            if (code != kEmpty && !sim.fits(code))
                candidates.push_back(static_cast<std::int8_t>(code));
        }
    }
    if (candidates.empty()) {
        for (int code : sim.hand) {
            if (code != kEmpty) candidates.push_back(static_cast<std::int8_t>(code));
        }
    }
    if (candidates.empty()) return;  // an empty hand has nothing to discard
    before();
    emit(MoveType::Discard).card = static_cast<std::int8_t>(findThrowTile(candidates, opened));
}

Move BotPlayer::next(const SeatView& v) {
    switch (options_.level) {
        case BotLevel::Easy:
            return nextEasy(v);
        case BotLevel::Hard:
            return nextHard(v);
        case BotLevel::Normal:
            break;
    }
    return nextNormal(v);
}

Move BotPlayer::nextNormal(const SeatView& v) {
    if (v.phase == Phase::MayDraw) {
        plan_.clear();
        nextMove_ = 0;
        const Move move = chooseDraw(v, options_, &memory_);
        tookDiscard_ = move.type == MoveType::TakeDiscard;
        drawKey_ = keyOf(v);
        if (tookDiscard_) {
            --drawKey_.pileSize;
        } else {
            --drawKey_.deckCount;
        }
        return move;
    }
    if (v.phase != Phase::MayDiscard) {
        Move none;
        none.seat = static_cast<std::int8_t>(v.seat);
        return none;  // not this seat's move: the rules refuse it
    }
    return followPlan(v, nullptr);
}

Move BotPlayer::followPlan(const SeatView& v, const PlanStyle* style) {
    const PlanKey key = keyOf(v);
    const bool onPlan =
        nextMove_ < plan_.moves.size() && key == planKey_ &&
        handCards(v.hand) == plan_.handBefore[nextMove_] &&
        static_cast<int>(v.middleCardSetList.size()) == plan_.meldsBefore[nextMove_];
    if (!onPlan) {
        const bool fromDeck = !(tookDiscard_ && drawKey_ == key);
        if (style) {
            planTurn(v, fromDeck, plan_, &memory_, *style);
        } else {
            planTurn(v, fromDeck, plan_, &memory_);
        }
        planKey_ = key;
        nextMove_ = 0;
        if (plan_.moves.empty()) {
            Move none;
            none.type = MoveType::Discard;
            none.seat = static_cast<std::int8_t>(v.seat);
            return none;
        }
    }
    return plan_.moves[nextMove_++];
}

// The beginner: draws from the closed deck, waits longer before opening (until the
// deck is down to 18 cards), passes over half of the cards it could add, and
// throws the highest card that is not in a complete meld.
Move BotPlayer::nextEasy(const SeatView& v) {
    if (!randomSeeded_) {
        random_ = options_.seed;
        randomSeeded_ = true;
    }
    if (v.phase == Phase::MayDraw) {
        plan_.clear();
        nextMove_ = 0;
        tookDiscard_ = false;
        memory_.hasReading = false;
        Move move;
        move.type = MoveType::DrawFromDeck;
        move.seat = static_cast<std::int8_t>(v.seat);
        return move;
    }
    if (v.phase != Phase::MayDiscard) {
        Move none;
        none.seat = static_cast<std::int8_t>(v.seat);
        return none;
    }
    PlanStyle style;
    style.holdDeckSize = 18;
    style.missAdditionPercent = 50;
    style.shortSightedDiscard = true;
    style.random = &random_;
    return followPlan(v, &style);
}

Move BotPlayer::nextHard(const SeatView& v) {
    bots::observe(hard_, v);
    if (v.phase == Phase::MayDraw) {
        plan_.clear();
        nextMove_ = 0;
        const Move move = bots::hardDraw(v, options_, hard_);
        tookDiscard_ = move.type == MoveType::TakeDiscard;
        memory_.hasReading = false;
        drawKey_ = keyOf(v);
        if (tookDiscard_) {
            --drawKey_.pileSize;
        } else {
            --drawKey_.deckCount;
        }
        return move;
    }
    if (v.phase != Phase::MayDiscard) {
        Move none;
        none.seat = static_cast<std::int8_t>(v.seat);
        return none;
    }
    const PlanKey key = keyOf(v);
    const bool onPlan =
        nextMove_ < plan_.moves.size() && key == planKey_ &&
        handCards(v.hand) == plan_.handBefore[nextMove_] &&
        static_cast<int>(v.middleCardSetList.size()) == plan_.meldsBefore[nextMove_];
    if (!onPlan) {
        const bool fromDeck = !(tookDiscard_ && drawKey_ == key);
        bots::hardPlan(v, fromDeck, options_, hard_, plan_);
        planKey_ = key;
        nextMove_ = 0;
        if (plan_.moves.empty()) {
            Move none;
            none.type = MoveType::Discard;
            none.seat = static_cast<std::int8_t>(v.seat);
            return none;
        }
    }
    const Move& move = plan_.moves[nextMove_++];
    if (move.type == MoveType::Discard) bots::rememberDiscard(hard_, v, move.card);
    return move;
}

const char* botLevelName(BotLevel level) {
    switch (level) {
        case BotLevel::Easy:
            return "easy";
        case BotLevel::Hard:
            return "hard";
        case BotLevel::Normal:
            break;
    }
    return "normal";
}

bool parseBotLevel(const char* name, BotLevel& level) {
    if (name == nullptr) return false;
    const std::string_view n(name);
    for (BotLevel l : {BotLevel::Easy, BotLevel::Normal, BotLevel::Hard}) {
        if (n == botLevelName(l)) {
            level = l;
            return true;
        }
    }
    return false;
}

// ---- The arrangement of a rack ----

namespace {

class RowFiller {
public:
    explicit RowFiller(RackRows& rows) : rows_{&rows.upper, &rows.middle, &rows.bottom} {}

    void breakBefore(std::size_t entries) {
        if (n_ + static_cast<int>(entries) >= 7 && row_ != 2 && n_ > 0) {
            ++row_;
            n_ = 0;
        }
    }
    void put(int code) {
        if (n_ >= 8 && row_ != 2) {
            ++row_;
            n_ = 0;
        }
        rows_[row_]->push_back(static_cast<std::int8_t>(code));
        ++n_;
    }
    void place(const Cards& meld) {
        breakBefore(meld.size());
        for (int code : meld) {
            if (code != kEmpty) put(code);
        }
    }

private:
    FixedList<std::int8_t, kHandSlots>* rows_[3];
    int row_ = 0;
    int n_ = 0;
};

void reverseIfJokerFirst(Cards& meld) {
    if (!meld.empty() && meld.front() == kJoker) std::reverse(meld.begin(), meld.end());
}

RackRows arrange(Analysis& a) {
    a.firstStage();
    a.fillJokerGaps();
    a.secondStage();
    a.placeJokers();

    for (; a.jokerCount > 0; --a.jokerCount) a.other_tiles.push_back(kJoker);
    // Stable exchange sort by rank; empty entries and jokers rank -1 and come first.
    Cards& loose = a.other_tiles;
    for (std::size_t pass = 0; pass < loose.size(); ++pass) {
        for (std::size_t j = 1; j < loose.size(); ++j) {
            if (bots::rankOf(loose[j - 1]) > bots::rankOf(loose[j]))
                std::swap(loose[j - 1], loose[j]);
        }
    }

    RackRows out;
    RowFiller rows(out);
    for (Cards& run : a.valid_pairs) {
        reverseIfJokerFirst(run);
        rows.place(run);
    }
    for (Cards& group : a.color_pairs) {
        if (group.size() <= 2) continue;
        reverseIfJokerFirst(group);
        rows.place(group);
    }
    for (const Cards& run : a.straight_pairs) {
        if (Analysis::isLive(run)) rows.place(run);
    }
    for (Cards& group : a.color_pairs) {
        rows.breakBefore(group.size());  // made for every group, placed or not
        if (group.size() > 2) continue;
        reverseIfJokerFirst(group);
        for (int code : group) {
            if (code != kEmpty) rows.put(code);
        }
    }
    for (int code : loose) {
        if (code != kEmpty) rows.place(bots::cardsOf({code}));
    }
    return out;
}

}  // namespace

RackRows arrangeRack(std::span<const std::int8_t> cards) {
    Analysis a;
    for (int code : cards) a.countCard(code);
    return arrange(a);
}

RackRows arrangeRack(std::span<const int> cards) {
    Analysis a;
    for (int code : cards) a.countCard(code);
    return arrange(a);
}

}  // namespace lumora
