/*
 * Drives a headless table frame by frame and has a scene checker compare it with the rules as
 * turns and hands finish. RunCheckedPlay owns the loop, the timing and the stall limit, while its
 * caller supplies the condition that ends the run. RunWatchedMatches is such a caller: it stops on
 * the watch player's own state and then copies that player's counts into the result.
 */
#include "app/modes/WatchRun.h"

#include <chrono>

#include "app/modes/SceneCheck.h"
#include "app/modes/WatchPlayer.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessBackend.h"
#include "shell/GameManager.h"

namespace lumora::match {

WatchRunResult RunCheckedPlay(engine::HeadlessBackend& backend, GameManager& gm,
                              const std::function<bool()>& done, double stallSeconds) {
    WatchRunResult result;
    SceneChecker checker;
    engine::Handle<GameManager> manager(&gm);
    // The hook holds references to this function's locals, so it has to be cleared again before
    // returning. It runs inside Step, and leaves a failure that is already recorded in place.
    gm.match.afterHandCleanUp = [&result, &checker] {
        if (result.failure.empty()) result.failure = checker.afterCleanUp();
    };

    const auto start = std::chrono::steady_clock::now();
    const double virtualStart = engine::Time::unscaledTime();
    long long checked = gm.match.turnsPassed;
    double lastTurn = virtualStart;
    while (result.failure.empty() && !done()) {
        backend.Step();
        // A step can destroy the controller, so the handle is tested before gm is touched again.
        if (!manager) {
            result.failure = "the table controller is gone";
            break;
        }
        // Several turns finished within one step get a single check.
        if (gm.match.turnsPassed != checked) {
            checked = gm.match.turnsPassed;
            lastTurn = engine::Time::unscaledTime();
            result.failure = checker.afterTurn(gm);
        } else if (engine::Time::unscaledTime() - lastTurn > stallSeconds) {
            result.failure = "no turn was completed for " + std::to_string(stallSeconds) + " s";
        }
    }
    if (manager) gm.match.afterHandCleanUp = nullptr;
    result.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.virtualSeconds = engine::Time::unscaledTime() - virtualStart;
    result.turns = checked;
    return result;
}

WatchRunResult RunWatchedMatches(engine::HeadlessBackend& backend, GameManager& gm,
                                 WatchPlayer& watch, double stallSeconds) {
    // watch may be read only while this handle is set; if the player goes with its controller,
    // matches and hands stay 0.
    engine::Handle<WatchPlayer> player(&watch);
    WatchRunResult result = RunCheckedPlay(
        backend, gm, [player] { return !player || player->done() || !player->failure.empty(); },
        stallSeconds);
    if (player) {
        result.matches = watch.matchesFinished;
        result.hands = watch.handsFinished;
        if (result.failure.empty()) result.failure = watch.failure;
    }
    return result;
}

}  // namespace lumora::match
