// lumora-selfplay: whole matches with no scene, checked after every move.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "app/modes/SavingSelfPlay.h"
#include "app/modes/SelfPlay.h"
#include "save/DealNumber.h"
#include "log/Log.h"
#include "log/Trace.h"

int main(int argc, char** argv) {
    lumora::selfplay::Options options;
    bool verbose = false;

    CLI::App app{
        "Plays whole Lumora matches without a table: seats 1..3 are the computer players,\n"
        "seat 0 a stand-in for the human. The stand-in draws from the closed deck, arranges\n"
        "its rack with the computer players' arrangement, lays the series that meld detection\n"
        "finds when the opening rules allow (else the pairs of its sorted hand when they\n"
        "reach the pair minimum), adds every non-joker card that fits a table meld once it\n"
        "has opened, and discards as the computer players do among the cards that fit\n"
        "nowhere.\n"
        "After every move it checks the table (every card in exactly one place, valid\n"
        "melds, hand sizes for the phase, the turn, the scores adding up); the first\n"
        "violation stops the run (exit code 1) with the seed to replay."};
    app.add_option("--seed", options.seed, "Seed of the first match (match m uses seed + m)");
    app.add_option("--matches", options.matches, "Matches to play")->check(CLI::PositiveNumber);
    app.add_option("--length", options.length, "Hands per match")
        ->check(CLI::IsMember({1, 3, 5, 7}));
    app.add_option("--minimum", options.minimum, "Opening minimum")
        ->check(CLI::IsMember({51, 71, 81, 101}));
    app.add_flag("--doubling", options.doubling,
                 "Doubling mode: every first opening raises the bar");
    app.add_flag("--take-discard", options.takeDiscard,
                 "Let the computer players take the top discard when it helps them");
    bool noCheck = false;
    app.add_flag("--no-check", noCheck,
                 "Skip the check of the table after every move (for speed runs)");
    std::string tracePath;
    app.add_option("--trace", tracePath, "Write one line per move and per hand end to this file");
    app.add_flag("--verbose", verbose, "Keep the computer players' diagnostic log lines");
    std::string dataDir;
    app.add_option("--data-dir", dataDir,
                   "Save the match after every move to DIR/match.json and the statistics of "
                   "seat 0 to DIR/statistics.json");
    bool resume = false;
    app.add_flag("--resume", resume,
                 "Continue the match saved in --data-dir (give the same options as its run)");
    std::string dealText;
    app.add_option("--deal", dealText,
                   "Start the first match from this deal number (e.g. #3F9A-2) in place of "
                   "--seed's first deal");
    CLI11_PARSE(app, argc, argv);
    options.checkInvariants = !noCheck;
    std::optional<lumora::save::DealNumber> deal;
    if (!dealText.empty()) {
        std::string why;
        deal = lumora::save::parseDealNumber(dealText, &why);
        if (!deal) {
            std::fprintf(stderr, "lumora-selfplay: --deal %s: %s\n", dealText.c_str(), why.c_str());
            return 2;
        }
    }
    if (resume && dataDir.empty()) {
        std::fprintf(stderr, "lumora-selfplay: --resume needs --data-dir\n");
        return 2;
    }

    // Quiet by default: the bots' diagnostic lines are dropped, errors only counted.
    long long errorLines = 0;
    if (!verbose) {
        lumora::log::setSink([&errorLines](lumora::log::Level level, std::string_view) {
            if (level == lumora::log::Level::Error) ++errorLines;
        });
    }

    if (!tracePath.empty() && !lumora::trace::open(tracePath)) {
        std::fprintf(stderr, "lumora-selfplay: cannot write the trace to %s\n", tracePath.c_str());
        return 2;
    }
    const bool saving = !dataDir.empty() || deal.has_value();
    lumora::selfplay::Driver driver(options);
    lumora::selfplay::SavingDriver savingDriver({options, dataDir, resume, deal});
    // Said once, unbuffered, before the first step of a continued run: a test that kills
    // the run at any moment reads it.
    bool told = false;
    savingDriver.afterStep = [&](const lumora::save::SavedMatch&) {
        if (told || !resume) return;
        told = true;
        std::fprintf(stderr, "resumed from step %lld%s%s\n", savingDriver.resumedFromStep(),
                     savingDriver.refusedSave().empty() ? "" : "; saved match refused: ",
                     savingDriver.refusedSave().c_str());
    };
    const auto start = std::chrono::steady_clock::now();
    const bool ok = saving ? savingDriver.run() : driver.run();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const auto& s = saving ? savingDriver.stats() : driver.stats();
    std::printf("matches played:        %d\n", s.matches);
    std::printf("hands played:          %d\n", s.hands);
    std::printf("hands with a finisher: %d (seats: %d %d %d %d)\n", s.handsFinished, s.finishes[0],
                s.finishes[1], s.finishes[2], s.finishes[3]);
    std::printf("hands, deck ran out:   %d\n", s.handsDeckEmpty);
    std::printf("openings by series:    %d\n", s.openingsSeries);
    std::printf("openings by pairs:     %d\n", s.openingsPairs);
    std::printf("51-point penalties:    %d\n", s.penalties51);
    if (options.takeDiscard) std::printf("top discards taken:    %d\n", s.discardsTaken);
    std::printf("human match wins:      %d\n", s.humanMatchWins);
    std::printf("average turns/hand:    %.1f\n",
                s.hands ? static_cast<double>(s.turns) / s.hands : 0.0);
    if (!verbose) std::printf("error log lines:       %lld\n", errorLines);
    std::printf("wall time:             %.3f s\n", seconds);
    std::printf("hands per second:      %.0f\n", seconds > 0 ? s.hands / seconds : 0.0);
    if (saving) {
        const auto& st = savingDriver.statistics();
        std::printf("seat 0 statistics:     %d matches, %d won, %d hands, %d finished\n",
                    st.matchesPlayed, st.matchesWon, st.handsPlayed, st.handsFinished);
        std::printf("last deal:             %s\n",
                    lumora::save::toString(savingDriver.match().deal()).c_str());
    }
    if (!ok) {
        std::fprintf(stderr, "%s\n", (saving ? savingDriver.failure() : driver.failure()).c_str());
        return 1;
    }
    return 0;
}
