#include "rules/Melds.h"

#include <array>

namespace lumora::melds {

namespace {

int cardValue(int code) {
    // Summed for every opening a player weighs: the codes and the joker by table.
    static constexpr auto kValues = [] {
        std::array<std::int8_t, kJoker + 1> values{};
        for (int c = 0; c < kJoker; ++c) {
            const int n = c % kRankCount;
            values[c] = static_cast<std::int8_t>(n == kRankAce ? 11 : n > kRankTen ? 10 : n + 2);
        }
        values[kJoker] = 3;
        return values;
    }();
    if (static_cast<unsigned>(code) < kValues.size()) return kValues[static_cast<unsigned>(code)];
    if (code == kJoker) return 3;
    const int n = code % kRankCount;
    if (n == kRankAce) return 11;
    if (n > kRankTen) return 10;
    return n + 2;
}

// First card of a meld that is not the joker, and its position; -1, -1 when none.
void firstNonJoker(const TableMeld& meld, int& a, int& f) {
    for (std::size_t j = 0; j < meld.cardNumbers.size(); ++j) {
        if (meld.cardNumbers[j] != kJoker) {
            a = meld.cardNumbers[j];
            f = static_cast<int>(j);
            return;
        }
    }
    a = -1;
    f = -1;
}

}  // namespace

JokerFit fitJoker(const TableMeld& meld, bool human) {
    const std::size_t n = meld.cardNumbers.size();
    if (meld.setType == kSetGroup && n == 3) return JokerFit::Append;
    if (meld.setType != kSetRun) return JokerFit::NotARun;
    int a = -1;
    int f = -1;
    firstNonJoker(meld, a, f);
    const int low = a < 0 ? 0 : a % kRankCount - f;  // rank standing at position 0
    const bool roomBelow = a >= 0 && low > 0;
    // A run that already reaches the ace (or, malformed, beyond it) has no room above.
    const bool roomAbove = a >= 0 && low + static_cast<int>(n) < kRankCount;
    if (human) {
        if (roomAbove && !roomBelow) return JokerFit::Append;
        if (roomBelow && !roomAbove) return JokerFit::Prepend;
        return roomAbove ? JokerFit::Ambiguous : JokerFit::None;
    }
    if (roomAbove) return JokerFit::Append;
    if (roomBelow) return JokerFit::Prepend;
    return JokerFit::None;
}

std::string meldText(const TableMeld& meld) {
    const char* type = meld.setType == kSetRun     ? "run"
                       : meld.setType == kSetGroup ? "group"
                       : meld.setType == kSetPair  ? "pair"
                                                   : "set?";
    std::string s = std::string(type) + " [";
    for (std::size_t i = 0; i < meld.cardNumbers.size(); ++i) {
        if (i) s += ' ';
        s += cardName(meld.cardNumbers[i]);
    }
    return s + "]";
}

// A card fits a run only at its ends or in a joker's place, a group or a pair only in
// its rank, so those are the only codes asked about.
std::uint64_t fittingCodes(const TableMeld& meld) {
    std::uint64_t mask = 0;
    auto probe = [&](int t) {
        std::size_t position = 0;
        if (t >= 0 && t < kJoker && melds::fitCard(meld, t, position) != melds::Fit::None) {
            mask |= std::uint64_t{1} << t;
        }
    };
    const auto& c = meld.cardNumbers;
    int a = -1;
    int f = -1;
    for (std::size_t j = 0; j < c.size() && a < 0; ++j) {
        if (c[j] != kJoker) {
            a = c[j];
            f = static_cast<int>(j);
        }
    }
    if (a < 0) {
        // Jokers only: not a meld the rules lay; ask about every code.
        for (int t = 0; t < kJoker; ++t) probe(t);
        return mask;
    }
    switch (meld.setType) {
        case kSetRun: {
            const int b = a - f;  // the code standing at position 0
            const int n = static_cast<int>(c.size());
            bool joker = false;
            for (std::int8_t card : c) joker = joker || card == kJoker;
            if (!joker) {
                // Only the two ends, in the run's suit (fitCard's answer without asking).
                if (b - 1 >= 0 && (b - 1) / kRankCount == a / kRankCount)
                    mask |= std::uint64_t{1} << (b - 1);
                if (b + n < kJoker && (b + n) / kRankCount == a / kRankCount)
                    mask |= std::uint64_t{1} << (b + n);
                return mask;
            }
            probe(b - 1);
            probe(b + static_cast<int>(c.size()));
            for (std::size_t j = 0; j < c.size(); ++j) {
                if (c[j] == kJoker) probe(b + static_cast<int>(j));
            }
            break;
        }
        case kSetGroup: {
            bool asked = false;  // a joker (or a code out of range): fitCard is asked
            for (std::int8_t card : c) asked = asked || card < 0 || card >= kJoker;
            if (!asked) {
                // fitCard's answer without asking: three cards of one rank in distinct
                // suits take the missing suits; four, or a broken group, take nothing.
                if (c.size() != 3) return 0;
                unsigned suits = 0;
                for (std::int8_t card : c) {
                    if (card % kRankCount != a % kRankCount) return 0;
                    const unsigned s = 1u << (card / kRankCount);
                    if (suits & s) return 0;
                    suits |= s;
                }
                for (int s = 0; s < kSuitCount; ++s) {
                    if (!(suits & (1u << s)))
                        mask |= std::uint64_t{1} << (s * kRankCount + a % kRankCount);
                }
                return mask;
            }
            for (int s = 0; s < kSuitCount; ++s) probe(s * kRankCount + a % kRankCount);
            break;
        }
        case kSetPair:
            for (int code : c) probe(code);
            break;
        default:
            break;
    }
    return mask;
}

std::string describeInvalidMeld(const TableMeld& meld) {
    const auto& c = meld.cardNumbers;
    const int n = static_cast<int>(c.size());
    for (int code : c) {
        if (code < 0 || code > kJoker) return "not a card code in " + meldText(meld);
    }
    switch (meld.setType) {
        case kSetRun: {
            if (n < 3) return "run of fewer than 3 cards " + meldText(meld);
            int f = -1;
            for (int i = 0; i < n && f < 0; ++i) {
                if (c[i] != kJoker) f = i;
            }
            if (f < 0) return "run of jokers only " + meldText(meld);
            const int suit = c[f] / kRankCount;
            const int low = c[f] % kRankCount - f;
            if (low < 0 || low + n - 1 > kRankAce) {
                return "run beyond the two or the ace " + meldText(meld);
            }
            for (int i = 0; i < n; ++i) {
                if (c[i] == kJoker) continue;
                if (c[i] / kRankCount != suit || c[i] % kRankCount != low + i) {
                    return "run not one suit in consecutive ranks " + meldText(meld);
                }
            }
            return "";
        }
        case kSetGroup: {
            if (n < 3 || n > 4) return "group not of 3 or 4 cards " + meldText(meld);
            int rank = -1;
            std::array<bool, kSuitCount> suits{};
            for (int code : c) {
                if (code == kJoker) continue;
                if (rank >= 0 && code % kRankCount != rank)
                    return "group of mixed ranks " + meldText(meld);
                rank = code % kRankCount;
                if (suits[code / kRankCount]) return "group with a suit twice " + meldText(meld);
                suits[code / kRankCount] = true;
            }
            if (rank < 0) return "group of jokers only " + meldText(meld);
            return "";
        }
        case kSetPair:
            if (n != 2) return "pair not of 2 cards " + meldText(meld);
            if (c[0] != c[1] && c[0] != kJoker && c[1] != kJoker)
                return "unequal pair " + meldText(meld);
            return "";
        default:
            return "unknown set type " + meldText(meld);
    }
}

int sumSeriPoint(const TableMeld& meld) {
    return sumSeriPoint(std::span<const std::int8_t>(meld.cardNumbers.begin(),
                                                     meld.cardNumbers.end()),
                        meld.setType);
}

int sumSeriPoint(std::span<const std::int8_t> cards, int setType) {
    int first = -1;  // position of the first card that is not the joker
    for (std::size_t j = 0; j < cards.size(); ++j) {
        if (cards[j] != kJoker) {
            first = static_cast<int>(j);
            break;
        }
    }
    if (first < 0) return 0;  // jokers alone add nothing
    const int m = cards[first];
    int points = 0;
    for (std::size_t j = 0; j < cards.size(); ++j) {
        if (cards[j] != kJoker) {
            points += cardValue(cards[j]);
        } else if (setType == kSetRun) {
            points += cardValue(m + static_cast<int>(j) - first);
        } else {
            points += cardValue(m);
        }
    }
    return points;
}

}  // namespace lumora::melds
