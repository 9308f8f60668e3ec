#pragma once
// The parts of an --autoplay run that belong to the rack: the pointer player on
// the table, the rack's own check after every turn, and the summary line.
#include <chrono>
#include <cstdint>
#include <string>

#include "app/modes/SceneCheck.h"
#include "app/modes/WatchRun.h"
#include "engine/Handle.h"
#include "shell/GameManager.h"

namespace engine {
class HeadlessBackend;
}

namespace lumora::rack {

class PointerPlayer;

// Puts the pointer player on the table. Headless it feeds a whole gesture per
// frame; in a window one pointer event per frame, so the moves can be followed.
PointerPlayer* AddPointerPlayer(GameManager& gm, int matches, uint64_t seed, bool headless);

// After a turn: the hand, the rack's records and its rows agree, and no card is
// held or on its way to the rack. "" when all holds.
std::string CheckRackAfterTurn(const GameManager& gm);

// The checks of an autoplay run, for a caller that steps the frames itself (the
// browser must hand control back to the page between frames): the table's checks
// after every turn and at every clean-up, and the rack's own.
class AutoplayRun {
public:
    AutoplayRun(GameManager& gm, PointerPlayer& player, double stallSeconds = 600.0);
    ~AutoplayRun();
    AutoplayRun(const AutoplayRun&) = delete;
    AutoplayRun& operator=(const AutoplayRun&) = delete;

    // Whether another frame is wanted: no check failed and matches are left to play.
    bool running() const;
    // After every frame.
    void AfterFrame();
    // The result so far (wall time counted from the start).
    lumora::match::WatchRunResult Result() const;

private:
    lumora::match::WatchRunResult result_;
    lumora::match::SceneChecker checker_;
    engine::Handle<GameManager> manager_;
    PointerPlayer& player_;
    double stallSeconds_;
    std::chrono::steady_clock::time_point start_;
    long long checked_ = 0;
    double lastTurn_ = 0.0;
};

// Steps `backend` until the player has played its matches or a check fails.
lumora::match::WatchRunResult RunAutoplayMatches(engine::HeadlessBackend& backend, GameManager& gm,
                                                 PointerPlayer& player,
                                                 double stallSeconds = 600.0);

// The run's summary: matches, hands, the human's openings by series and by pairs,
// additions, jokers taken, refused moves by message, hands per second.
std::string AutoplaySummary(const GameManager& gm, const PointerPlayer& player, long long turns,
                            double wallSeconds, uint64_t seed);

}  // namespace lumora::rack
