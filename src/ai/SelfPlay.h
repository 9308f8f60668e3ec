#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Card.h"
#include "core/GameCore.h"
#include "core/MiddleCardSet.h"
#include "rules/Table.h"

namespace lumora::selfplay {

// Whole matches with no scene: seats 1..3 play GameAI.BotAI, seat 0 a simple
// stand-in for the human (see humanStandInTurn). After every turn the rule state is
// checked; the first violation stops the run with a message to replay it.
struct Options {
    uint64_t seed = 1;  // match m is seeded with seed + m, so one match replays alone
    int matches = 1;
    int length = 3;    // hands per match: 1, 3, 5 or 7
    int minimum = 51;  // opening minimum: 51, 71, 81 or 101
    bool doubling = false;
    bool takeDiscard = false;  // let the bots take the top discard
    bool checkInvariants = true;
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
};

// Checks of the rule state between turns. Each returns "" when it holds, else a
// description of what is wrong. The table overloads check the driver's table; the
// others the static rule state the scene still plays on.
std::string checkCardConservation(const Table& table);
std::string checkTableMelds(const Table& table);
std::string checkHandSizes(const Table& table);
std::string checkScores(const Table& table, int handsScored);
std::string checkCardConservation();
std::string checkTableMelds();
std::string checkHandSizes();
// Totals equal the per-hand rows of hands 1..handsScored.
std::string checkScores(int handsScored);
// A table meld is a run of one suit in consecutive ranks (no ace-two wrap), a group
// of one rank in distinct suits of at most four, or a pair of equal cards or with a
// joker; jokers stand for cards that exist. Returns "" when valid.
std::string describeInvalidMeld(const MiddleCardSet& meld);

// One turn of seat 0's stand-in. Policy: draw from the closed deck (unless it holds
// 15 cards as the starter); arrange the rack with the bots' arrangement mode; read
// the rows with meld detection and lay the series when the opening rules allow
// (minimum on the first opening, a card left to discard, series only after a series
// opening); otherwise lay the pairs of the sorted hand when they reach the pair
// minimum (pairs only after a pairs opening); once opened, add every non-joker card
// that fits a table meld while two or more cards remain; discard by findThrowTile
// among the cards that fit no meld (all cards when every card fits), with the 51-point
// penalty for an addable card. Every step is a move applied to the table. Counts
// openings and penalties into stats; false when it found no card to discard or the
// table refused one of its moves (refusal, when given, says which).
bool humanStandInTurn(Table& table, Stats& stats, std::string* refusal = nullptr);

// The stand-in's turn in steps: after the draw, standInLayDown lays what the policy
// lays (openings, then additions); standInChooseDiscard names the card it would
// discard (kEmpty when the hand is empty). humanStandInTurn is the draw, these two
// and the discard. The overload without a table reads the static rule state (the
// watch driver plays the scene with it).
bool standInLayDown(Table& table, Stats& stats, std::string* refusal = nullptr);
int standInChooseDiscard(const Table& table);
int standInChooseDiscard();

// One computer player's turn on the table, for now through today's bots: the table is
// copied into the static rule state, GameAI::BotAI plays, the state is copied back and
// the turn is closed on the table (hand end and scoring, or the turn passing).
// beforeTurn (may be empty) runs once the static state holds the position.
// Goes when the computer players decide from a SeatView and move through apply.
void botTurnThroughStatics(Table& table, int seat, const std::function<void(int)>& beforeTurn);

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

    // Called before every bot turn with the seat about to play (benchmarks record
    // positions from it).
    std::function<void(int)> beforeBotTurn;
    // Called with each dealt hand and each hand once it is over and scored (tests
    // check every position the driver reaches).
    std::function<void()> onPosition;

private:
    bool fail(const std::string& what);

    Options options_;
    Stats stats_;
    Table table_;
    std::string failure_;
    uint64_t matchSeed_ = 0;
    int turn_ = 0;
};

// The complete rule state of a hand, to replay one bot turn from a recorded position.
struct RuleSnapshot {
    std::array<int, kDeckSize> deck{};
    int card_index = 0;
    std::array<std::array<int, kHandSlots>, kPlayerCount> hands{};
    int in_game_player_turn = 0;
    int player_turn = 0;
    int numOfPlayedGame = 0;
    int minTotalOpen = 0;
    int minTotalOpenPair = 0;
    int GOSTERGE_CARD = 0;
    bool isPairOpenned = false;
    bool isKatlamali = false;
    bool IS_OPENNED_AND_FINISHED = false;
    std::array<bool, kPlayerCount> didOpenned{};
    std::array<bool, kPlayerCount> isPair{};
    std::vector<MiddleCardSet> melds;
    GameCore::PointTable positive{};
    GameCore::PointTable negative{};
    std::array<int, kPlayerCount> totals{};
    std::vector<int> dropped;
    GameCore::HandEnd handEnd;

    static RuleSnapshot capture();
    void restore() const;
};

}  // namespace lumora::selfplay
