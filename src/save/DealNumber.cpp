/*
 * Converts deal numbers to and from their short text, and brings a table to the deal a number
 * names. Writer and reader share one alphabet, in which a digit's position is its value. A deal is
 * reached by replay: the random source is seeded and the deals are made in order up to the wanted
 * one. Resuming runs the same replay on a throwaway table, for its effect on the source alone.
 */
#include "save/DealNumber.h"

#include "base/Random.h"

namespace lumora::save {

namespace {

constexpr std::string_view kDigits = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

// The value of a base-32 digit as a person may type it, or -1.
int digitValue(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == 'O') c = '0';
    if (c == 'I' || c == 'L') c = '1';
    const auto at = kDigits.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace

std::string toString(const DealNumber& deal) {
    std::string digits;
    std::uint64_t s = deal.seed;
    // Digits come out lowest first and are put in front: 113962 gives A, 9, F, 3 and so "3F9A".
    // The test at the end lets seed 0 still write one "0".
    do {
        digits.insert(digits.begin(), kDigits[s % 32]);
        s /= 32;
    } while (s != 0);
    return "#" + digits + "-" + std::to_string(deal.hand);
}

std::optional<DealNumber> parseDealNumber(std::string_view text, std::string* why) {
    auto refuse = [why](const std::string& reason) -> std::optional<DealNumber> {
        if (why != nullptr) *why = reason;
        return std::nullopt;
    };
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    const auto dash = text.find('-');
    if (dash == std::string_view::npos) return refuse("a deal number reads like #3F9A-2");
    const std::string_view seedText = text.substr(0, dash);
    const std::string_view handText = text.substr(dash + 1);
    if (seedText.empty()) return refuse("the deal number has no seed before the '-'");
    DealNumber deal;
    for (char c : seedText) {
        const int d = digitValue(c);
        if (d < 0) return refuse(std::string("'") + c + "' is not a digit of a deal number");
        // Multiplying by 32 shifts the seed up five bits, so it must have its top five clear. The
        // digit, at most 31, then fills the five zero bits without a carry.
        if (deal.seed > (UINT64_MAX >> 5)) return refuse("the deal number's seed is too large");
        deal.seed = deal.seed * 32 + static_cast<std::uint64_t>(d);
    }
    // Two characters at most keep the sum below within 99; "02" reads as 2.
    if (handText.empty() || handText.size() > 2) {
        return refuse("the hand after the '-' must be 1 to " + std::to_string(kMaxDealIndex));
    }
    int hand = 0;
    for (char c : handText) {
        if (c < '0' || c > '9') {
            return refuse("the hand after the '-' must be 1 to " + std::to_string(kMaxDealIndex));
        }
        hand = hand * 10 + (c - '0');
    }
    if (hand < 1 || hand > kMaxDealIndex) {
        return refuse("the hand after the '-' must be 1 to " + std::to_string(kMaxDealIndex));
    }
    deal.hand = hand;
    return deal;
}

void startMatchFromDeal(Table& table, const DealNumber& deal, Events* events) {
    Random::Seed(deal.seed);
    table.StartNewGame(deal.hand == 1 ? events : nullptr);
    // For hand 3, deal 1 is made above, deal 2 silently here, and deal 3 reports its events.
    for (int k = 2; k <= deal.hand; ++k) table.StartNewHand(k == deal.hand ? events : nullptr);
    // Nothing of the dropped deals was scored: the match begins at its first hand.
    table.numOfPlayedGame = 1;
}

void restoreDeals(const DealNumber& deal) {
    Table scratch;
    startMatchFromDeal(scratch, deal);
}

}  // namespace lumora::save
