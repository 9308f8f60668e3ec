#pragma once
#include <algorithm>
#include <array>
#include <initializer_list>
#include <random>
#include <vector>

#include "rules/Table.h"

namespace lumora {

// Builds a position as a value for tests: say what matters (hands, melds with their
// owners, the pile, the turn and phase, openings, the indicator, the points) and the
// builder deals the rest of the 106 cards so that the result passes Table::check():
// hands not given are filled (14 cards for a player who has not opened, 15 on turn
// after drawing, what is left shared among the others), the deck keeps `deckLeft`
// cards and the cards between go under the given pile. A test that wants a broken
// position builds a good one and then breaks the field it is about.
//
//   Table t = TableBuilder()
//                 .hand(0, {D(5), D(6), D(7), S(9)})
//                 .meld(0, kSetRun, {H(2), H(3), H(4)})
//                 .turn(0, Phase::MayDiscard)
//                 .build();
class TableBuilder {
public:
    // The hand of a seat in slot order; the other slots stay empty.
    TableBuilder& hand(int seat, std::initializer_list<int> codes) {
        hands_[seat].assign(codes.begin(), codes.end());
        handGiven_[seat] = true;
        return *this;
    }
    TableBuilder& hand(int seat, const std::vector<int>& codes) {
        hands_[seat] = codes;
        handGiven_[seat] = true;
        return *this;
    }
    // A table meld in table order, laid by owner. An owner who has not opened yet
    // opens with it: with pairs for a pair, with series otherwise.
    TableBuilder& meld(int owner, int setType, std::initializer_list<int> codes) {
        melds_.push_back({std::vector<int>(codes), setType, owner});
        if (owner >= 0 && owner < kPlayerCount && !opened_[owner])
            opened(owner, setType == kSetPair);
        return *this;
    }
    TableBuilder& opened(int seat, bool pairs = false) {
        opened_[seat] = true;
        pairs_[seat] = pairs;
        return *this;
    }
    // The discard pile, oldest first: the last card is the top. Filler cards go under it.
    TableBuilder& pile(std::initializer_list<int> codes) {
        pile_.assign(codes.begin(), codes.end());
        return *this;
    }
    TableBuilder& turn(int seat, Phase phase) {
        onTurn_ = seat;
        phase_ = phase;
        return *this;
    }
    TableBuilder& starter(int seat) {
        starter_ = seat;
        return *this;
    }
    TableBuilder& indicator(int code) {
        indicator_ = code;
        return *this;
    }
    // Cards left in the closed deck (48 at the starter's first discard, 0 at the end).
    TableBuilder& deckLeft(int cards) {
        deckLeft_ = cards;
        return *this;
    }
    TableBuilder& owes(int seat, int jokers) {
        owed_[seat] = jokers;
        return *this;
    }
    // Match length, the hand being played, the opening minimum and doubling.
    TableBuilder& match(int finishNum, int hand, int minimum = 51, bool doubling = false) {
        finishNum_ = finishNum;
        hand_ = hand;
        minimum_ = minimum;
        doubling_ = doubling;
        return *this;
    }
    // The rows of one hand; the totals are the sum of the rows of the hands scored.
    TableBuilder& row(int hand, std::array<int, kPlayerCount> positive,
                      std::array<int, kPlayerCount> negative = {}) {
        positive_[hand] = positive;
        negative_[hand] = negative;
        return *this;
    }
    // The hand has ended: the finisher's last discard `card` on top of the pile
    // (finisher -1 and card -1: the deck ran out).
    TableBuilder& handOver(int finisher, int card) {
        phase_ = Phase::HandOver;
        finisher_ = finisher;
        finishCard_ = card;
        if (finisher >= 0) {
            onTurn_ = finisher;
            if (!handGiven_[finisher]) hand(finisher, {});
        } else {
            deckLeft_ = 0;
        }
        return *this;
    }
    // The ended hand is scored: its rows count in the totals.
    TableBuilder& scored() {
        scored_ = true;
        return *this;
    }
    TableBuilder& seed(unsigned seed) {
        seed_ = seed;
        return *this;
    }

