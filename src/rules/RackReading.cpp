#include "rules/RackReading.h"

#include "rules/Melds.h"

namespace lumora {

namespace {

bool isJoker(int c) { return c == kJoker; }
bool isAce(int c) { return !isJoker(c) && c >= 0 && c % kRankCount == kRankAce; }
bool isTwo(int c) { return !isJoker(c) && c >= 0 && c % kRankCount == kRankTwo; }

bool suitEqual(int v, int r) { return isJoker(v) || isJoker(r) || v / kRankCount == r / kRankCount; }
bool suitNotEqual(int v, int r) {
    return isJoker(v) || isJoker(r) || v / kRankCount != r / kRankCount;
}
bool numberEqual(int v, int r, int inc) {
    return isJoker(v) || isJoker(r) || v % kRankCount + inc == r % kRankCount;
}

// First card of a run start (three cards from i) that is not the joker, and its offset.
// All three jokers read as the two of diamonds at offset 0.
void firstRealCard(const CardList& c, size_t i, int& m, int& o) {
    for (int k = 0; k < 3; ++k) {
        if (!isJoker(c[i + k])) {
            m = c[i + k];
            o = k;
            return;
        }
    }
    m = 0;
    o = 0;
}

// Most cards a run starting at i can hold before its jokers would have to stand for a
// rank beyond the two or the ace; below 3 the start is no run at all.
int roomForRun(const CardList& c, size_t i, bool increasing) {
    int m = 0;
    int o = 0;
    firstRealCard(c, i, m, o);
    const int rank = m % kRankCount;
    if (increasing) {
        const int low = rank - o;
        return low < 0 ? 0 : kRankCount - low;
    }
    const int high = rank + o;
    return high > kRankAce ? 0 : high + 1;
}

// Length of the run that starts at i with three cards in a row, increasing or not.
int extendRun(const CardList& c, size_t i, bool increasing) {
    const size_t n = c.size();
    int m = 0;
    int o = 0;
    firstRealCard(c, i, m, o);
    const int room = roomForRun(c, i, increasing);
    const bool endCard = increasing ? isAce(c[i + 2]) : isTwo(c[i + 2]);
    if (endCard || i + 3 >= n || room <= 3) return 3;
    int length = 3;
    for (;;) {
        const size_t p = i + length;
        const int step = increasing ? o - length : length - o;
        if (!suitEqual(c[p], m) || !numberEqual(c[p], m, step)) return length;
        if ((increasing ? isAce(c[p]) : isTwo(c[p])) || p + 1 == n || length + 1 >= room) {
            return length + 1;
        }
        ++length;
    }
}

struct Series {
    int pos, size, type;
    bool increasing;
};

// Greedy left-to-right scan for series: runs before groups, a group of four before a
// group of three. A series once recorded is never revised.
void scanSeries(const CardList& c, FixedList<Series, kHandSlots>& out) {
    const size_t n = c.size();
    size_t i = 0;
    auto record = [&](size_t pos, int size, int type, bool increasing) {
        out.push_back({static_cast<int>(pos), size, type, increasing});
    };
    while (i + 2 < n) {
        const int c0 = c[i], c1 = c[i + 1], c2 = c[i + 2];
        if (suitEqual(c1, c0) && suitEqual(c2, c0) && suitEqual(c2, c1)) {
            const bool middleIsEnd = isAce(c1) || isTwo(c1);
            if (!middleIsEnd && numberEqual(c1, c0, -1) && numberEqual(c2, c0, -2) &&
                numberEqual(c2, c1, -1) && roomForRun(c, i, true) >= 3) {
                const int length = extendRun(c, i, true);
                record(i, length, kSetRun, true);
                i += length;
                continue;
            }
            if (!middleIsEnd && numberEqual(c1, c0, 1) && numberEqual(c2, c0, 2) &&
                numberEqual(c2, c1, 1) && roomForRun(c, i, false) >= 3) {
                const int length = extendRun(c, i, false);
                record(i, length, kSetRun, false);
                i += length;
                continue;
            }
        }
        if (i + 3 < n) {
            bool group = true;
            for (size_t a = i; a < i + 4 && group; ++a) {
                for (size_t b = a + 1; b < i + 4 && group; ++b) {
                    group = numberEqual(c[a], c[b], 0) && suitNotEqual(c[a], c[b]);
                }
            }
            if (group) {
                record(i, 4, kSetGroup, true);
                i += 4;
                continue;
            }
        }
        if (numberEqual(c1, c0, 0) && numberEqual(c2, c0, 0) && numberEqual(c1, c2, 0) &&
            suitNotEqual(c1, c0) && suitNotEqual(c2, c0) && suitNotEqual(c2, c1)) {
            record(i, 3, kSetGroup, true);
            i += 3;
            continue;
        }
        ++i;
    }
}

int slotAt(const std::vector<int>& slots, size_t i) {
    return i < slots.size() ? slots[i] : kEmpty;
}

bool fitsAMeld(const FixedList<TableMeld, kMaxTableMelds>& melds, int code) {
    for (const TableMeld& meld : melds) {
        std::size_t position = 0;
        if (melds::fitCard(meld, code, position) != melds::Fit::None) return true;
    }
    return false;
}

}  // namespace

MeldList findPairs(const CardList& tiles, std::vector<int>* positions) {
    CardList c = tiles;
    MeldList pairs;
    for (size_t i = 0; i + 1 < c.size(); ++i) {
        if (c[i] == kEmpty || c[i + 1] == kEmpty) continue;
        if (c[i] == c[i + 1] || c[i] == kJoker || c[i + 1] == kJoker) {
            pairs.push_back({c[i], c[i + 1]});
            if (positions) positions->push_back(static_cast<int>(i));
            c[i + 1] = kEmpty;  // the second card cannot start or join another pair
        }
    }
    return pairs;
}

void readRackRow(RackReading& reading, const CardList& cardList, const std::vector<int>& slots,
                 bool pairsMode, const FixedList<TableMeld, kMaxTableMelds>& melds, int heldCards,
                 std::vector<CardDisplay>* display) {
    const size_t n = cardList.size();
    std::vector<CardDisplay> shown(display ? n : 0);
    if (display) {
        for (size_t k = 0; k < n; ++k) {
            const int code = cardList[k];
            shown[k].addOnIcon =
                code != kJoker && heldCards >= 2 && code >= 0 && fitsAMeld(melds, code);
        }
    }

    FixedList<Series, kHandSlots> found;
    if (n >= 3) scanSeries(cardList, found);
    for (const Series& s : found) {
        const size_t pos = static_cast<size_t>(s.pos);
        const size_t size = static_cast<size_t>(s.size);
        if (display && !pairsMode) {
            const int tint = reading.setCounter >= 0 &&
                                     reading.setCounter < static_cast<int>(kSeriesTints.size())
                                 ? reading.setCounter
                                 : CardDisplay::kKeepTint;
            for (size_t k = pos; k < pos + size; ++k) {
                shown[k].dyeVisible = true;
                shown[k].tintIndex = tint;
            }
        }
        reading.setCounter += 1;
        RackCandidate candidate;
        candidate.meld.setType = static_cast<std::int8_t>(s.type);
        // A run read right to left is stored reversed so that it ascends.
        for (size_t k = 0; k < size; ++k) {
            const size_t from = s.increasing ? pos + k : pos + size - 1 - k;
            candidate.meld.cardNumbers.push_back(static_cast<std::int8_t>(cardList[from]));
        }
        for (size_t k = pos; k < pos + size; ++k)
            candidate.slots.push_back(static_cast<std::int8_t>(slotAt(slots, k)));
        reading.seriCount += melds::sumSeriPoint(candidate.meld);
        if (!reading.series.full()) reading.series.push_back(candidate);
    }

    // The pairs of findPairs, found in place: a row is read on every rack change.
    int last = kEmpty;  // the second card of a pair cannot start or join another
    for (size_t i = 0; i + 1 < n; ++i) {
        const int a = i > 0 && static_cast<int>(i) == last ? kEmpty : cardList[i];
        const int b = cardList[i + 1];
        if (a == kEmpty || b == kEmpty) continue;
        if (a != b && a != kJoker && b != kJoker) continue;
        last = static_cast<int>(i) + 1;
        reading.pairCount += 1;
        RackCandidate candidate;
        candidate.meld.setType = kSetPair;
        candidate.meld.cardNumbers = {static_cast<std::int8_t>(a), static_cast<std::int8_t>(b)};
        candidate.slots = {static_cast<std::int8_t>(slotAt(slots, i)),
                           static_cast<std::int8_t>(slotAt(slots, i + 1))};
        if (!reading.pairs.full()) reading.pairs.push_back(candidate);
    }
    if (display) *display = std::move(shown);
}

}  // namespace lumora
