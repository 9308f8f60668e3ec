#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "rules/Card.h"
#include "rules/Table.h"
#include "rules/bots/BotPlayer.h"

namespace lumora::selfplay {

// Whole matches with no scene: seats 1..3 are the computer players (BotPlayer, one
// per seat, moving through Table::apply), seat 0 a simple stand-in for the human (see
// humanStandInTurn). After every move the table is checked (Table::check); the first
// violation stops the run with a message to replay it.
struct Options {
    uint64_t seed = 1;  // match m is seeded with seed + m, so one match replays alone
    int matches = 1;
    int length = 3;    // hands per match: 1, 3, 5 or 7
    int minimum = 51;  // opening minimum: 51, 71, 81 or 101
    bool doubling = false;
    bool takeDiscard = false;  // let the bots take the top discard
    bool checkInvariants = true;
    // A computer player at every seat, seat 0 included, at these levels (the
    // tournament); off: seat 0 is the human's stand-in and seats 1..3 play normal.
    bool botsEverywhere = false;
    std::array<BotLevel, kPlayerCount> levels{BotLevel::Normal, BotLevel::Normal,
                                              BotLevel::Normal, BotLevel::Normal};
};

struct Stats {
    int matches = 0;
    int hands = 0;
    int handsFinished = 0;   // a player discarded the last card
    int handsDeckEmpty = 0;  // the closed deck ran out
    std::array<int, kPlayerCount> finishes{};
    int openingsSeries = 0;
    int openingsPairs = 0;
    int penalties51 = 0;
    int discardsTaken = 0;
    long long turns = 0;
    int humanMatchWins = 0;
    // Per seat: first openings, 51-point penalties, and the points of every hand
    // (its penalties and cards left, less a finisher's bonus).
    std::array<int, kPlayerCount> openingsBySeat{};
    std::array<int, kPlayerCount> penaltiesBySeat{};
    std::array<long long, kPlayerCount> handPointsBySeat{};
};

// Counts what a move did into stats: first openings, penalties, discards taken.
void countEvents(const Events& events, Stats& stats);

// One turn of seat 0's stand-in. Policy: draw from the closed deck (unless it holds
// 15 cards as the starter); arrange the rack as the align button does (arrangeRack);
// read the rows with meld detection (readRackRow) and lay the series when the opening
// rules allow (minimum on the first opening, a card left to discard, series only after
// a series opening); otherwise lay the pairs of the sorted hand when they reach the
// pair minimum (pairs only after a pairs opening); once opened, add every non-joker
// card that fits a table meld while two or more cards remain; discard the highest
// card (the lowest before opening) among the cards that fit no meld (all cards when
// every card fits), with the 51-point penalty for an addable card. Every step is a
// move applied to the table. Counts openings and penalties into stats; false when it
// found no card to discard or the table refused one of its moves (refusal, when
// given, says which).
bool humanStandInTurn(Table& table, Stats& stats, std::string* refusal = nullptr);

// The stand-in's turn in steps: after the draw, standInLayDown lays what the policy
// lays (openings, then additions); standInChooseDiscard names the card it would
// discard (kEmpty when the hand is empty). humanStandInTurn is the draw, these two
// and the discard.
bool standInLayDown(Table& table, Stats& stats, std::string* refusal = nullptr);
int standInChooseDiscard(const Table& table);

// The moves of one whole turn of a seat, in the order they are made.
using TurnMoves = FixedList<Move, kMaxPlanMoves>;
// The stand-in's turn worked out on a copy of the table (nothing traced or counted):
// the moves humanStandInTurn would make from this position.
bool planStandInTurn(const Table& table, TurnMoves& moves, std::string* refusal = nullptr);

class Driver {
public:
    explicit Driver(Options options);

    // Plays options.matches matches. False at the first violation (see failure()).
    bool run();
    bool runMatch(int matchIndex);
    // One hand from the current state (the hand has been started). False on a violation.
    bool playHand();

    const Stats& stats() const { return stats_; }
    const Table& table() const { return table_; }
    const std::string& failure() const { return failure_; }

    // Called before every bot turn with the seat about to play; table() is the
    // position (benchmarks and tests record positions from it).
    std::function<void(int)> beforeBotTurn;
    // Called with each dealt hand and each hand once it is over and scored (tests
    // check every position the driver reaches).
    std::function<void()> onPosition;

private:
    bool fail(const std::string& what);
    bool botTurn(int seat);
    bool checked();

    Options options_;
    Stats stats_;
    Table table_;
    std::string failure_;
    uint64_t matchSeed_ = 0;
    int turn_ = 0;
    std::array<BotPlayer, kPlayerCount> bots_;
    SeatView view_;  // the bot on turn's view, filled anew before each of its moves
};

}  // namespace lumora::selfplay
