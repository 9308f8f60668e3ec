// lumora-selfplay: whole matches with no scene, checked after every move.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/modes/SavingSelfPlay.h"
#include "app/modes/SelfPlay.h"
#include "save/DealNumber.h"
#include "log/Log.h"
#include "log/Trace.h"

namespace {

using lumora::BotLevel;
using lumora::kPlayerCount;

// What one level did over the tournament, summed over every seat it played.
struct LevelTally {
    // Grows by one for each seat the level held in a match, so a level sitting at three seats
    // gains three per match. It is the denominator of the win rate and of the interval.
    long long seatMatches = 0;
    double wins = 0;  // a shared lowest total splits the win
    // Added once per seat as well: a five-hand match with the level at two seats adds ten, which
    // makes points divided by hands an average per seat and hand.
    long long hands = 0;
    long long points = 0;
    long long finished = 0;
    long long openings = 0;
    long long penalties = 0;
};

// The 95 % Wilson interval of a proportion.
std::array<double, 2> wilson(double wins, double n) {
    // An empty sample would divide by zero below.
    if (n <= 0) return {0, 0};
    const double z = 1.96;
    const double p = wins / n;
    const double d = 1 + z * z / n;
    const double centre = (p + z * z / (2 * n)) / d;
    // Worked example: 5 wins of 10 give p = 0.5, d = 1.384, centre = 0.5 and half = 0.263, so the
    // interval runs from about 0.237 to 0.763. Unlike p plus or minus a margin, it keeps some
    // width when p is 0 or 1.
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / d;
    return {centre - half, centre + half};
}

// Fills seats in the order of the names and returns true only for exactly kPlayerCount known
// levels. Entries are written as they are read, so after false the array may be partly filled and
// must not be used. Spaces are not trimmed: the text between commas goes to parseBotLevel as it
// stands.
bool parseSeats(const std::string& text, std::array<BotLevel, kPlayerCount>& seats) {
    std::stringstream in(text);
    std::string name;
    int n = 0;
    while (std::getline(in, name, ',')) {
        // The count is tested first, so a surplus name is refused before seats[n] could index past
        // the end.
        if (n >= kPlayerCount || !lumora::parseBotLevel(name.c_str(), seats[n])) return false;
        ++n;
    }
    // Catches a list that is too short.
    return n == kPlayerCount;
}

// Matches with a computer player at every seat, the levels rotated one seat on from
// match to match so that no level keeps a seat, played on jobs threads.
int tournament(const lumora::selfplay::Options& base, const std::array<BotLevel, kPlayerCount>& seats,
               int jobs) {
    using namespace lumora;
    // Indexed by the numeric value of BotLevel, so a level added to the enum needs a larger array
    // here and an entry in the printing loop below.
    std::array<LevelTally, 3> tally{};
    long long hands = 0;
    long long deckRanOut = 0;
    std::atomic<int> nextMatch{0};
    // Guards tally, hands, deckRanOut and failure, which the workers share.
    std::mutex lock;
    std::string failure;
    const auto start = std::chrono::steady_clock::now();
    auto worker = [&] {
        for (;;) {
            // fetch_add returns the old value, so no two threads get the same match number. At the
            // end each thread takes one number too many and leaves.
            const int m = nextMatch.fetch_add(1);
            if (m >= base.matches) return;
            selfplay::Options o = base;
            o.botsEverywhere = true;
            std::array<BotLevel, kPlayerCount> level{};
            // With hard,normal,normal,normal, match 0 puts hard at seat 0, match 1 at seat 3
            // (seats[(3 + 1) % 4]) and match 2 at seat 2. A match count divisible by four
            // therefore gives each entry the seats equally often.
            for (int p = 0; p < kPlayerCount; ++p) level[p] = seats[(p + m) % kPlayerCount];
            o.levels = level;
            selfplay::Driver driver(o);
            const bool ok = driver.runMatch(m);
            // Taken only after the match has been played, so the matches run side by side and the
            // threads wait for each other just while adding up. It is held to the end of the
            // iteration.
            const std::lock_guard<std::mutex> guard(lock);
            if (!ok) {
                // The first failure to reach the lock is kept, which with several threads need not
                // be the lowest match number. A failed match adds nothing to the tallies, and the
                // worker goes on to the next one.
                if (failure.empty()) failure = driver.failure();
                continue;
            }
            const selfplay::Stats& s = driver.stats();
            const auto& totals = driver.table().playersTotalPoints;
            // The lowest total wins the match.
            const int lowest = *std::min_element(totals.begin(), totals.end());
            const auto winners = std::count(totals.begin(), totals.end(), lowest);
            hands += s.hands;
            deckRanOut += s.handsDeckEmpty;
            for (int p = 0; p < kPlayerCount; ++p) {
                LevelTally& t = tally[static_cast<int>(level[p])];
                ++t.seatMatches;
                // Two seats sharing the lowest total get 0.5 each, so the wins of one match add up
                // to 1 over the seats.
                if (totals[p] == lowest) t.wins += 1.0 / static_cast<double>(winners);
                t.hands += s.hands;
                t.points += s.handPointsBySeat[p];
                t.finished += s.finishes[p];
                t.openings += s.openingsBySeat[p];
                t.penalties += s.penaltiesBySeat[p];
            }
        }
    };
    std::vector<std::thread> threads;
    // Each thread gets its own copy of the lambda, but its captures are references to the locals
    // above, so the threads must be joined before this function returns.
    for (int j = 0; j < jobs; ++j) threads.emplace_back(worker);
    // After the joins no worker is left, and the tallies can be read without the lock.
    for (std::thread& t : threads) t.join();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("seats: %s, %s, %s, %s (rotated each match); %d matches of %d hands, %d threads\n",
                botLevelName(seats[0]), botLevelName(seats[1]), botLevelName(seats[2]),
                botLevelName(seats[3]), base.matches, base.length, jobs);
    std::printf("%-7s %6s %9s %7s %17s %11s %9s %9s %9s\n", "level", "seats", "wins", "won",
                "95% interval", "pts/hand", "finished", "openings", "51-pen.");
    for (BotLevel l : {BotLevel::Easy, BotLevel::Normal, BotLevel::Hard}) {
        const LevelTally& t = tally[static_cast<int>(l)];
        // A level that held no seat has no row; its win rate would divide by zero.
        if (t.seatMatches == 0) continue;
        const auto ci = wilson(t.wins, static_cast<double>(t.seatMatches));
        std::printf("%-7s %6lld %9.1f %6.1f%% [%5.1f%%, %5.1f%%] %11.1f %9lld %9lld %9lld\n",
                    botLevelName(l), t.seatMatches, t.wins, 100 * t.wins / t.seatMatches,
                    100 * ci[0], 100 * ci[1],
                    t.hands ? static_cast<double>(t.points) / t.hands : 0.0, t.finished,
                    t.openings, t.penalties);
    }
    std::printf("hands played:          %lld\n", hands);
    std::printf("hands, deck ran out:   %lld\n", deckRanOut);
    std::printf("wall time:             %.1f s\n", seconds);
    // The summary is printed even after a failure and then covers just the matches that passed;
    // the exit code tells the two cases apart.
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

// Reads the options, rejects combinations that cannot work (exit code 2), then runs either the
// tournament or a plain run with one of two drivers. A run that fails ends with 1.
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
    std::string seatsText;
    app.add_option("--seats", seatsText,
                   "Tournament: the level of each of the four seats, e.g. hard,normal,normal,normal "
                   "(easy, normal, hard); every seat is a computer player, the levels move one "
                   "seat on each match, and the summary is per level");
    int jobs = 1;
    app.add_option("--jobs", jobs, "Tournament: matches played at once, one thread each")
        ->check(CLI::Range(1, 256));
    // Returns from main on a parse error or a help request. The variables bound above hold their
    // final values only after this line.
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
    std::atomic<long long> errorLines{0};
    if (!verbose) {
        // The sink keeps a reference to errorLines, which is atomic because tournament threads may
        // log at the same time.
        lumora::log::setSink([&errorLines](lumora::log::Level level, std::string_view) {
            if (level == lumora::log::Level::Error) ++errorLines;
        });
    }

    // The tournament receives just the options, the seats and the job count, and returns from
    // here; the data directory, resume and the deal number take effect only in a plain run.
    if (!seatsText.empty()) {
        std::array<lumora::BotLevel, lumora::kPlayerCount> seats{};
        if (!parseSeats(seatsText, seats)) {
            std::fprintf(stderr, "lumora-selfplay: --seats takes four of easy, normal, hard\n");
            return 2;
        }
        if (!tracePath.empty()) {
            std::fprintf(stderr, "lumora-selfplay: --trace is for plain runs, not --seats\n");
            return 2;
        }
        return tournament(options, seats, jobs);
    }
    if (!tracePath.empty() && !lumora::trace::open(tracePath)) {
        std::fprintf(stderr, "lumora-selfplay: cannot write the trace to %s\n", tracePath.c_str());
        return 2;
    }
    // A deal number needs the saving driver even without a data directory, since the plain driver
    // is given nothing but the options.
    const bool saving = !dataDir.empty() || deal.has_value();
    // Both drivers are built but one is run. Whatever is read afterwards must be chosen by the
    // same saving flag, or it would come from the idle driver.
    lumora::selfplay::Driver driver(options);
    lumora::selfplay::SavingDriver savingDriver({options, dataDir, resume, deal});
    // Said once, unbuffered, before the first step of a continued run: a test that kills
    // the run at any moment reads it.
    bool told = false;
    // Has to be set before run(). It captures locals by reference, which outlive the run.
    savingDriver.afterStep = [&](const lumora::save::SavedMatch&) {
        if (told || !resume) return;
        told = true;
        // Without a refused save the last two strings are empty and the line ends after the step
        // number.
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
    // With --verbose no counting sink is installed, so the count would stay at zero and is left
    // out.
    if (!verbose) std::printf("error log lines:       %lld\n", errorLines.load());
    std::printf("wall time:             %.3f s\n", seconds);
    std::printf("hands per second:      %.0f\n", seconds > 0 ? s.hands / seconds : 0.0);
    if (saving) {
        const auto& st = savingDriver.statistics();
        std::printf("seat 0 statistics:     %d matches, %d won, %d hands, %d finished\n",
                    st.matchesPlayed, st.matchesWon, st.handsPlayed, st.handsFinished);
        std::printf("last deal:             %s\n",
                    lumora::save::toString(savingDriver.match().deal()).c_str());
    }
    // Comes last so that the figures up to the failure are still printed.
    if (!ok) {
        std::fprintf(stderr, "%s\n", (saving ? savingDriver.failure() : driver.failure()).c_str());
        return 1;
    }
    return 0;
}
