/*
 * Splits a hand into runs, colour groups, two-card runs and loose cards, then spends the jokers on
 * them. The counts are the pool: each extraction takes copies out and files them in a list, and
 * the second stage puts the two-card runs back before dividing the pool anew. Used entries of the
 * two-card and loose lists are emptied in place, and later steps skip them. The joker steps work
 * on the finished lists and lower jokerCount for each joker spent. The melds of more than two
 * cards can then be gathered into a Series, which counts and scores them.
 */
#include "rules/bots/Analysis.h"

#include <algorithm>
#include <bit>

#include "rules/Melds.h"

namespace lumora::bots {

namespace {

bool isAce(int v) {
    return rankOf(v) == kRankAce;
}

// Empties the entry instead of erasing it, so the indexes of the other entries stay good; isLive
// tests the first slot and skips it from then on.
void retire(Cards& twoCardRun) {
    twoCardRun[0] = kEmpty;
    twoCardRun[1] = kEmpty;
}

}  // namespace

void Analysis::extractRuns() {
    // Stretches of consecutive ranks held, lowest first, suit by suit: two cards make a
    // two-card run, three or more a run; one copy of each card of the stretch is used.
    for (int s = 0; s < kSuitCount; ++s) {
        // Lone cards (no neighbour held) start no stretch of two or more: dropped first.
        const unsigned once = counts.once[s];
        unsigned held = once & ((once >> 1) | (once << 1));
        while (held != 0) {
            // With ranks 3, 4, 5 and 8 held, 8 is already gone: low is 3, length is 3 and stretch
            // is 0b111000.
            const int low = std::countr_zero(held);
            const int length = std::countr_one(held >> low);
            const unsigned stretch = ((1u << length) - 1u) << low;
            held &= ~stretch;
            if (length < 2) continue;
            Cards run;
            for (int r = low; r < low + length; ++r)
                run.push_back(static_cast<std::int8_t>(s * kRankCount + r));
            // Second copies within the stretch move down from twice to once, so a card held twice
            // stays in the pool as a single card for the next call.
            const unsigned second = counts.twice[s] & stretch;
            counts.once[s] = static_cast<std::uint16_t>((counts.once[s] & ~stretch) | second);
            counts.twice[s] = static_cast<std::uint16_t>(counts.twice[s] & ~second);
            if (length >= 3) {
                valid_pairs.push_back(run);
            } else {
                straight_pairs.push_back(run);
            }
        }
    }
}

void Analysis::extractColorGroups(int threshold) {
    // The ranks held in more than threshold suits, lowest first.
    const unsigned a = counts.once[0], b = counts.once[1], c = counts.once[2], d = counts.once[3];
    // Each mask marks the ranks held in at least that many suits, worked out for all ranks at
    // once.
    const unsigned two = (a & b) | (a & c) | (a & d) | (b & c) | (b & d) | (c & d);
    const unsigned three = (a & b & c) | (a & b & d) | (a & c & d) | (b & c & d);
    unsigned ranks = threshold >= 3   ? (a & b & c & d)
                     : threshold == 2 ? three
                     : threshold == 1 ? two
                                      : (a | b | c | d);
    while (ranks != 0) {
        const int r = std::countr_zero(ranks);
        ranks &= ranks - 1;
        Cards group;
        for (int s = 0; s < kSuitCount; ++s) {
            if (counts.once[s] & (1u << r)) {
                const int code = s * kRankCount + r;
                group.push_back(static_cast<std::int8_t>(code));
                // A card held twice gives up its second copy first and still shows in once. The
                // ranks were fixed before the loop, so one call builds at most one group per rank.
                counts.take(code);
            }
        }
        color_pairs.push_back(group);
    }
}

// Runs go first, so a card that fits both a run and a group goes to the run. Two-card runs also
// leave the pool before the groups are read.
void Analysis::firstStage() {
    extractRuns();
    extractRuns();  // the second copies of the cards can form a second run
    extractColorGroups(2);
}

// Compares list neighbours only, relying on extractRuns adding entries suit by suit, lowest first.
// Runs 3, 4 and 6, 7 with one joker become 3, 4, joker, 6, 7.
void Analysis::fillJokerGaps() {
    if (jokerCount <= 0) return;
    for (std::size_t v = 0; v + 1 < straight_pairs.size(); ++v) {
        Cards& low = straight_pairs[v];
        Cards& high = straight_pairs[v + 1];
        if (!isLive(low) || jokerCount <= 0) continue;
        // A retired high holds -1 and cannot match, so only low needs the isLive test.
        if (low[1] + 2 == high[0] && suitOf(low[1]) == suitOf(high[0])) {
            valid_pairs.push_back(cardsOf({low[0], low[1], kJoker, high[0], high[1]}));
            retire(low);
            retire(high);
            --jokerCount;
        }
    }
}

void Analysis::secondStage() {
    for (Cards& entry : straight_pairs) {
        if (!isLive(entry)) continue;
        counts.add(entry[0]);
        counts.add(entry[1]);
        retire(entry);
    }
    // Groups of three or more now go before runs, the reverse of firstStage, so a card given back
    // from a two-card run can complete a group. Groups of two come last, from what the runs leave.
    extractColorGroups(2);
    extractRuns();
    extractRuns();
    extractColorGroups(1);
    // What is left is loose, in code order.
    for (int s = 0; s < kSuitCount; ++s) {
        for (unsigned held = counts.once[s]; held != 0; held &= held - 1) {
            const int r = std::countr_zero(held);
            const auto code = static_cast<std::int8_t>(s * kRankCount + r);
            other_tiles.push_back(code);
            if (counts.twice[s] & (1u << r)) other_tiles.push_back(code);
        }
        // Every card is filed by now, so the pool ends empty.
        counts.once[s] = 0;
        counts.twice[s] = 0;
    }
    mergeTwoCardRuns();
}

// A group takes the card of its rank out of a two-card run, and the run's other card becomes
// loose. Group 5, 18 and run 31, 32 give group 5, 18, 31 and loose card 32.
void Analysis::mergeTwoCardRuns() {
    for (Cards& group : color_pairs) {
        const int rank = rankOf(group[0]);
        for (Cards& entry : straight_pairs) {
            if (!isLive(entry)) continue;
            int mine = -1;
            if (rankOf(entry[0]) == rank) mine = 0;
            if (rankOf(entry[1]) == rank) mine = 1;
            if (mine < 0) continue;
            // The suits in a group are distinct, so a run whose matching card is a second copy of
            // one in the group is left whole.
            bool alreadyHeld = false;
            for (int code : group) alreadyHeld = alreadyHeld || code == entry[mine];
            if (alreadyHeld) continue;
            group.push_back(entry[mine]);
            other_tiles.push_back(entry[1 - mine]);
            retire(entry);
        }
    }
}

// The first place that fits wins: a gap between two-card runs, then a two-card run, then a longer
// run, else the loose cards. Colour groups are not tried, and the counts are not touched.
void Analysis::sortDrawnCard(int card) {
    if (card == kJoker) {
        ++jokerCount;
        return;
    }
    // Closes a one-rank gap between neighbouring two-card runs.
    for (std::size_t i = 0; i + 1 < straight_pairs.size(); ++i) {
        Cards& low = straight_pairs[i];
        Cards& high = straight_pairs[i + 1];
        if (!isLive(low)) continue;
        // Codes run on from one suit to the next, so the suit test is needed: with 10, 11 and 13,
        // 14 listed, card 12 passes both number tests, but 13 belongs to the next suit.
        if (low[1] + 2 == high[0] && card == low[1] + 1 && suitOf(low[1]) == suitOf(high[0])) {
            valid_pairs.push_back(cardsOf({low[0], low[1], card, high[0], high[1]}));
            retire(low);
            retire(high);
            return;
        }
    }
    // Extends a two-card run at either end.
    for (Cards& entry : straight_pairs) {
        if (!isLive(entry)) continue;
        const int a = entry[0];
        const int b = entry[1];
        if (card == b + 1 && suitOf(card) == suitOf(b)) {
            valid_pairs.push_back(cardsOf({a, b, card}));
            retire(entry);
            return;
        }
        if (a == card + 1 && suitOf(card) == suitOf(b)) {
            valid_pairs.push_back(cardsOf({card, a, b}));
            retire(entry);
            return;
        }
    }
    // Extends a run.
    for (Cards& run : valid_pairs) {
        if (card == run.back() + 1 && suitOf(card) == suitOf(run[1])) {
            run.push_back(static_cast<std::int8_t>(card));
            return;
        }
        // A joker in front has code 52, so card 51 would pass the number test; the suit test turns
        // it down.
        if (run.front() == card + 1 && suitOf(run.front()) == suitOf(card)) {
            run.insert(run.begin(), static_cast<std::int8_t>(card));
            return;
        }
    }
    other_tiles.push_back(static_cast<std::int8_t>(card));
}

// Phase 1 completes unfinished pieces into melds, phase 2 only lengthens melds that exist. Both
// lower jokerCount themselves, so the loops count on a copy, and the second starts from what the
// first left.
int Analysis::placeJokers() {
    int placed = 0;
    for (int held = jokerCount; held > 0; --held) {
        if (!placeJokerPhase1()) break;  // the next joker would find nothing either
        ++placed;
    }
    for (int left = jokerCount; left > 0; --left) {
        if (!placeJokerPhase2()) break;
        ++placed;
    }
    return placed;
}

// Scans all candidates, remembers the best one by key, and changes the lists only in the switch at
// the end. A later candidate must have a higher key, so on a tie the one found first stays.
bool Analysis::placeJokerPhase1() {
    enum State { None, LooseGap, RunThenLoose, LooseThenRun, TwoCardRun, TwoGroup };
    State state = None;
    int bestKey = -1;
    std::size_t first = 0;   // loose card, two-card run or group index, by state
    std::size_t second = 0;  // loose card index for the mixed states

    if (other_tiles.size() >= 2) {
        for (std::size_t i = 0; i + 1 < other_tiles.size(); ++i) {
            const int x = other_tiles[i];
            const int y = other_tiles[i + 1];
            // The key is the rank the joker stands for: loose 5 and 7 give key 6. Testing the rank
            // of x with >= is the same as asking whether that key is above bestKey.
            if (x != kEmpty && y == x + 2 && suitOf(x) == suitOf(y) && rankOf(x) >= bestKey) {
                state = LooseGap;
                bestKey = rankOf(x) + 1;
                first = i;
            }
        }
    }
    if (!straight_pairs.empty()) {
        for (std::size_t i = 0; i < straight_pairs.size(); ++i) {
            const Cards& run = straight_pairs[i];
            if (!isLive(run)) continue;
            for (std::size_t j = 0; j < other_tiles.size(); ++j) {
                const int z = other_tiles[j];
                if (z == kEmpty) continue;
                State fits = None;
                if (z == run[1] + 2 && suitOf(run[1]) == suitOf(z)) {
                    fits = RunThenLoose;
                } else if (run[0] == z + 2 && suitOf(run[1]) == suitOf(z)) {
                    fits = LooseThenRun;
                }
                // Both directions use one above the run's top rank: run 5, 6 has key 7 with a
                // loose 8 and with a loose 3 alike.
                if (fits != None && rankOf(run[1]) >= bestKey) {
                    state = fits;
                    bestKey = rankOf(run[1]) + 1;
                    first = i;
                    second = j;
                }
            }
        }
        for (std::size_t i = 0; i < straight_pairs.size(); ++i) {
            const Cards& run = straight_pairs[i];
            if (!isLive(run)) continue;
            // Nothing goes above an ace, so there the joker stands below the run: 11, 12 has key
            // 10, while 5, 6 has key 7.
            const int key = isAce(run[1]) ? (run[1] - 2) % kRankCount : (run[1] + 1) % kRankCount;
            if (key > bestKey) {
                state = TwoCardRun;
                bestKey = key;
                first = i;
            }
        }
    }
    for (std::size_t i = 0; i < color_pairs.size(); ++i) {
        if (color_pairs[i].size() != 2) continue;
        // Groups compete with the card value from gtv, not the rank number: two cards of rank 3
        // have key 5.
        const int key = gtv(color_pairs[i][0]);
        if (key > bestKey) {
            state = TwoGroup;
            bestKey = key;
            first = i;
        }
    }

    switch (state) {
        case None:
            return false;
        case LooseGap: {
            const int x = other_tiles[first];
            valid_pairs.push_back(cardsOf({x, kJoker, x + 2}));
            other_tiles[first] = kEmpty;
            other_tiles[first + 1] = kEmpty;
            break;
        }
        case RunThenLoose: {
            Cards& run = straight_pairs[first];
            // The cards must be copied into the new meld before the run and the loose slot are
            // emptied.
            valid_pairs.push_back(cardsOf({run[0], run[1], kJoker, other_tiles[second]}));
            retire(run);
            other_tiles[second] = kEmpty;
            break;
        }
        case LooseThenRun: {
            Cards& run = straight_pairs[first];
            valid_pairs.push_back(cardsOf({other_tiles[second], kJoker, run[0], run[1]}));
            retire(run);
            other_tiles[second] = kEmpty;
            break;
        }
        case TwoCardRun: {
            Cards& run = straight_pairs[first];
            if (isAce(run[1])) {
                valid_pairs.push_back(cardsOf({kJoker, run[0], run[1]}));
            } else {
                valid_pairs.push_back(cardsOf({run[0], run[1], kJoker}));
            }
            retire(run);
            break;
        }
        case TwoGroup:
            // Grown to three, the group is passed over by phase 1 and becomes a candidate for
            // phase 2.
            color_pairs[first].push_back(kJoker);
            break;
    }
    --jokerCount;
    return true;
}

// Same scheme as phase 1: one scan, one change, ties to the first found. The two loose-card states
// use rank numbers as keys, the other states use gtv values.
bool Analysis::placeJokerPhase2() {
    enum State { None, LooseAbove, LooseBelow, OnTop, Below, ThreeGroup };
    State state = None;
    int bestKey = -1;
    std::size_t first = 0;
    std::size_t second = 0;

    for (std::size_t i = 0; i < valid_pairs.size(); ++i) {
        const Cards& run = valid_pairs[i];
        const int last = run.back();
        const int front = run.front();
        for (std::size_t j = 0; j < other_tiles.size(); ++j) {
            const int z = other_tiles[j];
            if (z == kEmpty) continue;
            // A run ending in a joker finds no loose card above, since 52 + 2 is no card. One
            // starting with a joker fails the suit test in both directions, as the joker has suit
            // 4.
            if (z == last + 2 && suitOf(front) == suitOf(z)) {
                const int key = (last + 1) % kRankCount;
                if (key > bestKey) {
                    state = LooseAbove;
                    bestKey = key;
                    first = i;
                    second = j;
                }
            } else if (front == z + 2 && suitOf(front) == suitOf(z)) {
                const int key = (last - 1) % kRankCount;  // from the last entry, as the bots do
                if (key > bestKey) {
                    state = LooseBelow;
                    bestKey = key;
                    first = i;
                    second = j;
                }
            }
        }
    }
    // All runs are offered a joker on top before any is offered one below, so on equal
    // keys a top extension found later in the list still wins over a bottom one.
    for (std::size_t i = 0; i < valid_pairs.size(); ++i) {
        const Cards& run = valid_pairs[i];
        const int last = run.back();
        const int beforeLast = run.size() >= 2 ? run[run.size() - 2] : kEmpty;
        // There is no room on top once the run ends in an ace, or in a joker that stands for the
        // ace.
        if (!isAce(last) && !(last == kJoker && rankOf(beforeLast) == kRankAce - 1)) {
            // In 3, 4, joker the joker stands for 5, so the next one would be 6 and the key is
            // gtv(6), which is 8.
            const int key = gtv(last == kJoker ? beforeLast + 2 : last + 1);
            if (key > bestKey) {
                state = OnTop;
                bestKey = key;
                first = i;
            }
        }
    }
    for (std::size_t i = 0; i < valid_pairs.size(); ++i) {
        const Cards& run = valid_pairs[i];
        const int last = run.back();
        // A run that starts at the two has no room below; a joker there would stand
        // for a card that does not exist.
        if (isAce(last) && !(run[0] == kJoker && rankOf(run[1]) == 1) &&
            rankOf(run[0]) != kRankTwo) {
            // In joker, 10, 11, 12 the joker stands for 9, so the next one below would be 8, with
            // key 10.
            const int key = gtv(run[0] == kJoker ? run[1] - 2 : run[0] - 1);
            if (key > bestKey) {
                state = Below;
                bestKey = key;
                first = i;
            }
        }
    }
    for (std::size_t i = 0; i < color_pairs.size(); ++i) {
        if (color_pairs[i].size() != 3) continue;
        // Slot 1 is a real card: groups start with at least two of them, and jokers are appended
        // behind.
        const int key = gtv(color_pairs[i][1]);
        if (key > bestKey) {
            state = ThreeGroup;
            bestKey = key;
            first = i;
        }
    }

    switch (state) {
        case None:
            return false;
        case LooseAbove: {
            Cards& run = valid_pairs[first];
            run.push_back(kJoker);
            run.push_back(other_tiles[second]);
            other_tiles[second] = kEmpty;
            break;
        }
        case LooseBelow: {
            Cards& run = valid_pairs[first];
            const std::int8_t z = other_tiles[second];
            // The joker goes in first and the loose card before it: loose 5 and run 7, 8, 9 become
            // 5, joker, 7, 8, 9.
            run.insert(run.begin(), kJoker);
            run.insert(run.begin(), z);
            other_tiles[second] = kEmpty;
            break;
        }
        case OnTop:
            valid_pairs[first].push_back(kJoker);
            break;
        case Below:
            valid_pairs[first].insert(valid_pairs[first].begin(), kJoker);
            break;
        case ThreeGroup:
            color_pairs[first].push_back(kJoker);
            break;
    }
    --jokerCount;
    return true;
}

int Series::cardCount() const {
    int n = 0;
    for (const Cards& meld : melds) n += static_cast<int>(meld.size());
    return n;
}

// Reads melds and types by the same index, so the two lists must grow together, as they do in
// seriesOf.
int Series::points() const {
    int points = 0;
    for (std::size_t k = 0; k < melds.size(); ++k) {
        // As the table meld these cards would make (which holds kMaxMeldCards at most).
        const std::size_t n = std::min(melds[k].size(), static_cast<std::size_t>(kMaxMeldCards));
        points += melds::sumSeriPoint(std::span<const std::int8_t>(melds[k].begin(), n), types[k]);
    }
    return points;
}

Series seriesOf(const Analysis& a) {
    Series s;
    for (const Cards& group : a.color_pairs) {
        // Groups of two that got no joker are no meld and stay out.
        if (group.size() > 2) {
            s.melds.push_back(group);
            s.types.push_back(kSetGroup);
        }
    }
    for (const Cards& run : a.valid_pairs) {
        if (run.size() > 2) {
            s.melds.push_back(run);
            s.types.push_back(kSetRun);
        }
    }
    return s;
}

}  // namespace lumora::bots
