// Table::check: whether a table is a position the rules can reach. Saved matches are
// read back through it, the tests and self-play assert it after every move, so it
// must hold on every position play reaches and name the first thing that does not.
// It reads any value at all without faulting: a table read from a file is checked
// before anything else touches it.
#include <array>
#include <climits>
#include <string>

#include "rules/Melds.h"
#include "rules/Table.h"

namespace lumora {

namespace {

// The first cards of a hand: the indicator, fourteen to each player, the starter's
// fifteenth. card_index stands on the last of them when the starter's turn begins.
constexpr int kFirstDealtIndex = 1 + kPlayerCount * kDealtCards;  // 57
// The options tempMinTotalOpen may take. The smallest stands first because checkOpenings uses
// entry 0 as the lower limit of minTotalOpen.
constexpr std::array<int, 4> kOpeningMinimums = {51, 71, 81, 101};
// A doubling opening raises the bar to its points + 1; an opening lays at most the
// fourteen cards that leave one to discard, each worth at most 11 (a joker counts as
// the card it stands for).
constexpr int kMaxMinTotalOpen = (kHandSlots - 1) * 11 + 1;
// Seven pairs fit in the fourteen cards an opening can lay, so the bar for pairs can reach 7 + 1 =
// 8.
constexpr int kMaxMinTotalOpenPair = (kHandSlots - 1) / 2 + 1;
constexpr int kFinisherBonus = -100;
// Charged in place of the cards left when a player has not opened, so such a hand costs the same
// whatever it holds.
constexpr int kUnopenedPenalty = 100;
constexpr int kJokerLeftPoints = 25;

std::string num(long long n) {
    return std::to_string(n);
}
std::string seat(int p) {
    return "player " + num(p);
}
// Guards the arrays indexed by player. The -1 that stands for no finisher does not pass, so
// callers that allow it test for it first.
bool validSeat(int p) {
    return p >= 0 && p < kPlayerCount;
}
// The joker is the highest code, and codes that pass are used as indexes into the counters of
// checkCards. Callers that accept kEmpty compare with it before they ask here.
bool validCode(int code) {
    return code >= 0 && code <= kJoker;
}
const char* phaseName(Phase phase) {
    switch (phase) {
        case Phase::MayDraw:
            return "MayDraw";
        case Phase::MayDiscard:
            return "MayDiscard";
        case Phase::HandOver:
            return "HandOver";
    }
    return "an unknown phase";
}

// Counts the filled slots wherever they stand, so gaps in a hand do not matter. Owed jokers have
// no slot and are not included; checkTurn adds them.
int held(const Table::Hand& hand) {
    int n = 0;
    for (int code : hand) n += code != kEmpty;
    return n;
}

// What a card left in a hand costs at the hand end (as the scoring counts it).
int leftPoints(const Table::Hand& hand) {
    // An ace, a king, a seven and a joker left over cost 11 + 10 + 7 + 25 = 53.
    int points = 0;
    for (int code : hand) {
        if (code == kEmpty) continue;
        if (code == kJoker) {
            points += kJokerLeftPoints;
        } else {
            // The remainder drops the suit and leaves a rank that starts at 0 for the two, so the
            // seven has rank 5 and counts 5 + 2 = 7. The joker is handled before this because it
            // has no rank.
            const int rank = code % kRankCount;
            points += rank == kRankAce ? 11 : rank > kRankTen ? 10 : rank + 2;
        }
    }
    return points;
}

// A sum of two ints is exact in long long and is then held at the int limits. Rows read from a
// file can be as large as an int allows, where a plain int sum would overflow: INT_MAX plus 51
// stays INT_MAX here.
int addSaturated(int a, int b) {
    const long long s = static_cast<long long>(a) + b;
    return s > INT_MAX ? INT_MAX : s < INT_MIN ? INT_MIN : static_cast<int>(s);
}

// Where the copies of one code lie, for the message of a card found too often or too
// rarely (built only then).
std::string placesOf(const Table& t, int code) {
    // These are the same places checkCards counts. A place added there must be added here too, or
    // the message lists fewer places than the number it has just given.
    std::string places;
    auto add = [&places](const std::string& where) {
        places += places.empty() ? where : ", " + where;
    };
    // Slots up to card_index have been dealt, so they show where a card started and not where it
    // lies now.
    for (int i = t.card_index + 1; i < kDeckSize; ++i) {
        if (t.CardsInMainDeck[i] == code) add("deck slot " + num(i));
    }
    if (t.GOSTERGE_CARD == code) add("the indicator");
    for (int p = 0; p < kPlayerCount; ++p) {
        for (int s = 0; s < kHandSlots; ++s) {
            if (t.playerCards[p][s] == code) add(seat(p) + "'s slot " + num(s));
        }
        // Owed jokers make one entry with their number, so two of them read as "2 owed to player
        // 1" and not as two places.
        if (code == kJoker && t.jokersOwed[p] > 0)
            add(num(t.jokersOwed[p]) + " owed to " + seat(p));
    }
    for (std::size_t m = 0; m < t.middleCardSetList.size(); ++m) {
        for (int c : t.middleCardSetList[m].cardNumbers) {
            if (c == code) add("table meld " + num(static_cast<long long>(m)));
        }
    }
    for (int c : t.droppedCards) {
        if (c == code) add("the discard pile");
    }
    return places.empty() ? "nowhere" : places;
}

// The value ranges every other check indexes by.
std::string checkRanges(const Table& t) {
    // finishNum is bounded first because the hand number is then compared with it. Together the
    // two tests keep numOfPlayedGame within 1..kMaxHandNumber, which checkPoints needs to index
    // its rows. The deck order, the indicator, the meld owners and the hand end are not covered
    // here; the checks that use them test them first.
    if (t.finishNum < kMinHandNumber || t.finishNum > kMaxHandNumber)
        return "finishNum " + num(t.finishNum) + " outside " + num(kMinHandNumber) + ".." +
               num(kMaxHandNumber);
    if (t.numOfPlayedGame < kMinHandNumber || t.numOfPlayedGame > t.finishNum)
        return "numOfPlayedGame " + num(t.numOfPlayedGame) + " outside 1..finishNum " +
               num(t.finishNum) + " (a table is a position once its first hand is dealt)";
    bool option = false;
    for (int m : kOpeningMinimums) option = option || m == t.tempMinTotalOpen;
    if (!option) return "tempMinTotalOpen " + num(t.tempMinTotalOpen) + " is not 51, 71, 81 or 101";
    if (!validSeat(t.player_turn)) return "player_turn " + num(t.player_turn) + " outside 0..3";
    if (!validSeat(t.in_game_player_turn))
        return "in_game_player_turn " + num(t.in_game_player_turn) + " outside 0..3";
    if (t.phase != Phase::MayDraw && t.phase != Phase::MayDiscard && t.phase != Phase::HandOver)
        return "phase " + num(static_cast<int>(t.phase)) + " is not a phase";
    // Index 0 is the indicator, 1 to 56 are the fourteen cards of each player and 57 is the
    // starter's fifteenth. At the upper limit, 105, the deck is empty, and the loops that start at
    // card_index + 1 do nothing.
    if (t.card_index < kFirstDealtIndex || t.card_index >= kDeckSize)
        return "card_index " + num(t.card_index) + " outside " + num(kFirstDealtIndex) + ".." +
               num(kDeckSize - 1) + " (the deal draws the first " + num(kFirstDealtIndex) + ")";
    for (int p = 0; p < kPlayerCount; ++p) {
        // No more jokers can be owed than the deck has. The limit also keeps the sums in
        // checkCards and checkTurn small, whatever number was read.
        if (t.jokersOwed[p] < 0 || t.jokersOwed[p] > kCopiesPerCode)
            return seat(p) + " is owed " + num(t.jokersOwed[p]) + " jokers";
        for (int s = 0; s < kHandSlots; ++s) {
            const int code = t.playerCards[p][s];
            // Only a hand may hold kEmpty. In a meld or on the discard pile it is refused like any
            // other value that is not a card.
            if (code != kEmpty && !validCode(code))
                return "code " + num(code) + " in " + seat(p) + "'s slot " + num(s);
        }
    }
    for (std::size_t m = 0; m < t.middleCardSetList.size(); ++m) {
        for (int code : t.middleCardSetList[m].cardNumbers) {
            if (!validCode(code))
                return "code " + num(code) + " in table meld " + num(static_cast<long long>(m));
        }
    }
    for (int code : t.droppedCards) {
        if (!validCode(code)) return "code " + num(code) + " on the discard pile";
    }
    return "";
}

// Each of the 106 cards in exactly one place, and the deck order a whole deck.
std::string checkCards(const Table& t) {
    // order counts the deck as it was laid out, dealt slots included, while seen below counts
    // where the cards are now. Both are needed, since a wrong code in a slot already dealt would
    // not show in the second count.
    std::array<int, kCardCodeCount> order{};
    for (int code : t.CardsInMainDeck) {
        if (!validCode(code)) return "code " + num(code) + " in the deck order";
        ++order[code];
    }
    for (int code = 0; code < kCardCodeCount; ++code) {
        if (order[code] != kCopiesPerCode)
            return "the deck order holds " + cardName(code) + " " + num(order[code]) +
                   " times, not 2";
    }
    // The joker passes validCode, so it needs a test of its own.
    if (t.GOSTERGE_CARD == kJoker) return "the indicator is the joker";
    if (!validCode(t.GOSTERGE_CARD))
        return "the indicator " + num(t.GOSTERGE_CARD) + " is not a card";
    if (t.CardsInMainDeck[0] != t.GOSTERGE_CARD)
        return "the indicator " + cardName(t.GOSTERGE_CARD) + " is not deck slot 0 (" +
               cardName(t.CardsInMainDeck[0]) + ")";

    std::array<int, kCardCodeCount> seen{};
    // When the starter's first turn begins, this adds 48 undealt slots (58 to 105) to the
    // indicator and the 57 cards in the hands, 106 in all. card_index is at least 57, so slot 0
    // stays out of the loop and the indicator is counted once.
    for (int i = t.card_index + 1; i < kDeckSize; ++i) ++seen[t.CardsInMainDeck[i]];
    ++seen[t.GOSTERGE_CARD];
    for (int p = 0; p < kPlayerCount; ++p) {
        for (int code : t.playerCards[p]) {
            if (code != kEmpty) ++seen[code];
        }
        // An owed joker lies in no slot, so without this line it would be reported as missing.
        seen[kJoker] += t.jokersOwed[p];
    }
    for (const TableMeld& meld : t.middleCardSetList) {
        for (int code : meld.cardNumbers) ++seen[code];
    }
    for (int code : t.droppedCards) ++seen[code];
    for (int code = 0; code < kCardCodeCount; ++code) {
        if (seen[code] != kCopiesPerCode)
            return cardName(code) + " is in " + num(seen[code]) +
                   " places, not 2: " + placesOf(t, code);
    }
    return "";
}

// The turn: who may hold how many cards, what the phase allows.
std::string checkTurn(const Table& t) {
    const int onTurn = t.in_game_player_turn;
    const bool drawn = t.phase == Phase::MayDiscard;
    const bool over = t.phase == Phase::HandOver;
    // checkHandEnd has already run, so at a hand end this is -1 or the player on turn.
    const int finisher = over ? t.handEnd.finisher : -1;

    // Dealt 57, then every turn but the starter's first draws one before it discards
    // one; melds only move cards from a hand to the table.
    int inPlay = 0;
    for (int p = 0; p < kPlayerCount; ++p) inPlay += held(t.playerCards[p]) + t.jokersOwed[p];
    for (const TableMeld& meld : t.middleCardSetList)
        inPlay += static_cast<int>(meld.cardNumbers.size());
    // On the starter's first turn that is 15 + 3 * 14 = 57. The discard brings it to 56, which
    // also holds before the next draw and at a hand end.
    const int expected = kFirstDealtIndex - (drawn ? 0 : 1);
    if (inPlay != expected)
        return "the hands and table melds hold " + num(inPlay) + " cards, " + num(expected) +
               " in " + phaseName(t.phase) + " (" + num(kFirstDealtIndex) +
               " dealt, each draw followed by one discard)";

    for (int p = 0; p < kPlayerCount; ++p) {
        const int n = held(t.playerCards[p]) + t.jokersOwed[p];
        // Only the player on turn, between the draw and the discard, may hold a fifteenth card or
        // be owed a joker.
        const bool drawing = p == onTurn && drawn;
        if (t.jokersOwed[p] > 0 && !drawing)
            return seat(p) + " is owed a joker outside its turn (a hand is full only then)";
        // The finisher is skipped after its own test because the ones below ask for at least one
        // card.
        if (p == finisher) {
            if (n != 0) return "the finisher " + seat(p) + " holds " + num(n) + " cards";
            continue;
        }
        // The total above would let one hand be too full and another too empty, so each hand also
        // gets its own limit.
        const int most = drawing ? kHandSlots : kDealtCards;
        if (n < 1 || n > most)
            return seat(p) + " holds " + num(n) + " cards in " + phaseName(t.phase) + ", not 1.." +
                   num(most) + (p == onTurn ? " (on turn)" : "");
        if (!t.playerData_didOpenned[p] && n != most)
            return seat(p) + " has not opened but holds " + num(n) + " cards, not " + num(most) +
                   " (only melds take cards from a hand)";
    }

    // card_index 105 leaves 105 - 105 = 0. An empty deck is accepted in MayDiscard, because the
    // last card may just have been drawn.
    const int deckLeft = kDeckSize - 1 - t.card_index;
    if (t.phase == Phase::MayDraw && deckLeft == 0)
        return "MayDraw with the deck empty (the hand ends when the deck runs out)";

    // Set only between player 0's draw and its discard, and only while the card is in the hand.
    // Code that lays the card or ends the turn has to reset it to kEmpty.
    if (t.takenDiscard != kEmpty) {
        if (!validCode(t.takenDiscard))
            return "takenDiscard " + num(t.takenDiscard) + " is not a card";
        if (onTurn != kHumanPlayer || !drawn)
            return "takenDiscard " + cardName(t.takenDiscard) +
                   " outside player 0's turn after drawing";
        bool inHand = false;
        // The comparison is by code, so the other copy of the same card satisfies it as well.
        for (int code : t.playerCards[kHumanPlayer]) inHand = inHand || code == t.takenDiscard;
        if (!inHand)
            return "takenDiscard " + cardName(t.takenDiscard) + " is not in player 0's hand";
    }
    // Unlike takenDiscard, this is not looked for in a hand, so it may still name a card that has
    // been laid or discarded, even at the hand end.
    if (t.lastDrawn != kEmpty) {
        if (!validCode(t.lastDrawn)) return "lastDrawn " + num(t.lastDrawn) + " is not a card";
        if (t.phase == Phase::MayDraw)
            return "lastDrawn " + cardName(t.lastDrawn) + " before the draw";
    }
    // The flag doubles the multiplier in checkPoints, so it is accepted only for a player on turn
    // who has drawn and opened.
    if (t.IS_OPENNED_AND_FINISHED) {
        if (t.phase == Phase::MayDraw)
            return "IS_OPENNED_AND_FINISHED before " + seat(onTurn) + " has drawn";
        if (!t.playerData_didOpenned[onTurn])
            return "IS_OPENNED_AND_FINISHED but " + seat(onTurn) + " on turn has not opened";
    }
    return "";
}

// How the hand ended, against the phase.
std::string checkHandEnd(const Table& t) {
    const HandEndRecord& end = t.handEnd;
    // The flag and the phase record the same fact, so code that changes one must change the other
    // before the table is checked again.
    if (end.ended != (t.phase == Phase::HandOver))
        return std::string("handEnd.ended ") + (end.ended ? "true" : "false") + " in " +
               phaseName(t.phase);
    if (!end.ended) {
        if (end.finisher != -1 || end.cardNum != -1)
            return "handEnd names finisher " + num(end.finisher) + " and card " + num(end.cardNum) +
                   " of a hand not ended";
        return "";
    }
    // With no finisher, the only way a hand ends is an empty deck, which means card_index 105.
    if (end.finisher == -1) {
        if (end.cardNum != -1) return "handEnd has card " + num(end.cardNum) + " but no finisher";
        if (t.card_index != kDeckSize - 1)
            return "the hand ended with nobody finishing and " + num(kDeckSize - 1 - t.card_index) +
                   " cards left in the deck";
        return "";
    }
    // The seat and the card are tested before they are used: the seat indexes
    // playerData_didOpenned below, and the card is named in a message.
    if (!validSeat(end.finisher)) return "handEnd.finisher " + num(end.finisher) + " outside -1..3";
    if (!validCode(end.cardNum))
        return "handEnd.cardNum " + num(end.cardNum) + " is not the finisher's card";
    // The turn must not pass on after a finish. checkTurn counts on this when it ties
    // IS_OPENNED_AND_FINISHED to the player on turn.
    if (end.finisher != t.in_game_player_turn)
        return "the finisher " + seat(end.finisher) + " is not on turn (" +
               seat(t.in_game_player_turn) + " is)";
    // The empty pile is tested first because back() needs an element.
    if (t.droppedCards.empty() || t.droppedCards.back() != end.cardNum)
        return "the finishing discard " + cardName(end.cardNum) + " is not the top of the pile";
    if (!t.playerData_didOpenned[end.finisher])
        return "the finisher " + seat(end.finisher) + " has not opened";
    return "";
}

// The openings and the table melds.
std::string checkOpenings(const Table& t) {
    // The flags of all players are gathered before the melds are read, since a series opener's
    // right to lay a pair depends on what the others did.
    bool anyPairs = false;
    std::array<bool, kPlayerCount> ownsMeld{};
    bool anySeries = false;
    for (int p = 0; p < kPlayerCount; ++p) {
        if (t.playerData_isPair[p] && !t.playerData_didOpenned[p])
            return seat(p) + " opened with pairs but has not opened";
        anyPairs = anyPairs || t.playerData_isPair[p];
        anySeries = anySeries || (t.playerData_didOpenned[p] && !t.playerData_isPair[p]);
    }
    // isPairOpenned repeats what the player flags say, so it has to be set together with the first
    // playerData_isPair.
    if (t.isPairOpenned != anyPairs)
        return std::string("isPairOpenned is ") + (t.isPairOpenned ? "true" : "false") + " but " +
               (anyPairs ? "a player" : "nobody") + " opened with pairs";
    // Until player 0 opens, isClickedCiftButton may stand either way. After that it must agree
    // with the kind of opening.
    if (t.playerData_isPair[kHumanPlayer] && !t.isClickedCiftButton)
        return "player 0 opened with pairs without isClickedCiftButton";
    if (t.isClickedCiftButton && t.playerData_didOpenned[kHumanPlayer] &&
        !t.playerData_isPair[kHumanPlayer])
        return "player 0 plays pairs (isClickedCiftButton) but opened with series";

    for (std::size_t m = 0; m < t.middleCardSetList.size(); ++m) {
        const TableMeld& meld = t.middleCardSetList[m];
        const std::string name = "table meld " + num(static_cast<long long>(m));
        const std::string why = melds::describeInvalidMeld(meld);
        if (!why.empty()) return name + ": " + why;
        const int owner = meld.owner;
        // checkRanges does not look at the owner, so it is tested here before it indexes the
        // player arrays.
        if (!validSeat(owner)) return name + " has owner " + num(owner);
        if (!t.playerData_didOpenned[owner])
            return name + " " + melds::meldText(meld) + " belongs to " + seat(owner) +
                   ", who has not opened";
        ownsMeld[owner] = true;
        const bool pair = meld.setType == kSetPair;
        // A pairs opener lays pairs only; a series opener lays pairs only once somebody
        // opened with pairs.
        if (!pair && t.playerData_isPair[owner])
            return name + " " + melds::meldText(meld) + " of " + seat(owner) +
                   ", who opened with pairs";
        if (pair && !t.playerData_isPair[owner] && !anyPairs)
            return name + " " + melds::meldText(meld) + " of " + seat(owner) +
                   ", who opened with series, while nobody opened with pairs";
    }
    for (int p = 0; p < kPlayerCount; ++p) {
        if (t.playerData_didOpenned[p] && !ownsMeld[p])
            return seat(p) + " opened but owns no table meld";
    }

    // The limits are 51 and 14 * 11 + 1 = 155.
    if (t.minTotalOpen < kOpeningMinimums[0] || t.minTotalOpen > kMaxMinTotalOpen)
        return "minTotalOpen " + num(t.minTotalOpen) + " outside " + num(kOpeningMinimums[0]) +
               ".." + num(kMaxMinTotalOpen);
    if (t.minTotalOpenPair < kStartMinTotalOpenPair || t.minTotalOpenPair > kMaxMinTotalOpenPair)
        return "minTotalOpenPair " + num(t.minTotalOpenPair) + " outside " +
               num(kStartMinTotalOpenPair) + ".." + num(kMaxMinTotalOpenPair);
    // Only an opening raises them (with doubling); the hand starts at the option.
    if (!anySeries) {
        // An opening worth 60 raises the bar to 61 under doubling. If nobody opened with series,
        // 61 has no source and is refused. The pairs bar starts at one fixed number, so a single
        // comparison is enough for it below.
        bool option = false;
        for (int m : kOpeningMinimums) option = option || m == t.minTotalOpen;
        if (!option)
            return "minTotalOpen " + num(t.minTotalOpen) +
                   " is raised but nobody opened with series";
    }
    if (!anyPairs && t.minTotalOpenPair != kStartMinTotalOpenPair)
        return "minTotalOpenPair " + num(t.minTotalOpenPair) +
               " is raised but nobody opened with pairs";
    return "";
}

// Whether one row entry of a scored hand adds up: the multiplied score plus the
// penalties of the hand (multiples of 51).
bool penaltiesOnTop(int row, int score) {
    // The first test is needed because a row that is 51 too low also leaves a remainder of 0. With
    // a score of 53, a row of 155 passes, as the extra 102 is two penalties, while a row of 2 does
    // not.
    return row >= score && (row - score) % kDiscardPenalty == 0;
}

// The per-hand rows and the totals.
std::string checkPoints(const Table& t) {
    const int hand = t.numOfPlayedGame;
    for (int h = 0; h <= kMaxHandNumber; ++h) {
        for (int p = 0; p < kPlayerCount; ++p) {
            const int pos = t.playerPointDatas_positive[h][p];
            const int neg = t.playerPointDatas_negative[h][p];
            const std::string where = " of " + seat(p) + " in hand " + num(h);
            if ((h == 0 || h > hand) && (pos != 0 || neg != 0))
                return "points" + where + (h == 0 ? " (row 0 is unused)" : " not played yet");
            if (pos < 0) return "negative penalty row " + num(pos) + where;
        }
        if (h == 0 || h > hand) continue;
        // The bonus row: the finisher's -100 times 1, 2, 4 or 8, nothing for the others.
        int bonuses = 0;
        // One player at most finishes a hand, and a hand that ran out of cards has no bonus, so
        // one entry other than 0 is the limit.
        for (int p = 0; p < kPlayerCount; ++p) {
            const int neg = t.playerPointDatas_negative[h][p];
            if (neg == 0) continue;
            ++bonuses;
            if (neg != kFinisherBonus && neg != 2 * kFinisherBonus && neg != 4 * kFinisherBonus &&
                neg != 8 * kFinisherBonus)
                return "bonus " + num(neg) + " of " + seat(p) + " in hand " + num(h) +
                       " is not -100 times 1, 2, 4 or 8";
        }
        if (bonuses > 1) return "more than one finisher's bonus in hand " + num(h);
    }

    // Adds up rows 1 to scored for each player. With 0 it gives zeros, which is what the totals
    // must be during the first hand.
    auto totalsOf = [&t](int scored) {
        std::array<int, kPlayerCount> totals{};
        for (int p = 0; p < kPlayerCount; ++p) {
            for (int h = 1; h <= scored; ++h) {
                totals[p] =
                    addSaturated(totals[p], addSaturated(t.playerPointDatas_negative[h][p],
                                                         t.playerPointDatas_positive[h][p]));
            }
        }
        return totals;
    };
    // The hand on the table is scored when it ends; until then its rows hold only
    // the penalties for discards that fitted a meld.
    // A scored hand always leaves points in its rows (a bonus, or cards or 100 to pay).
    bool rowsWritten = false;
    for (int p = 0; p < kPlayerCount; ++p) {
        rowsWritten = rowsWritten || t.playerPointDatas_negative[hand][p] != 0 ||
                      t.playerPointDatas_positive[hand][p] != 0;
    }
    // The phase alone does not tell whether the hand has been scored, so the totals decide by
    // including its rows or not. When those rows are all 0, both sums are equal and rowsWritten
    // settles it. A lone penalty of 51 that is not yet in the totals makes them differ, and the
    // hand counts as not scored.
    const bool scored =
        t.phase == Phase::HandOver && rowsWritten && totalsOf(hand) == t.playersTotalPoints;
    const std::array<int, kPlayerCount> before = totalsOf(hand - 1);
    if (!scored && before != t.playersTotalPoints) {
        for (int p = 0; p < kPlayerCount; ++p) {
            if (before[p] != t.playersTotalPoints[p])
                return "total " + num(t.playersTotalPoints[p]) + " of " + seat(p) + " is not " +
                       num(before[p]) + ", the sum of its rows of the hands scored";
        }
    }
    if (!scored) {
        for (int p = 0; p < kPlayerCount; ++p) {
            if (t.playerPointDatas_negative[hand][p] != 0)
                return "a finisher's bonus for " + seat(p) + " in hand " + num(hand) +
                       ", which is not scored";
            if (t.playerPointDatas_positive[hand][p] % kDiscardPenalty != 0)
                return "penalties " + num(t.playerPointDatas_positive[hand][p]) + " of " + seat(p) +
                       " in hand " + num(hand) + " are not a multiple of 51";
        }
        return "";
    }

    // The hand just scored: every row again from the cards left and the openings.
    const int f = t.handEnd.finisher;
    // With nobody finishing, f is -1, which matches no player, and m stays 1. A pairs opener who
    // finishes with the joker while IS_OPENNED_AND_FINISHED is set reaches 2 * 2 * 2 = 8, a bonus
    // of -800.
    int m = 1;
    if (f >= 0) {
        if (t.handEnd.cardNum == kJoker) m *= 2;
        if (t.playerData_isPair[f]) m *= 2;
        if (t.IS_OPENNED_AND_FINISHED) m *= 2;
    }
    for (int p = 0; p < kPlayerCount; ++p) {
        const int neg = t.playerPointDatas_negative[hand][p];
        const int pos = t.playerPointDatas_positive[hand][p];
        const int bonus = p == f ? kFinisherBonus * m : 0;
        if (neg != bonus)
            return "bonus " + num(neg) + " of " + seat(p) + " in hand " + num(hand) + ", not " +
                   num(bonus);
        // The finisher keeps 0, so its positive row holds penalties alone. With m at 2, a pairs
        // opener left with 20 points scores 2 * 20 * 2 = 80, and a player who has not opened
        // scores 200.
        int score = 0;
        if (p != f) {
            if (!t.playerData_didOpenned[p]) {
                score = kUnopenedPenalty * m;
            } else {
                score = m * leftPoints(t.playerCards[p]) * (t.playerData_isPair[p] ? 2 : 1);
            }
        }
        if (!penaltiesOnTop(pos, score))
            return "points " + num(pos) + " of " + seat(p) + " in hand " + num(hand) +
                   " are not its score " + num(score) + " plus penalties of 51";
    }
    return "";
}

}  // namespace

// The order matters. checkRanges bounds the indexes and codes the others use, and checkHandEnd
// must precede checkTurn and checkPoints, which take the finisher as a valid seat or -1. The first
// part with something to say ends the check, and an empty result means that no part objected.
std::string Table::check() const {
    for (auto part :
         {checkRanges, checkCards, checkHandEnd, checkTurn, checkOpenings, checkPoints}) {
        std::string why = part(*this);
        if (!why.empty()) return why;
    }
    return "";
}

}  // namespace lumora
