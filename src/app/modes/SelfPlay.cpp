#include "app/modes/SelfPlay.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "base/Random.h"
#include "rules/Melds.h"
#include "rules/RackReading.h"
#include "rules/Scoring.h"
#include "rules/TableTrace.h"
#include "rules/bots/BotPlayer.h"

namespace lumora::selfplay {

namespace {

constexpr int kMaxTurnsPerHand = 2000;  // a hand that runs longer than this is stuck

// Reads the arranged rows with meld detection, as the rack would after an arrange:
// each row's codes left to right with the hand slot each stands for.
RackReading readRack(const Table& table, const RackRows& rows) {
    const Table::Hand& hand = table.playerCards[kHumanPlayer];
    std::array<bool, kHandSlots> used{};
    RackReading reading;
    // Kept from turn to turn: the stand-in reads its rack on every turn.
    thread_local CardList codes;
    thread_local std::vector<int> slots;
    const int held = table.countTheCards(kHumanPlayer);
    for (const auto* row : {&rows.upper, &rows.middle, &rows.bottom}) {
        codes.clear();
        slots.clear();
        for (int code : *row) {
            int found = -1;
            for (int s = 0; s < kHandSlots && found < 0; ++s) {
                if (!used[s] && hand[s] == code) found = s;
            }
            if (found >= 0) used[found] = true;
            codes.push_back(code);
            slots.push_back(found);
        }
        readRackRow(reading, codes, slots, table.isClickedCiftButton, table.middleCardSetList,
                    held);
    }
    return reading;
}

// One seat's moves on the table: each is applied, traced and counted, and with check
// on the table is checked after it; broken says what the first failed check found.
struct Mover {
    Mover(Table& t, Stats& s, std::string* r, bool c = false)
        : table(t), stats(s), refusal(r), check(c) {}

    Table& table;
    Stats& stats;
    std::string* refusal = nullptr;
    bool check = false;
    std::string broken;
    // A turn worked out on a copy of the table is neither traced nor counted; the moves
    // it made are kept in `made`.
    bool quiet = false;
    TurnMoves* made = nullptr;

