#pragma once
// Card codes and small move and meld helpers shared by the rule tests.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "rules/Table.h"

namespace lumora::testing {

// Card codes by suit and face value 2..14 (11 jack, 12 queen, 13 king, 14 ace).
constexpr int D(int face) {
    return 0 * kRankCount + face - 2;
}
constexpr int C(int face) {
    return 1 * kRankCount + face - 2;
}
constexpr int H(int face) {
    return 2 * kRankCount + face - 2;
}
constexpr int S(int face) {
    return 3 * kRankCount + face - 2;
}
constexpr int J = kJoker;

inline TableMeld tableMeld(int setType, std::initializer_list<int> cards, int owner = 1) {
    TableMeld m;
    for (int code : cards) m.cardNumbers.push_back(static_cast<std::int8_t>(code));
    m.setType = static_cast<std::int8_t>(setType);
    m.owner = static_cast<std::int8_t>(owner);
    return m;
}

inline std::vector<int> cardsOf(const TableMeld& m) {
    return std::vector<int>(m.cardNumbers.begin(), m.cardNumbers.end());
}

inline Move makeMove(MoveType type, int seat, int card = kEmpty, int meld = -1) {
    Move m;
    m.type = type;
    m.seat = static_cast<std::int8_t>(seat);
    m.card = static_cast<std::int8_t>(card);
    m.meld = static_cast<std::int8_t>(meld);
    return m;
}

// The cards of a hand in slot order, empty slots left out.
inline std::vector<int> held(const Table& t, int seat) {
    std::vector<int> out;
    for (int code : t.playerCards[seat]) {
        if (code != kEmpty) out.push_back(code);
    }
    return out;
}

}  // namespace lumora::testing
