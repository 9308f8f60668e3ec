/*
 * Sets up a pointer player on the table, watches a run of matches frame by frame and turns the
 * outcome into text. The run object hooks the match's clean-up callback when built; after that,
 * AfterFrame must follow each engine step, because it notices finished turns, the player getting
 * stuck and stalls. The failure text is shared by these checks, and once it is non-empty running()
 * returns false. RunAutoplayMatches is the ready-made loop for a headless backend.
 */
#include "app/modes/Autoplay.h"

#include <chrono>
#include <cstdio>

#include "app/modes/PointerPlayer.h"
#include "app/modes/SceneCheck.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessBackend.h"
#include "shell/GameManager.h"

namespace lumora::rack {

PointerPlayer* AddPointerPlayer(GameManager& gm, int matches, uint64_t seed, bool headless) {
    auto* player = gm.gameObject()->AddComponent<PointerPlayer>(gm);
    player->matchesToPlay = matches;
    player->seed = seed;
    player->wholeGesturePerFrame = headless;
    // The pointer player makes its discards as the rules take them, unasked.
    gm.hints.warnBeforeDiscard = false;
    if (!headless) {
        // A person watching needs time to see each move.
        player->gapSeconds = 0.5;
        // Counted from the first look at a shown hand-end button, so the result stays on screen
        // this long before the press.
        player->buttonSeconds = 2.5;
    }
    return player;
}

std::string CheckRackAfterTurn(const GameManager& gm) {
    std::string why = gm.rack.CheckRackRecords();
    if (!why.empty()) return "rack: " + why;
    if (gm.rack.draggingCard) return "rack: a card is still held after the turn";
    if (gm.tableArea.jokersInFlight != 0) return "rack: a joker is still on its way after the turn";
    return "";
}

// Starting from the match's current turn count keeps the first AfterFrame from taking earlier
// turns for a new one.
AutoplayRun::AutoplayRun(GameManager& gm, PointerPlayer& player, double stallSeconds)
    : manager_(&gm),
      player_(player),
      stallSeconds_(stallSeconds),
      start_(std::chrono::steady_clock::now()),
      checked_(gm.match.turnsPassed),
      lastTurn_(engine::Time::unscaledTime()) {
    // The callback holds a raw this, so the run must stay at one address and the destructor has to
    // unhook it. A failure already recorded is kept and the clean-up check skipped.
    gm.match.afterHandCleanUp = [this] {
        if (result_.failure.empty()) result_.failure = checker_.afterCleanUp();
    };
}

AutoplayRun::~AutoplayRun() {
    if (GameManager* gm = manager_.Get()) gm->match.afterHandCleanUp = nullptr;
}

bool AutoplayRun::running() const {
    return result_.failure.empty() && !player_.done();
}

void AutoplayRun::AfterFrame() {
    GameManager* gm = manager_.Get();
    if (!gm) {
        if (result_.failure.empty()) result_.failure = "the table controller is gone";
        return;
    }
    if (!player_.stuck().empty()) result_.failure = player_.stuck();
    // Turns are noticed by a change in the counter, so several turns within one frame get a single
    // check. Without a change the stall clock runs on: with a limit of 600 and the last turn seen
    // at 100 s, the first frame past 700 s fails.
    if (gm->match.turnsPassed != checked_) {
        checked_ = gm->match.turnsPassed;
        lastTurn_ = engine::Time::unscaledTime();
        if (result_.failure.empty()) result_.failure = checker_.afterTurn(*gm);
        if (result_.failure.empty()) result_.failure = CheckRackAfterTurn(*gm);
    } else if (engine::Time::unscaledTime() - lastTurn_ > stallSeconds_) {
        result_.failure = "no turn was completed for " + std::to_string(stallSeconds_) + " s";
    }
}

lumora::match::WatchRunResult AutoplayRun::Result() const {
    lumora::match::WatchRunResult result = result_;
    // Real elapsed time, unlike the stall limit, which follows the engine's unscaled clock.
    result.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    result.matches = player_.matchesFinished;
    result.hands = player_.handsFinished;
    result.turns = checked_;
    return result;
}

lumora::match::WatchRunResult RunAutoplayMatches(engine::HeadlessBackend& backend, GameManager& gm,
                                                 PointerPlayer& player, double stallSeconds) {
    AutoplayRun run(gm, player, stallSeconds);
    while (run.running()) {
        backend.Step();
        run.AfterFrame();
    }
    return run.Result();
}

std::string AutoplaySummary(const GameManager& gm, const PointerPlayer& player, long long turns,
                            double wallSeconds, uint64_t seed) {
    char line[256];
    // The rate falls back to 0.0 when no time has passed, avoiding a division by zero.
    std::snprintf(
        line, sizeof line,
        "autoplay: %d matches, %d hands, %lld turns in %.3f s, %.1f hands/s (seed %llu)\n",
        player.matchesFinished, player.handsFinished, turns, wallSeconds,
        wallSeconds > 0 ? player.handsFinished / wallSeconds : 0.0,
        static_cast<unsigned long long>(seed));
    std::string out = line;
    std::snprintf(line, sizeof line,
                  "  seat 0: openings %d by series, %d by pairs; additions %d; jokers taken %d; "
                  "%lld gestures\n",
                  gm.rack.rackOpeningsSeries, gm.rack.rackOpeningsPairs, gm.rack.rackAdditions, gm.rack.rackJokersTaken,
                  player.gestures);
    out += line;
    out += "  messages:";
    if (gm.rack.rackMessages.empty()) out += " none";
    for (const auto& [key, count] : gm.rack.rackMessages) {
        // Works on a copy because the map's key is const; line breaks become spaces, so a key
        // "A\nB" counted 3 times prints as "A B" 3; on the one messages line.
        std::string shown = key;
        for (char& c : shown)
            if (c == '\n') c = ' ';
        out += " \"" + shown + "\" " + std::to_string(count) + ";";
    }
    out += "\n";
    return out;
}

}  // namespace lumora::rack
