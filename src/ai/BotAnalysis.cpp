/*
 * Splits a hand of card codes into runs, same-rank groups, two-card runs and loose cards, then
 * spends the jokers on them. Counting fills a table of copies per code, and extraction takes cards
 * out of that table as it files them. Joker placement and the filing of a drawn card work on the
 * lists alone, so both expect the decomposition to have run first. Used entries are overwritten
 * with kEmpty instead of erased, which keeps indexes valid during the scans.
 */
#include "ai/BotAnalysis.h"

#include "ai/GameAI.h"
#include "log/Log.h"

namespace lumora {

namespace {

int suitOf(int v) {
    return GameAI::getSuit(v);
}
int rankOf(int v) {
    return GameAI::getNumber(v);
}
// False for a joker and for kEmpty, because GameAI::getNumber gives -1 for both.
bool isAce(int v) {
    return rankOf(v) == kRankAce;
}

// Marks an entry as used without erasing it, since callers iterate over the list and erasing would
// shift the entries behind it. The entry must have two slots.
void retire(CardList& twoCardRun) {
    twoCardRun[0] = kEmpty;
    twoCardRun[1] = kEmpty;
}

}  // namespace

// countHand adds to whatever the table already holds, so an object reused for a second hand needs
// this first, or both hands are counted together.
void BotAnalysis::clear() {
    valid_pairs.clear();
    color_pairs.clear();
    straight_pairs.clear();
    other_tiles.clear();
    counts.fill(0);
    jokerCount = 0;
}

void BotAnalysis::countHand(const CardList& hand) {
    for (int code : hand) {
        if (code < 0) continue;
        if (code == kJoker) {
            ++jokerCount;
        } else if (code < kJoker) {
            // Codes above kJoker are dropped, because the table has kJoker entries and ends just
            // below it.
            ++counts[code];
        }
    }
}

// Takes one copy of each card in a stretch of neighbouring ranks, so duplicates are left for the
// next pass. With codes 3, 4, 4, 5, 5, 6, the first pass yields {3, 4, 5, 6} and the second the
// two-card run {4, 5}. A lone card stays in the table.
void BotAnalysis::extractRuns() {
    for (int s = 0; s < kSuitCount; ++s) {
        const int base = s * kRankCount;
        int start = 0;  // rank where the current stretch began
        // The extra step at r == kRankCount closes a stretch that reaches the top rank. The range
        // test in the condition comes first so that this step reads no count outside the suit.
        for (int r = 0; r <= kRankCount; ++r) {
            const bool inStretch = r < kRankCount && counts[base + r] > 0;
            if (inStretch) continue;
            const int length = r - start;
            if (length >= 2) {
                CardList run;
                run.reserve(length);
                for (int k = start; k < r; ++k) {
                    --counts[base + k];
                    run.push_back(base + k);
                }
                if (length >= 3) {
                    valid_pairs.push_back(std::move(run));
                } else {
                    straight_pairs.push_back(std::move(run));
                }
            }
            start = r + 1;
        }
    }
}

// Takes one copy per suit, so a group holds no duplicate and a rank gives at most one group per
// pass. With a threshold of 2, a rank present in two suits stays in the table; a threshold of 1
// takes it as well.
void BotAnalysis::extractColorGroups(int threshold) {
    for (int r = 0; r < kRankCount; ++r) {
        int found[kSuitCount];
        int n = 0;
        for (int s = 0; s < kSuitCount; ++s) {
            if (counts[s * kRankCount + r] > 0) found[n++] = s * kRankCount + r;
        }
        if (n <= threshold) continue;
        CardList group(found, found + n);
        for (int code : group) --counts[code];
        color_pairs.push_back(std::move(group));
    }
}

// Runs come before groups, so a card that fits both goes to the run. Two-card runs also leave the
// table here, and the groups cannot use them until secondStage returns them.
void BotAnalysis::firstStage(const CardList& hand) {
    countHand(hand);
    extractRuns();
    extractRuns();  // the second copies of the cards can form a second run
    extractColorGroups(2);
}

// Compares only neighbours in the list: {3, 4} followed by {6, 7} becomes {3, 4, joker, 6, 7},
// since 4 + 2 == 6.
void BotAnalysis::fillJokerGaps() {
    if (jokerCount <= 0) return;
    for (size_t v = 0; v + 1 < straight_pairs.size(); ++v) {
        CardList& low = straight_pairs[v];
        CardList& high = straight_pairs[v + 1];
        // Testing low is enough: a retired high starts with kEmpty, which low[1] + 2 cannot equal.
        if (!isLive(low) || jokerCount <= 0) continue;
        // Codes run on from one suit into the next, so the distance alone would accept a gap
        // across that boundary.
        if (low[1] + 2 == high[0] && suitOf(low[1]) == suitOf(high[0])) {
            valid_pairs.push_back({low[0], low[1], kJoker, high[0], high[1]});
            retire(low);
            retire(high);
            --jokerCount;
        }
    }
}

// Each step gets what the earlier ones left in the table: groups of three or more, then runs in
// two passes, then groups of two. The last loop drains the table into other_tiles in ascending
// code order, which lets placeJokerPhase1 find gaps by comparing neighbours.
void BotAnalysis::secondStage() {
    for (CardList& entry : straight_pairs) {
        if (!isLive(entry)) continue;
        ++counts[entry[0]];
        ++counts[entry[1]];
        retire(entry);
    }
    extractColorGroups(2);
    extractRuns();
    extractRuns();
    extractColorGroups(1);
    for (int code = 0; code < kJoker; ++code) {
        for (; counts[code] > 0; --counts[code]) other_tiles.push_back(code);
    }
    mergeTwoCardRuns();
}

// Breaks up a two-card run when one of its cards can join a group. If the group holds rank 4 in
// two other suits, the run {4, 5} gives its 4 to the group and its 5 to the loose cards.
void BotAnalysis::mergeTwoCardRuns() {
    for (CardList& group : color_pairs) {
        const int rank = rankOf(group[0]);
        for (CardList& entry : straight_pairs) {
            if (!isLive(entry)) continue;
            int mine = -1;
            // The two cards differ in rank, so at most one of these tests matches.
            if (rankOf(entry[0]) == rank) mine = 0;
            if (rankOf(entry[1]) == rank) mine = 1;
            if (mine < 0) continue;
            // A second copy of a card in the group would break the rule of distinct suits, so such
            // a run is left whole.
            bool alreadyHeld = false;
            for (int code : group) alreadyHeld = alreadyHeld || code == entry[mine];
            if (alreadyHeld) continue;
            group.push_back(entry[mine]);
            other_tiles.push_back(entry[1 - mine]);
            retire(entry);
        }
    }
}

// The first place that fits wins. Groups and loose cards are not tried, so a card that would match
// only those ends up in other_tiles.
void BotAnalysis::sortDrawnCard(int card) {
    if (card == kJoker) {
        ++jokerCount;
        return;
    }
    // Closes a one-rank gap between neighbouring two-card runs.
    for (size_t i = 0; i + 1 < straight_pairs.size(); ++i) {
        CardList& low = straight_pairs[i];
        CardList& high = straight_pairs[i + 1];
        if (!isLive(low)) continue;
        if (low[1] + 2 == high[0] && card == low[1] + 1 && suitOf(low[1]) == suitOf(high[0])) {
            valid_pairs.push_back({low[0], low[1], card, high[0], high[1]});
            retire(low);
            retire(high);
            return;
        }
    }
    // Extends a two-card run at either end.
    for (CardList& entry : straight_pairs) {
        if (!isLive(entry)) continue;
        const int a = entry[0];
        const int b = entry[1];
        if (card == b + 1 && suitOf(card) == suitOf(b)) {
            valid_pairs.push_back({a, b, card});
            retire(entry);
            return;
        }
        if (a == card + 1 && suitOf(card) == suitOf(b)) {
            valid_pairs.push_back({card, a, b});
            retire(entry);
            return;
        }
    }
    // Extends a run.
    for (CardList& run : valid_pairs) {
        // A run ending in a joker is not extended here, because no card is coded one above kJoker.
        if (card == run.back() + 1 && suitOf(card) == suitOf(run[1])) {
            run.push_back(card);
            return;
        }
        if (run.front() == card + 1 && suitOf(run.front()) == suitOf(card)) {
            run.insert(run.begin(), card);
            return;
        }
    }
    other_tiles.push_back(card);
}

// Each phase call places one joker and lowers jokerCount itself, which is why the loops count on
// copies. Phase 1 is exhausted first, so phase 2 can extend the melds it completed. Jokers that
// find no place stay in jokerCount.
int BotAnalysis::placeJokers() {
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

// Finds the best set that one joker turns into a meld, then applies it. bestKey carries over
// between the scans and must be beaten strictly, so on equal keys the earlier candidate stays. The
// caller must ensure that a joker is left, as success lowers jokerCount without a test.
bool BotAnalysis::placeJokerPhase1() {
    enum State { None, LooseGap, RunThenLoose, LooseThenRun, TwoCardRun, TwoGroup };
    State state = None;
    int bestKey = -1;
    size_t first = 0;   // loose card, two-card run or group index, by state
    size_t second = 0;  // loose card index for the mixed states

    if (other_tiles.size() >= 2) {
        for (size_t i = 0; i + 1 < other_tiles.size(); ++i) {
            const int x = other_tiles[i];
            const int y = other_tiles[i + 1];
            // bestKey is the rank the joker would take, one above x, so >= is really a strict
            // comparison: after ranks 4 and 6 store 5, the next gap needs x at rank 5 or higher.
            if (x != kEmpty && y == x + 2 && suitOf(x) == suitOf(y) && rankOf(x) >= bestKey) {
                state = LooseGap;
                bestKey = rankOf(x) + 1;
                first = i;
            }
        }
    }
    if (!straight_pairs.empty()) {
        for (size_t i = 0; i < straight_pairs.size(); ++i) {
            const CardList& run = straight_pairs[i];
            if (!isLive(run)) continue;
            for (size_t j = 0; j < other_tiles.size(); ++j) {
                const int z = other_tiles[j];
                if (z == kEmpty) continue;
                State fits = None;
                // The joker fills the hole on either side of the run: {3, 4} with a loose 6, or a
                // loose 3 with {5, 6}.
                if (z == run[1] + 2 && suitOf(run[1]) == suitOf(z)) {
                    fits = RunThenLoose;
                } else if (run[0] == z + 2 && suitOf(run[1]) == suitOf(z)) {
                    fits = LooseThenRun;
                }
                if (fits != None && rankOf(run[1]) >= bestKey) {
                    state = fits;
                    bestKey = rankOf(run[1]) + 1;
                    first = i;
                    second = j;
                }
            }
        }
        for (size_t i = 0; i < straight_pairs.size(); ++i) {
            const CardList& run = straight_pairs[i];
            if (!isLive(run)) continue;
            // No rank follows the ace, so there the joker goes below the pair and the key is the
            // rank two under the ace. Otherwise the key is the rank above the high card, 5 for {3,
            // 4}.
            const int key = isAce(run[1]) ? (run[1] - 2) % kRankCount : (run[1] + 1) % kRankCount;
            if (key > bestKey) {
                state = TwoCardRun;
                bestKey = key;
                first = i;
            }
        }
    }
    for (size_t i = 0; i < color_pairs.size(); ++i) {
        if (color_pairs[i].size() != 2) continue;
        const int key = GameAI::gtv(color_pairs[i][0]);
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
            valid_pairs.push_back({x, kJoker, x + 2});
            other_tiles[first] = kEmpty;
            other_tiles[first + 1] = kEmpty;
            break;
        }
        case RunThenLoose: {
            CardList& run = straight_pairs[first];
            // The cards are copied into the meld before retire overwrites them.
            valid_pairs.push_back({run[0], run[1], kJoker, other_tiles[second]});
            retire(run);
            other_tiles[second] = kEmpty;
            break;
        }
        case LooseThenRun: {
            CardList& run = straight_pairs[first];
            valid_pairs.push_back({other_tiles[second], kJoker, run[0], run[1]});
            retire(run);
            other_tiles[second] = kEmpty;
            break;
        }
        case TwoCardRun: {
            CardList& run = straight_pairs[first];
            if (isAce(run[1])) {
                valid_pairs.push_back({kJoker, run[0], run[1]});
            } else {
                valid_pairs.push_back({run[0], run[1], kJoker});
            }
            retire(run);
            break;
        }
        case TwoGroup:
            color_pairs[first].push_back(kJoker);
            break;
    }
    --jokerCount;
    return true;
}

// Extends finished melds by a joker, under the same strict bestKey rule and the same need for a
// joker in hand as phase 1.
bool BotAnalysis::placeJokerPhase2() {
    enum State { None, LooseAbove, LooseBelow, OnTop, Below, ThreeGroup };
    State state = None;
    int bestKey = -1;
    size_t first = 0;
    size_t second = 0;

    for (size_t i = 0; i < valid_pairs.size(); ++i) {
        const CardList& run = valid_pairs[i];
        const int last = run.back();
        const int front = run.front();
        for (size_t j = 0; j < other_tiles.size(); ++j) {
            const int z = other_tiles[j];
            if (z == kEmpty) continue;
            // {3, 4, 5} with a loose 7 gets key 6 and becomes {3, 4, 5, joker, 7}, which also uses
            // up the loose card.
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
    for (size_t i = 0; i < valid_pairs.size(); ++i) {
        const CardList& run = valid_pairs[i];
        const int last = run.back();
        const int beforeLast = run.size() >= 2 ? run[run.size() - 2] : kEmpty;
        // Skips runs with no rank left on top: those ending in an ace, or in a joker that already
        // stands for the ace.
        if (!isAce(last) && !(last == kJoker && rankOf(beforeLast) == kRankAce - 1)) {
            // A joker carries no rank, so the position is worked out from the card before it:
            // after {3, 4, joker} the new joker stands for 4 + 2 = 6.
            const int key = GameAI::gtv(last == kJoker ? beforeLast + 2 : last + 1);
            if (key > bestKey) {
                state = OnTop;
                bestKey = key;
                first = i;
            }
        }
    }
    for (size_t i = 0; i < valid_pairs.size(); ++i) {
        const CardList& run = valid_pairs[i];
        const int last = run.back();
        // A run that starts at the two has no room below; a joker there would stand
        // for a card that does not exist.
        if (isAce(last) && !(run[0] == kJoker && rankOf(run[1]) == 1) &&
            rankOf(run[0]) != kRankTwo) {
            const int key = GameAI::gtv(run[0] == kJoker ? run[1] - 2 : run[0] - 1);
            if (key > bestKey) {
                state = Below;
                bestKey = key;
                first = i;
            }
        }
    }
    for (size_t i = 0; i < color_pairs.size(); ++i) {
        if (color_pairs[i].size() != 3) continue;
        // Index 1 is a real card, because groups start with at least two and jokers are appended
        // behind them.
        const int key = GameAI::gtv(color_pairs[i][1]);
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
            CardList& run = valid_pairs[first];
            run.push_back(kJoker);
            run.push_back(other_tiles[second]);
            other_tiles[second] = kEmpty;
            break;
        }
        case LooseBelow: {
            CardList& run = valid_pairs[first];
            const int z = other_tiles[second];
            run.insert(run.begin(), {z, kJoker});
            other_tiles[second] = kEmpty;
            log::warning("ITS CALLED");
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

}  // namespace lumora
