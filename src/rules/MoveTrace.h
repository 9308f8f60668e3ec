/*
 * Turns moves and hand boundaries into one-line text records for the trace. Each function that
 * writes a line asks trace::on() first and returns before building any string, so a disabled trace
 * costs little more than that check. Move lines begin with the seat number, the two hand lines
 * with the word "hand". The cards() and setTypeName() helpers test nothing and supply the pieces a
 * meld line is made of.
 */
#pragma once
#include <array>
#include <string>

#include "rules/Card.h"
#include "log/Trace.h"
#include "rules/MiddleCardSet.h"

// The lines of the move trace, one function per kind of move, so that every place a
// move is applied writes it the same way.
namespace lumora::movetrace {

// The space goes in front of every card but the first, so no trailing blank appears; an empty list
// gives "[]".
inline std::string cards(const CardList& list) {
    std::string s = "[";
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) s += ' ';
        s += cardName(list[i]);
    }
    return s + "]";
}

// An unknown type yields a visible marker instead of null, so the result can be joined to a
// std::string as it is.
inline const char* setTypeName(int setType) {
    switch (setType) {
        case kSetRun: return "run";
        case kSetGroup: return "group";
        case kSetPair: return "pair";
        default: return "set?";
    }
}

// A move with one card: "draw", "take", "untake", "discard".
inline void card(int seat, const char* move, int code) {
    if (!trace::on()) return;
    trace::line(std::to_string(seat) + ' ' + move + ' ' + cardName(code));
}

inline void open(int seat, bool pairs, int amount) {
    if (!trace::on()) return;
    trace::line(std::to_string(seat) + " open " + (pairs ? "pairs " : "series ") +
                std::to_string(amount));
}

inline void meld(int seat, int index, const MiddleCardSet& set) {
    if (!trace::on()) return;
    trace::line(std::to_string(seat) + " meld " + std::to_string(index) + ' ' +
                setTypeName(set.setType) + ' ' + cards(set.cardNumbers));
}

inline void add(int seat, int index, int code, const CardList& after) {
    if (!trace::on()) return;
    trace::line(std::to_string(seat) + " add " + cardName(code) + " to " + std::to_string(index) +
                ' ' + cards(after));
}

inline void jokerBack(int seat, int index) {
    if (!trace::on()) return;
    trace::line(std::to_string(seat) + " joker back from " + std::to_string(index));
}

inline void penalty(int seat, int points) {
    if (!trace::on()) return;
    trace::line(std::to_string(seat) + " penalty " + std::to_string(points));
}

inline void pairsMode(int seat, bool on) {
    if (!trace::on()) return;
    trace::line(std::to_string(seat) + (on ? " pairs on" : " pairs off"));
}

inline void handStart(int hand, int starter, int indicator, int minimum) {
    if (!trace::on()) return;
    trace::line("hand " + std::to_string(hand) + " start " + std::to_string(starter) +
                " indicator " + cardName(indicator) + " minimum " + std::to_string(minimum));
}

// The arrays are indexed by player and printed in that order, points first, then totals.
inline void handEnd(int hand, int finisher, int code, int multiplier,
                    const std::array<int, kPlayerCount>& positive,
                    const std::array<int, kPlayerCount>& negative,
                    const std::array<int, kPlayerCount>& totals) {
    if (!trace::on()) return;
    std::string s = "hand " + std::to_string(hand) + " end " + std::to_string(finisher) + ' ' +
                    cardName(code) + " x" + std::to_string(multiplier) + " points";
    // Points are printed net: a row holding a penalty of 51 and a bonus of -200 shows as -149.
    for (int p = 0; p < kPlayerCount; ++p) s += ' ' + std::to_string(positive[p] + negative[p]);
    s += " totals";
    for (int p = 0; p < kPlayerCount; ++p) s += ' ' + std::to_string(totals[p]);
    trace::line(s);
}

}  // namespace lumora::movetrace