    // False (with the refusal) when the table refused the move, or when the position
    // after it is broken.
    bool play(const Move& move) {
        Events events;
        const MoveResult r = table.apply(move, &events);
        if (!quiet) {
            traceEvents(table, events);
            countEvents(events, stats);
        }
        if (r.ok && made != nullptr) {
            if (made->full()) return false;
            made->push_back(move);
        }
        if (!r.ok) {
            if (refusal) {
                *refusal = "move " + std::to_string(static_cast<int>(move.type)) + " (" +
                           (r.refusal.empty() ? "no message" : r.refusal) + ")";
            }
            return false;
        }
        if (check) {
            broken = table.check();
            if (!broken.empty()) return false;
        }
        return true;
    }
};

// Suit, rank and points of each code (0..51), looked up in the stand-in's hot loops.
struct CodeFacts {
    std::array<std::uint8_t, kJoker> suit{};
    std::array<std::uint8_t, kJoker> rank{};
    std::array<std::uint8_t, kJoker> points{};
};
constexpr CodeFacts kCodeFacts = [] {
    CodeFacts f;
    for (int c = 0; c < kJoker; ++c) {
        const int n = c % kRankCount;
        f.suit[c] = static_cast<std::uint8_t>(c / kRankCount);
        f.rank[c] = static_cast<std::uint8_t>(n);
        f.points[c] = static_cast<std::uint8_t>(n == kRankAce ? 11 : n > kRankTen ? 10 : n + 2);
    }
    return f;
}();

// A card's points in a hand, the joker above every card.
int throwValue(int code) {
    if (static_cast<unsigned>(code) < kJoker) return kCodeFacts.points[static_cast<unsigned>(code)];
    if (code == kJoker) return 999;
    const int n = code % kRankCount;
    if (n == kRankAce) return 11;
    if (n > kRankTen) return 10;
    return n + 2;
}

// At least the points of every series the rack reading could find in the cards: the
// sum of the cards that some three of them (jokers standing in) make a run or a group
// with, and 11 for each joker. 0 when no three cards make one.
template <class Cards>
int seriesPointsAtMost(const Cards& cards) {
    std::array<unsigned, kSuitCount> suits{};  // bit r: a card of rank r in the suit
    int jokers = 0;
    for (int code : cards) {
        if (code == kJoker) {
            ++jokers;
        } else if (code >= 0 && code < kJoker) {
            const int suit = kCodeFacts.suit[static_cast<unsigned>(code)];
            const int rank = kCodeFacts.rank[static_cast<unsigned>(code)];
            suits[suit] |= 1u << rank;
        }
    }
    // The codes that could stand in a series, as per-suit rank masks.
    std::array<unsigned, kSuitCount> members{};
    for (int s = 0; s < kSuitCount; ++s) {
        const unsigned m = suits[s];
        if (jokers >= 2) {
            members[s] = m;
        } else if (jokers == 1) {
            const unsigned next = m & (m >> 1);
            const unsigned gap = m & (m >> 2);
            members[s] = next | (next << 1) | gap | (gap << 2);
        } else {
            const unsigned three = m & (m >> 1) & (m >> 2);
            members[s] = three | (three << 1) | (three << 2);
        }
    }
    // The ranks held in enough suits for a group (jokers standing in for up to two),
    // read off the suit masks at once.
    const unsigned a = suits[0], b = suits[1], c = suits[2], d = suits[3];
    const unsigned inOne = a | b | c | d;
    const unsigned inTwo = (a & b) | (a & c) | (a & d) | (b & c) | (b & d) | (c & d);
    const unsigned inThree = (a & b & c) | (a & b & d) | (a & c & d) | (b & c & d);
    const unsigned groupRanks = jokers >= 2 ? inOne : jokers == 1 ? inTwo : inThree;
    for (int s = 0; s < kSuitCount; ++s) members[s] |= suits[s] & groupRanks;
    int points = 0;
    bool any = false;
    for (int code : cards) {
        if (code < 0 || code >= kJoker) continue;
        const unsigned c = static_cast<unsigned>(code);
        if ((members[kCodeFacts.suit[c]] >> kCodeFacts.rank[c]) & 1) {
            any = true;
            points += throwValue(code);
        }
    }
    if (!any) return 0;
    return points + 11 * jokers;
}

bool standInOpens(Mover& mover) {
    const Table& table = mover.table;
    const int p = kHumanPlayer;
    const int held = table.countTheCards(p);
    const bool opened = table.playerData_didOpenned[p];
    const bool pairsMode = table.isClickedCiftButton;

    FixedList<std::int8_t, kHandSlots> hand;
    for (std::int8_t code : table.playerCards[p]) {
        if (code != kEmpty) hand.push_back(code);
    }
    // The arrangement and its reading only when the series could be laid: every series
    // the reading finds is a meld of three cards or more.
    const int mostPoints = seriesPointsAtMost(hand);
    const bool seriesPossible = !pairsMode && !(opened && table.playerData_isPair[p]) &&
                                (opened ? mostPoints > 0 : mostPoints >= table.minTotalOpen);
    const RackReading reading =
        seriesPossible
            ? readRack(table, arrangeRack(std::span<const std::int8_t>(hand.begin(), hand.end())))
            : RackReading{};

    const int seri = reading.seriCount;
    const bool seriesAllowed = !pairsMode && ((!opened && seri >= table.minTotalOpen) ||
                                              (opened && !table.playerData_isPair[p] && seri > 0));
    if (seriesAllowed) {
        size_t cards = 0;
        for (const RackCandidate& set : reading.series) cards += set.meld.cardNumbers.size();
        if (static_cast<int>(cards) >= held) return true;  // nothing would be left to discard
        Move move;
        move.type = MoveType::Open;
        move.seat = p;
        for (const RackCandidate& set : reading.series) {
            move.melds.push_back(set.meld);
            // The rack slots are in rack order; a run read downwards lies reversed.
            FixedList<std::int8_t, kMaxMeldCards> slots = set.slots;
            for (int code : set.meld.cardNumbers) {
                auto it = std::find_if(slots.begin(), slots.end(), [&](int slot) {
                    return slot >= 0 && slot < kHandSlots && table.playerCards[p][slot] == code;
                });
                move.slots.push_back(static_cast<std::int8_t>(it == slots.end() ? -1 : *it));
                if (it != slots.end()) *it = -1;
            }
        }
        return mover.play(move);
    }

    // How many pairs findPairs finds in the sorted hand, from the cards' masks: one per
    // code held twice, the highest code held once with a joker, the other jokers two by
    // two. The hand is sorted and its pairs listed only when they would go down.
    {
        std::uint64_t once = 0;
        std::uint64_t twice = 0;
        int jokers = 0;
        for (int code : hand) {
            if (code == kJoker) {
                ++jokers;
                continue;
            }
            const std::uint64_t b = std::uint64_t{1} << code;
            if (once & b) {
                twice |= b;
            } else {
                once |= b;
            }
        }
        int pairs = 0;
        for (std::uint64_t t = twice; t != 0; t &= t - 1) ++pairs;
        if (jokers > 0 && once != 0) {
            const int highest = std::bit_width(once) - 1;
            if (!((twice >> highest) & 1)) {
                ++pairs;
                --jokers;
            }
        }
        pairs += jokers / 2;
        const bool allowed = (!opened && pairs >= table.minTotalOpenPair) ||
                             (opened && table.playerData_isPair[p] && pairs > 0);
        if (!allowed || 2 * pairs >= held) return true;
    }

    // The pairs of the sorted hand (findPairs on it), into the move as they are found.
    std::sort(hand.begin(), hand.end());
    Move move;
    move.type = MoveType::Open;
    move.seat = p;
    move.pairs = true;
    int n = 0;
    for (std::size_t i = 0; i + 1 < hand.size(); ++i) {
        if (hand[i] == kEmpty || hand[i + 1] == kEmpty) continue;
        if (hand[i] == hand[i + 1] || hand[i] == kJoker || hand[i + 1] == kJoker) {
            TableMeld pair;
            pair.setType = kSetPair;
            pair.cardNumbers = {hand[i], hand[i + 1]};
            if (!move.melds.full()) move.melds.push_back(pair);
            ++n;
            hand[i + 1] = kEmpty;  // the second card cannot start or join another pair
        }
    }
    const bool pairsAllowed =
        (!opened && n >= table.minTotalOpenPair) || (opened && table.playerData_isPair[p] && n > 0);
    if (!pairsAllowed || 2 * n >= held) return true;
    return mover.play(move);
}

// The codes that fit some table meld (Table::singleBotTileIsCheck for a player who
// keeps a card to discard, the joker aside): bit c for code c.
// Kept from one call to the next, as the bots keep theirs: the melds change a few at
// a time and a meld's fits depend on its cards alone.
std::uint64_t codesFittingTheTable(const Table& table) {
    thread_local FixedList<TableMeld, kMaxTableMelds> seen;
    thread_local std::array<std::uint64_t, kMaxTableMelds> fits{};
    std::uint64_t mask = 0;
    const auto& all = table.middleCardSetList;
    for (std::size_t m = 0; m < all.size(); ++m) {
        const TableMeld& meld = all[m];
        if (m >= seen.size() || seen[m].setType != meld.setType ||
            !(seen[m].cardNumbers == meld.cardNumbers)) {
            while (seen.size() <= m) seen.push_back(TableMeld{});
            seen[m] = meld;
            fits[m] = melds::fittingCodes(meld);
        }
        mask |= fits[m];
    }
    return mask;
}

bool fitsMask(std::uint64_t mask, int code) {
    return code >= 0 && code < kJoker && ((mask >> code) & 1) != 0;
}

bool standInAdds(Mover& mover) {
    const Table& table = mover.table;
    const int p = kHumanPlayer;
    if (!table.playerData_didOpenned[p]) return true;
    std::uint64_t fitting = codesFittingTheTable(table);
    int held = table.countTheCards(p);
    for (int slot = 0; slot < kHandSlots; ++slot) {
        const int code = table.playerCards[p][slot];
        if (code == kEmpty || code == kJoker) continue;
        if (held < 2) return true;
        // A card that fits nowhere would be refused and change nothing: not asked.
        if (!fitsMask(fitting, code)) continue;
        Move move;
        move.type = MoveType::AddCard;
        move.seat = p;
        move.card = static_cast<std::int8_t>(code);
        move.slot = static_cast<std::int8_t>(slot);
        std::string* refusal = std::exchange(mover.refusal, nullptr);
        const bool played = mover.play(move);
        mover.refusal = refusal;
        if (!played && !mover.broken.empty()) return false;
        if (played) {
            fitting = codesFittingTheTable(table);
            held = table.countTheCards(p);  // a joker may have come back
        }
    }
    return true;
}

bool layDown(Mover& mover) {
    return standInOpens(mover) && standInAdds(mover);
}

bool standInTurn(Mover& mover) {
    const int p = kHumanPlayer;
    if (mover.table.phase == Phase::MayDraw) {
        Move draw;
        draw.type = MoveType::DrawFromDeck;
        draw.seat = p;
        if (!mover.play(draw)) return false;
        if (mover.table.handEnd.ended) return true;  // the deck was empty
    }
    if (!layDown(mover)) return false;
    const int code = standInChooseDiscard(mover.table);
    if (code == kEmpty) return false;
    Move discard;
    discard.type = MoveType::Discard;
    discard.seat = p;
    discard.card = static_cast<std::int8_t>(code);
    return mover.play(discard);
}

// The discard choice of today's bots (findThrowTile): the first highest-valued card
// once opened, the first lowest before.
template <class Cards>
int throwTile(const Cards& candidates, bool opened) {
    if (candidates.empty()) return kEmpty;
    const auto value = throwValue;
    int choice = candidates[0];
    for (int candidate : candidates) {
        if (opened ? value(candidate) > value(choice) : value(candidate) < value(choice)) {
            choice = candidate;
        }
    }
    return choice;
}

}  // namespace

void countEvents(const Events& events, Stats& stats) {
    for (const Event& e : events) {
        switch (e.type) {
            case EventType::Opened:
                ++(e.pairs ? stats.openingsPairs : stats.openingsSeries);
                if (e.seat >= 0 && e.seat < kPlayerCount) ++stats.openingsBySeat[e.seat];
                break;
            case EventType::Penalty:
                ++stats.penalties51;
                if (e.seat >= 0 && e.seat < kPlayerCount) ++stats.penaltiesBySeat[e.seat];
                break;
            case EventType::TookDiscard:
                ++stats.discardsTaken;
                break;
            default:
                break;
        }
    }
}

bool standInLayDown(Table& table, Stats& stats, std::string* refusal) {
    Mover mover(table, stats, refusal);
    return layDown(mover);
}

int standInChooseDiscard(const Table& table) {
    const int p = kHumanPlayer;
    FixedList<std::int8_t, kHandSlots> loose;
    FixedList<std::int8_t, kHandSlots> all;
    // Table::singleBotTileIsCheck for every card at once: with one card left nothing
    // fits, else the joker always does.
    const bool keepsOne = table.countTheCards(p) >= 2;
    const std::uint64_t fitting = keepsOne ? codesFittingTheTable(table) : 0;
    for (std::int8_t code : table.playerCards[p]) {
        if (code == kEmpty) continue;
        all.push_back(code);
        const bool fits = keepsOne && (code == kJoker || fitsMask(fitting, code));
        if (!fits) loose.push_back(code);
    }
    if (all.empty()) return kEmpty;
    return throwTile(loose.empty() ? all : loose, table.playerData_didOpenned[p]);
}

bool humanStandInTurn(Table& table, Stats& stats, std::string* refusal) {
    Mover mover(table, stats, refusal);
    return standInTurn(mover);
}

bool planStandInTurn(const Table& table, TurnMoves& moves, std::string* refusal) {
    Table copy = table;
    Stats unused;
    Mover mover(copy, unused, refusal);
    mover.quiet = true;
    mover.made = &moves;
    moves.clear();
    return standInTurn(mover);
}

Driver::Driver(Options options) : options_(std::move(options)) {
    for (int p = 0; p < kPlayerCount; ++p) {
        BotOptions bot{options_.takeDiscard};
        if (options_.botsEverywhere) bot.level = options_.levels[p];
        bots_[p] = BotPlayer(bot);
    }
}

bool Driver::fail(const std::string& what) {
    failure_ = "violation: " + what + " (seed " + std::to_string(matchSeed_) + ", hand " +
               std::to_string(table_.numOfPlayedGame) + ", turn " + std::to_string(turn_) +
               "; replay with --seed " + std::to_string(matchSeed_) + " --matches 1 --length " +
               std::to_string(options_.length) + " --minimum " + std::to_string(options_.minimum) +
               (options_.doubling ? " --doubling" : "") +
               (options_.takeDiscard ? " --take-discard" : "") + ")";
    return false;
}

bool Driver::run() {
    for (int m = 0; m < options_.matches; ++m) {
        if (!runMatch(m)) return false;
    }
    return true;
}

bool Driver::runMatch(int matchIndex) {
    matchSeed_ = options_.seed + static_cast<uint64_t>(matchIndex);
    Random::Seed(matchSeed_);
    if (options_.botsEverywhere) {
        // Each seat's player has a seed of its own for the match.
        for (int p = 0; p < kPlayerCount; ++p) {
            BotOptions bot = bots_[p].options();
            bot.seed = SplitMix64(matchSeed_ * kPlayerCount + static_cast<uint64_t>(p));
            bots_[p] = BotPlayer(bot);
        }
    }
    table_ = Table{};
    table_.finishNum = options_.length;
    table_.tempMinTotalOpen = options_.minimum;
    table_.tempIsKatlamali = options_.doubling;
    turn_ = 0;
    Events events;
    table_.StartNewGame(&events);
    traceEvents(table_, events);
    for (;;) {
        if (onPosition) onPosition();
        if (!playHand()) return false;
        if (onPosition) onPosition();
        if (table_.numOfPlayedGame >= table_.finishNum) break;
        events.clear();
        table_.StartNewHand(&events);
        traceEvents(table_, events);
    }
    ++stats_.matches;
    if (scoring::humanWinsMatch(table_.playersTotalPoints)) ++stats_.humanMatchWins;
    return true;
}

bool Driver::checked() {
    if (!options_.checkInvariants) return true;
    const std::string why = table_.check();
    return why.empty() || fail(why);
}

// The seat's bot names moves from its view until its turn has ended: the turn passed
// on or the hand over.
bool Driver::botTurn(int seat) {
    BotPlayer& bot = bots_[seat];
    Mover mover(table_, stats_, nullptr, options_.checkInvariants);
    std::string refusal;
    mover.refusal = &refusal;
    for (std::size_t moves = 0; moves <= kMaxPlanMoves + 1; ++moves) {
        SeatView::fill(view_, table_, seat);
        const Move move = bot.next(view_);
        if (!mover.play(move)) {
            if (!mover.broken.empty()) return fail(mover.broken);
            return fail("the table refused player " + std::to_string(seat) + ": " + refusal);
        }
        if (table_.phase == Phase::HandOver || table_.in_game_player_turn != seat) return true;
    }
    return fail("player " + std::to_string(seat) + " did not discard");
}

bool Driver::playHand() {
    turn_ = 0;
    if (!checked()) return false;
    while (!table_.handEnd.ended) {
        if (++turn_ > kMaxTurnsPerHand) return fail("the hand does not end");
        const int p = table_.in_game_player_turn;
        if (p == kHumanPlayer && !options_.botsEverywhere) {
            std::string refusal;
            Mover mover(table_, stats_, &refusal, options_.checkInvariants);
            if (!standInTurn(mover)) {
                if (!mover.broken.empty()) return fail(mover.broken);
                return fail(refusal.empty() ? "seat 0 could not discard"
                                            : "the table refused seat 0: " + refusal);
            }
        } else {
            if (beforeBotTurn) beforeBotTurn(p);
            if (!botTurn(p)) return false;
        }
        ++stats_.turns;
    }
    const HandEndRecord end = table_.handEnd;
    ++stats_.hands;
    const int h = table_.numOfPlayedGame;
    if (h >= 0 && h <= kMaxHandNumber) {
        for (int p = 0; p < kPlayerCount; ++p) {
            stats_.handPointsBySeat[p] +=
                table_.playerPointDatas_positive[h][p] + table_.playerPointDatas_negative[h][p];
        }
    }
    if (end.finisher >= 0) {
        ++stats_.handsFinished;
        ++stats_.finishes[end.finisher];
    } else {
        ++stats_.handsDeckEmpty;
    }
    return true;
}

}  // namespace lumora::selfplay
