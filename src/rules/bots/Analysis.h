#pragma once
#include <array>
#include <cassert>
#include <cstdint>
#include <initializer_list>

#include "rules/Card.h"
#include "rules/FixedList.h"

// The computer players' reading of a hand: runs, colour groups, two-card runs and
// loose cards, with the jokers placed into them. One value per decision, fixed
// arrays only, nothing shared between players or turns.
namespace lumora::bots {

// One list of codes: a meld of the analysis or the loose cards. A hand holds at most
// 15 cards, so no list of one analysis can hold more.
using Cards = FixedList<std::int8_t, 16>;

inline Cards cardsOf(std::initializer_list<int> codes) {
    Cards c;
    for (int code : codes) c.push_back(static_cast<std::int8_t>(code));
    return c;
}

// Card helpers as the bots see them: an empty slot has suit and rank -1, the joker
// suit 4 and rank -1; the value of the joker and of an empty slot is 1.
inline int suitOf(int v) {
    return v < 0 ? -1 : v / kRankCount;
}
inline int rankOf(int v) {
    // Asked all through a reading: the empty slot, the codes and the joker by table.
    static constexpr auto kRanks = [] {
        std::array<std::int8_t, kJoker + 2> ranks{};
        ranks[0] = -1;
        for (int c = 0; c < kJoker; ++c) ranks[c + 1] = static_cast<std::int8_t>(c % kRankCount);
        ranks[kJoker + 1] = -1;
        return ranks;
    }();
    if (static_cast<unsigned>(v + 1) < kRanks.size()) return kRanks[static_cast<unsigned>(v + 1)];
    return (v < 0 || v == kJoker) ? -1 : v % kRankCount;
}
inline int gtv(int v) {
    const int n = rankOf(v);
    if (n == kRankAce) return 11;
    if (n > kRankTen) return 10;
    return n + 2;
}

// Unassigned copies per code (none, one or both), the joker aside: per suit a mask of
// the ranks held once or more and one of the ranks held twice, so that runs and
// groups are read off with bit operations.
struct CodeCounts {
    std::array<std::uint16_t, kSuitCount> once{};
    std::array<std::uint16_t, kSuitCount> twice{};

    int operator[](int code) const {
        const std::uint16_t b = bitOf(code);
        const int s = suitIndex(code);
        return ((once[s] & b) != 0) + ((twice[s] & b) != 0);
    }
    void add(int code) {
        const std::uint16_t b = bitOf(code);
        const int s = suitIndex(code);
        if (once[s] & b) {
            twice[s] |= b;
        } else {
            once[s] |= b;
        }
    }
    void take(int code) {
        const std::uint16_t b = bitOf(code);
        const int s = suitIndex(code);
        if (twice[s] & b) {
            twice[s] &= static_cast<std::uint16_t>(~b);
        } else {
            once[s] &= static_cast<std::uint16_t>(~b);
        }
    }

private:
    // Asked for every card of every reading: the rank bit and the suit of each code
    // (0..51) looked up rather than divided out.
    static constexpr std::array<std::uint16_t, kJoker> kRankBit = [] {
        std::array<std::uint16_t, kJoker> bits{};
        for (int c = 0; c < kJoker; ++c)
            bits[c] = static_cast<std::uint16_t>(1u << (c % kRankCount));
        return bits;
    }();
    static constexpr std::array<std::uint8_t, kJoker> kSuit = [] {
        std::array<std::uint8_t, kJoker> suits{};
        for (int c = 0; c < kJoker; ++c) suits[c] = static_cast<std::uint8_t>(c / kRankCount);
        return suits;
    }();
    static std::uint16_t bitOf(int code) {
        assert(code >= 0 && code < kJoker);
        return kRankBit[static_cast<std::size_t>(code)];
    }
    static int suitIndex(int code) { return kSuit[static_cast<std::size_t>(code)]; }
};

struct Analysis {
    // Runs of three or more cards of one suit, ascending; a joker may stand anywhere.
    FixedList<Cards, 8> valid_pairs;
    // Cards of one rank in distinct suits (two to four), jokers appended at the end.
    FixedList<Cards, 8> color_pairs;
    // Two-card runs [low, high]; a used entry becomes {-1, -1} and stays in the list.
    FixedList<Cards, 16> straight_pairs;
    // Loose cards; a used entry becomes -1 and stays in the list.
    Cards other_tiles;
    CodeCounts counts{};
    int jokerCount = 0;

    // Decomposition: runs twice, then groups of three or more. The counts must be
    // filled (countCard) first.
    void firstStage();
    // Joins neighbouring two-card runs of one suit with a one-rank gap by a joker.
    void fillJokerGaps();
    // Gives the two-card runs back, prefers colour groups, finds new runs, groups of
    // two, the loose cards, and merges two-card runs into colour groups.
    void secondStage();
    // Files a freshly drawn card into the lists.
    void sortDrawnCard(int card);
    // Offers every unplaced joker to the best candidate, in two phases. Returns the
    // number of jokers placed.
    int placeJokers();

    void countCard(int code) {
        if (code == kJoker) {
            ++jokerCount;
        } else if (code >= 0 && code < kJoker) {
            counts.add(code);
        }
    }

    static bool isLive(const Cards& twoCardRun) {
        return !twoCardRun.empty() && twoCardRun[0] != kEmpty;
    }

private:
    void extractRuns();
    void extractColorGroups(int threshold);
    void mergeTwoCardRuns();
    bool placeJokerPhase1();
    bool placeJokerPhase2();
};

// The runs and colour groups of more than two cards an opening would lay: colour
// groups first, then runs, each with its set type.
struct Series {
    FixedList<Cards, 16> melds;
    FixedList<std::int8_t, 16> types;
    int cardCount() const;
    int points() const;  // jokers count as the card they stand for
};
Series seriesOf(const Analysis& a);

}  // namespace lumora::bots
