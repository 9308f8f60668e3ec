/*
 * Attaches a scripted pointer player to the table, runs it frame by frame while checking scene and
 * rack, and formats a text summary. AddPointerPlayer comes first; RunAutoplayMatches then steps
 * the backend until that player is done or a failure text is set. CheckRackAfterTurn supplies the
 * rack's part of the check once the turn count has moved. The summary reads its counters straight
 * from the controller and the player, so both must still exist then.
 */
#include "rack/Autoplay.h"

#include <chrono>
#include <cstdio>

#include "engine/Time.h"
#include "engine/headless/HeadlessBackend.h"
#include "match/SceneCheck.h"
#include "rack/PointerPlayer.h"
#include "shell/GameManager.h"

namespace lumora::rack {

PointerPlayer* AddPointerPlayer(GameManager& gm, int matches, uint64_t seed, bool headless) {
    auto* player = gm.gameObject()->AddComponent<PointerPlayer>();
    player->matchesToPlay = matches;
    player->seed = seed;
    player->wholeGesturePerFrame = headless;
    if (!headless) {
        // A person watching needs time to see each move.
        player->gapSeconds = 0.5;
        player->buttonSeconds = 2.5;
    }
    return player;
}

// Returns the first problem found, or an empty string. Record mismatches are reported ahead of a
// card still held or a joker still in flight.
std::string CheckRackAfterTurn(const GameManager& gm) {
    std::string why = gm.CheckRackRecords();
    if (!why.empty()) return "rack: " + why;
    if (gm.draggingCard) return "rack: a card is still held after the turn";
    if (gm.jokersInFlight != 0) return "rack: a joker is still on its way after the turn";
    return "";
}

lumora::match::WatchRunResult RunAutoplayMatches(engine::HeadlessBackend& backend, GameManager& gm,
                                                 PointerPlayer& player, double stallSeconds) {
    lumora::match::WatchRunResult result;
    lumora::match::SceneChecker checker;
    // A step may destroy the controller; the handle then tests false and the loop ends before gm
    // is touched again.
    engine::Handle<GameManager> manager(&gm);
    // Holds references to two locals, so it must be cleared before this function returns.
    gm.afterHandCleanUp = [&result, &checker] {
        if (result.failure.empty()) result.failure = checker.afterCleanUp();
    };
    const auto start = std::chrono::steady_clock::now();
    // Turns passed before the run trigger no check, yet they stay in the reported total.
    long long checked = gm.turnsPassed;
    double lastTurn = engine::Time::unscaledTime();
    while (result.failure.empty() && !player.done()) {
        backend.Step();
        if (!manager) {
            result.failure = "the table controller is gone";
            break;
        }
        if (!player.stuck().empty()) result.failure = player.stuck();
        // Several turns passed in one step share a single check. A changed count also restarts the
        // stall clock, which runs on engine time, not wall time.
        if (gm.turnsPassed != checked) {
            checked = gm.turnsPassed;
            lastTurn = engine::Time::unscaledTime();
            if (result.failure.empty()) result.failure = checker.afterTurn(gm);
            if (result.failure.empty()) result.failure = CheckRackAfterTurn(gm);
        } else if (engine::Time::unscaledTime() - lastTurn > stallSeconds) {
            result.failure = "no turn was completed for " + std::to_string(stallSeconds) + " s";
        }
    }
    if (manager) gm.afterHandCleanUp = nullptr;
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.matches = player.matchesFinished;
    result.hands = player.handsFinished;
    // Taken from the local count because gm may no longer exist here.
    result.turns = checked;
    return result;
}

std::string AutoplaySummary(const GameManager& gm, const PointerPlayer& player, long long turns,
                            double wallSeconds, uint64_t seed) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "autoplay: %d matches, %d hands, %lld turns in %.3f s, %.1f hands/s (seed %llu)\n",
                  player.matchesFinished, player.handsFinished, turns, wallSeconds,
                  wallSeconds > 0 ? player.handsFinished / wallSeconds : 0.0,
                  static_cast<unsigned long long>(seed));
    std::string out = line;
    std::snprintf(line, sizeof line,
                  "  seat 0: openings %d by series, %d by pairs; additions %d; jokers taken %d; "
                  "%lld gestures\n",
                  gm.rackOpeningsSeries, gm.rackOpeningsPairs, gm.rackAdditions, gm.rackJokersTaken,
                  player.gestures);
    out += line;
    out += "  messages:";
    if (gm.rackMessages.empty()) out += " none";
    for (const auto& [key, count] : gm.rackMessages) {
        // Works on a copy, since the map's key is const; each message stays on one line.
        std::string shown = key;
        for (char& c : shown)
            if (c == '\n') c = ' ';
        out += " \"" + shown + "\" " + std::to_string(count) + ";";
    }
    out += "\n";
    return out;
}

}  // namespace lumora::rack
