#pragma once
// Watch mode: the computer plays seat 0 too, through the table's own moves for
// seat 0: it draws from the deck, arranges the rack and opens with the rack's
// buttons when the rows allow it, adds what fits, and discards the card the
// self-play stand-in would. At the easy or hard level (the options' computer
// players) a computer player of that level decides for seat 0 whether to open, to
// add and what to discard, and the rack's buttons carry it out. After a short pause it presses the next-hand or
// new-match button as a player would, so whole matches play themselves; at some
// match ends it first takes the X2 offer and checks the points doubled once.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/modes/SelfPlay.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"

class GameManager;

class WatchPlayer : public engine::Component {
  public:
    static inline WatchPlayer* instance = nullptr;

    float thinkSeconds = 0.7f;   // before each move of seat 0
    float buttonSeconds = 2.5f;  // the score board stays this long before a button press
    // Seat 0 thinks on the frame loop: in the window a hard decision of its keeps to
    // this slice of a frame (ms); 0, for headless runs, keeps the whole budget and replays.
    double seatZeroSliceMs = 0;
    int matchesToPlay = 0;       // 0: play on; else stop pressing after this many
    int matchesFinished = 0;
    int handsFinished = 0;
    long long turnsPlayed = 0;  // seat 0's turns
    std::array<int, 4> handsWonBy{};  // hands a player finished, by seat
    int handsDeckEmpty = 0;           // hands that ended with the deck empty
    lumora::selfplay::Stats stats;
    // When set, the double-points ("X2") offer at a match end is taken on the matches
    // this seed picks (about half of them), and the rewarded ad watched to its end.
    std::optional<uint64_t> doublePointsSeed;
    int doublePointsTaken = 0;  // offers pressed
    int doublePointsPaid = 0;   // of those, matches whose points were added once more
    // Why the X2 reward went wrong (paid twice, or not at all); empty while it is right.
    std::string failure;
    // Called when a match has ended (the new-match button is up).
    std::function<void()> onMatchEnd;

    // Plays seat 0 of `gm`, the controller whose object it is added to (it goes with it).
    explicit WatchPlayer(GameManager& gm);
    WatchPlayer(const WatchPlayer&) = delete;
    ~WatchPlayer() override {
        if (instance == this) instance = nullptr;
    }

    void Update() override;
    // True once matchesToPlay matches have been played to their end.
    bool done() const { return matchesToPlay > 0 && matchesFinished >= matchesToPlay; }
    // Whether the X2 offer of match number `match` (0 = the first) is taken.
    bool TakesDoublePoints(int match) const;

  private:
    // What seat 0's player of the level would do with the hand after the draw.
    struct LevelPlan {
        bool opens = false;
        bool adds = false;
        int discard = -1;
    };
    LevelPlan PlanAtLevel(const lumora::Table& table, lumora::BotLevel level);
    lumora::BotPlayer seatZero_;  // seat 0's player at the easy or hard level
    engine::Routine PlayTurn();
    engine::Routine PressButton(bool newMatch);
    bool busy_ = false;
    double nextPanelPress_ = 0.0;  // a service panel is pressed at most twice a second
    engine::Handle<GameManager> gm_;  // null once the controller is gone
};