    Table build() const {
        Table t;
        std::array<int, kCardCodeCount> pool{};
        pool.fill(kCopiesPerCode);
        auto take = [&pool](int code) {
            if (code >= 0 && code <= kJoker && pool[code] > 0) --pool[code];
        };
        for (const auto& h : hands_)
            for (int code : h) take(code);
        for (const Meld& m : melds_)
            for (int code : m.cards) take(code);
        for (int code : pile_) take(code);
        if (finishCard_ != kEmpty) take(finishCard_);
        for (int p = 0; p < kPlayerCount; ++p)
            for (int j = 0; j < owed_[p]; ++j) take(kJoker);
        if (indicator_ != kEmpty) take(indicator_);

        std::vector<int> rest;
        for (int code = 0; code < kCardCodeCount; ++code)
            for (int c = 0; c < pool[code]; ++c) rest.push_back(code);
        std::mt19937 rng(seed_);
        std::shuffle(rest.begin(), rest.end(), rng);
        auto next = [&rest]() {
            if (rest.empty()) return static_cast<int>(kEmpty);
            const int code = rest.back();
            rest.pop_back();
            return code;
        };
        int indicator = indicator_;
        if (indicator == kEmpty) {
            const auto it =
                std::find_if(rest.begin(), rest.end(), [](int c) { return c != kJoker; });
            if (it != rest.end()) {
                indicator = *it;
                rest.erase(it);
            }
        }

        // The hands not given: a player who has not opened holds what was dealt, the
        // others share what is left of the 57 (56 between turns).
        const bool drawn = phase_ == Phase::MayDiscard;
        std::array<std::vector<int>, kPlayerCount> hands = hands_;
        int inPlay = 0;
        for (const Meld& m : melds_) inPlay += static_cast<int>(m.cards.size());
        std::vector<int> sharing;
        for (int p = 0; p < kPlayerCount; ++p) {
            inPlay += owed_[p];
            if (!handGiven_[p] && !opened_[p]) {
                const int n = kDealtCards + (p == onTurn_ && drawn ? 1 : 0);
                for (int i = 0; i < n; ++i) hands[p].push_back(next());
            } else if (!handGiven_[p]) {
                sharing.push_back(p);
            }
            if (handGiven_[p] || !opened_[p]) inPlay += static_cast<int>(hands[p].size());
        }
        const int target = 1 + kPlayerCount * kDealtCards - (drawn ? 0 : 1);
        int share = std::max(0, target - inPlay);
        for (std::size_t k = 0; k < sharing.size(); ++k) {
            const int p = sharing[k];
            const int most = kDealtCards + (p == onTurn_ && drawn ? 1 : 0);
            const int left = static_cast<int>(sharing.size() - k);
            const int n = std::min(most, (share + left - 1) / left);
            for (int i = 0; i < n; ++i) hands[p].push_back(next());
            share -= n;
            inPlay += n;
        }

        // The pile: the cards drawn beyond those in play, the given ones on top.
        std::vector<int> pile;
        const int drawnCards = kDeckSize - 1 - deckLeft_;
        const int given = static_cast<int>(pile_.size()) + (finishCard_ != kEmpty ? 1 : 0);
        for (int i = drawnCards - inPlay - given; i > 0 && !rest.empty(); --i)
            pile.push_back(next());
        pile.insert(pile.end(), pile_.begin(), pile_.end());
        if (finishCard_ != kEmpty) pile.push_back(finishCard_);

        // The deck order: the indicator, the cards dealt and drawn, then the closed deck.
        std::vector<int> order{indicator};
        for (const auto& h : hands) order.insert(order.end(), h.begin(), h.end());
        for (const Meld& m : melds_) order.insert(order.end(), m.cards.begin(), m.cards.end());
        for (int p = 0; p < kPlayerCount; ++p)
            for (int j = 0; j < owed_[p]; ++j) order.push_back(kJoker);
        order.insert(order.end(), pile.begin(), pile.end());
        t.card_index = std::min(static_cast<int>(order.size()) - 1, kDeckSize - 1);
        order.insert(order.end(), rest.begin(), rest.end());
        for (int i = 0; i < kDeckSize; ++i)
            t.CardsInMainDeck[i] =
                static_cast<std::int8_t>(i < static_cast<int>(order.size()) ? order[i] : kEmpty);
        t.GOSTERGE_CARD = indicator;

        for (int p = 0; p < kPlayerCount; ++p) {
            t.playerCards[p].fill(kEmpty);
            for (std::size_t s = 0; s < hands[p].size() && s < kHandSlots; ++s)
                t.playerCards[p][s] = static_cast<std::int8_t>(hands[p][s]);
            t.jokersOwed[p] = static_cast<std::int8_t>(owed_[p]);
        }
        for (int code : pile) {
            if (!t.droppedCards.full()) t.droppedCards.push_back(static_cast<std::int8_t>(code));
        }
        for (const Meld& m : melds_) {
            TableMeld tm;
            for (int code : m.cards) {
                if (!tm.cardNumbers.full())
                    tm.cardNumbers.push_back(static_cast<std::int8_t>(code));
            }
            tm.setType = static_cast<std::int8_t>(m.setType);
            tm.owner = static_cast<std::int8_t>(m.owner);
            if (!t.middleCardSetList.full()) t.middleCardSetList.push_back(tm);
        }

        t.player_turn = starter_;
        t.in_game_player_turn = onTurn_;
        t.phase = phase_;
        t.playerData_didOpenned = opened_;
        t.playerData_isPair = pairs_;
        t.isPairOpenned = std::find(pairs_.begin(), pairs_.end(), true) != pairs_.end();
        t.isClickedCiftButton = pairs_[kHumanPlayer];
        t.tempMinTotalOpen = minimum_;
        t.minTotalOpen = minimum_;
        t.minTotalOpenPair = kStartMinTotalOpenPair;
        t.isKatlamali = doubling_;
        t.finishNum = finishNum_;
        t.numOfPlayedGame = hand_;
        t.playerPointDatas_positive = positive_;
        t.playerPointDatas_negative = negative_;
        const int scoredHands = hand_ - (scored_ && phase_ == Phase::HandOver ? 0 : 1);
        for (int p = 0; p < kPlayerCount; ++p) {
            for (int h = 1; h <= scoredHands && h <= kMaxHandNumber; ++h)
                t.playersTotalPoints[p] += positive_[h][p] + negative_[h][p];
        }
        if (phase_ == Phase::HandOver) t.handEnd = {true, finisher_, finishCard_};
        return t;
    }

private:
    struct Meld {
        std::vector<int> cards;
        int setType;
        int owner;
    };
    std::array<std::vector<int>, kPlayerCount> hands_{};
    std::array<bool, kPlayerCount> handGiven_{};
    std::array<bool, kPlayerCount> opened_{};
    std::array<bool, kPlayerCount> pairs_{};
    std::array<int, kPlayerCount> owed_{};
    std::vector<Meld> melds_;
    std::vector<int> pile_;
    int onTurn_ = 1;
    Phase phase_ = Phase::MayDraw;
    int starter_ = 0;
    int indicator_ = kEmpty;
    int deckLeft_ = 30;
    int finishNum_ = 3;
    int hand_ = 1;
    int minimum_ = 51;
    bool doubling_ = false;
    int finisher_ = -1;
    int finishCard_ = kEmpty;
    bool scored_ = false;
    Table::PointTable positive_{};
    Table::PointTable negative_{};
    unsigned seed_ = 1;
};

}  // namespace lumora
