#pragma once
// Self-play that survives a restart: the same matches as selfplay::Driver (the same
// seeds, the same moves, the same trace), saved after every deal and every move to
// match.json in a data folder, with the player's statistics in statistics.json
// beside it. Each turn is worked out whole before its first move is made and the
// moves still to come are saved with the table, so a match continued after a kill
// plays on exactly as it would have without one.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/modes/SelfPlay.h"
#include "save/DealNumber.h"
#include "save/SaveFiles.h"
#include "save/SavedMatch.h"
#include "save/Statistics.h"

namespace lumora::selfplay {

struct SavingOptions {
    Options play;              // seed, matches, length, minimum, doubling, take-discard, checks
    std::string dataDir;       // empty: nothing is written
    bool resume = false;       // continue the saved match of dataDir (else a new run)
    std::optional<save::DealNumber> deal;  // the first match starts from this deal
    std::array<std::string, kPlayerCount - 1> botNames = {"Ayla", "Bora", "Cemre"};
    // The files' durable-write steps (tests that only read the files skip the flushes).
    engine::DurableSteps durable;
};

class SavingDriver {
public:
    explicit SavingDriver(SavingOptions options);

    // Plays the run's matches, or with resume what is left of them. False at the first
    // violation or failed write (see failure()).
    bool run();

    const Stats& stats() const { return stats_; }
    const save::Statistics& statistics() const { return statistics_; }
    const save::SavedMatch& match() const { return match_; }
    const std::string& failure() const { return failure_; }
    // With resume: the saved step the run went on from (-1: it started afresh), and
    // why a saved match could not be continued ("" when there was none or it could).
    long long resumedFromStep() const { return resumedFromStep_; }
    const std::string& refusedSave() const { return refusedSave_; }

    // Called after each step is saved (tests stop or inspect the run here).
    std::function<void(const save::SavedMatch&)> afterStep;

private:
    bool playMatch(int matchIndex, bool resumed);
    bool step(const Events& events);
    bool planTurn();
    bool fail(const std::string& what);

    SavingOptions options_;
    Stats stats_;
    save::Statistics statistics_;
    save::SavedMatch match_;
    std::optional<save::MatchFile> matchFile_;
    std::optional<save::StatisticsFile> statisticsFile_;
    std::array<BotPlayer, kPlayerCount> bots_;
    SeatView view_;
    std::string failure_;
    std::string refusedSave_;
    long long resumedFromStep_ = -1;
    int turns_ = 0;
};

}  // namespace lumora::selfplay
