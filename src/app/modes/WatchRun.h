#pragma once
// Whole watched matches on the headless backend, as fast as they go, with the
// scene checked against the rules after every turn and at every hand's clean-up.
// lumora --headless --watch, the scene tests and the benchmarks share it.
#include <functional>
#include <string>

namespace engine {
class HeadlessBackend;
}
class GameManager;
class WatchPlayer;

namespace lumora::match {

struct WatchRunResult {
    std::string failure;  // empty when every check held
    int matches = 0;
    int hands = 0;
    long long turns = 0;
    double wallSeconds = 0.0;
    double virtualSeconds = 0.0;
    bool ok() const { return failure.empty(); }
};

// Steps `backend` until `done` holds or a check fails; any driver of seat 0 (the
// watch player, the pointer player) runs on it. matches and hands stay 0.
WatchRunResult RunCheckedPlay(engine::HeadlessBackend& backend, GameManager& gm,
                              const std::function<bool()>& done, double stallSeconds = 600.0);

// Steps `backend` until `watch` has played its matches or a check fails.
// A run in which no turn completes for `stallSeconds` of virtual time fails too.
WatchRunResult RunWatchedMatches(engine::HeadlessBackend& backend, GameManager& gm,
                                 WatchPlayer& watch, double stallSeconds = 600.0);

}  // namespace lumora::match
