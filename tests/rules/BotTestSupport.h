/*
 * Turns recorded text back into values and values back into text, so that bot tests can compare
 * moves and views with stored ones. A data file becomes lines through dataLines, a line becomes
 * fields through split, and a field of numbers becomes ints through numberList, with csv as the
 * way back. sameMove and sameView compare field by field, and moveText words a move for messages.
 * The helpers share no state.
 */
#pragma once
// Reading the recorded data files, and comparisons and text of moves and views for the
// computer players' tests.
#include <gtest/gtest.h>
#include <zlib.h>

#include <sstream>
#include <string>
#include <vector>

#include "rules/Card.h"
#include "rules/Table.h"

namespace lumora::testing {

// The lines of a gzip-compressed file in tests/rules/data.
inline std::vector<std::string> dataLines(const std::string& name) {
    // A file that can't be opened gives an empty list, the same result as an empty file, so a test
    // should check that it got lines.
    std::vector<std::string> lines;
    gzFile f = gzopen((std::string(LUMORA_TEST_DATA) + "/" + name).c_str(), "rb");
    if (f == nullptr) return lines;
    std::string line;
    char buffer[8192];
    while (gzgets(f, buffer, sizeof buffer) != nullptr) {
        // gzgets returns at most 8191 characters a call, so a longer line arrives in pieces that
        // are joined until its newline comes.
        line += buffer;
        if (line.empty() || line.back() != '\n') continue;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        lines.push_back(line);
        line.clear();
    }
    // Keeps a last line that has no newline at its end.
    if (!line.empty()) lines.push_back(line);
    gzclose(f);
    return lines;
}

inline std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> out;
    std::string item;
    std::stringstream in(text);
    while (std::getline(in, item, sep)) out.push_back(item);
    // getline yields no item after a final separator, so "a,b," would lose its empty last field;
    // with this it gives "a", "b" and "".
    if (!text.empty() && text.back() == sep) out.push_back("");
    return out;
}

inline std::vector<int> numberList(const std::string& text) {
    std::vector<int> out;
    for (const std::string& s : split(text, ',')) {
        // Empty items are skipped, so "3,,5" gives 3 and 5, while text that is no number makes
        // stoi throw.
        if (!s.empty()) out.push_back(std::stoi(s));
    }
    return out;
}

template <class L>
std::string csv(const L& list) {
    std::string s;
    bool first = true;
    for (auto v : list) {
        if (!first) s += ',';
        first = false;
        // The cast lets small integers, bools and enums print as numbers.
        s += std::to_string(static_cast<int>(v));
    }
    return s;
}

inline bool sameMove(const Move& a, const Move& b) {
    return a.type == b.type && a.seat == b.seat && a.card == b.card && a.slot == b.slot &&
           a.meld == b.meld && a.end == b.end && a.pairs == b.pairs && a.melds == b.melds &&
           a.slots == b.slots;
}

inline bool sameView(const SeatView& a, const SeatView& b) {
    return a.seat == b.seat && a.hand == b.hand && a.phase == b.phase && a.onTurn == b.onTurn &&
           a.lastDrawn == b.lastDrawn && a.droppedCards == b.droppedCards &&
           a.middleCardSetList == b.middleCardSetList && a.handCounts == b.handCounts &&
           a.deckCount == b.deckCount && a.GOSTERGE_CARD == b.GOSTERGE_CARD &&
           a.minTotalOpen == b.minTotalOpen && a.minTotalOpenPair == b.minTotalOpenPair &&
           a.isPairOpenned == b.isPairOpenned && a.isKatlamali == b.isKatlamali &&
           a.playerData_didOpenned == b.playerData_didOpenned &&
           a.playerData_isPair == b.playerData_isPair && a.numOfPlayedGame == b.numOfPlayedGame &&
           a.finishNum == b.finishNum && a.playersTotalPoints == b.playersTotalPoints &&
           a.player_turn == b.player_turn && a.in_game_player_turn == b.in_game_player_turn &&
           a.tempMinTotalOpen == b.tempMinTotalOpen &&
           a.playerPointDatas_positive == b.playerPointDatas_positive &&
           a.playerPointDatas_negative == b.playerPointDatas_negative;
}

inline std::string moveText(const Move& m) {
    // Indexed by the value of MoveType, so the order must follow that enum.
    static const char* names[] = {"draw", "take", "return", "discard", "open", "add", "pairs-mode"};
    std::string s = std::to_string(m.seat) + ' ' + names[static_cast<int>(m.type)];
    if (m.card != kEmpty) s += ' ' + cardName(m.card);
    if (m.meld >= 0) s += " to " + std::to_string(m.meld);
    if (m.type == MoveType::Open) {
        s += m.pairs ? " pairs" : " series";
        for (const TableMeld& meld : m.melds) {
            s += " [";
            for (std::size_t i = 0; i < meld.cardNumbers.size(); ++i) {
                if (i) s += ' ';
                s += cardName(meld.cardNumbers[i]);
            }
            s += ']';
        }
    }
    return s;
}

}  // namespace lumora::testing
