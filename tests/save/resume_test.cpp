// Self-play continued from a saved match: saving changes nothing of the play (the same
// trace as the unsaved driver), and a run continued from any saved step, even one whose
// statistics were written and whose match was not, ends as the unbroken run ends: the
// same moves (its trace is the unbroken trace's end), the same statistics file.
#include "SaveTestSupport.h"
#include "app/modes/SavingSelfPlay.h"
#include "app/modes/SelfPlay.h"
#include "log/Trace.h"

namespace lumora::selfplay {
namespace {

namespace fs = std::filesystem;
using lumora::testing::readText;

class ResumeTest : public lumora::testing::SaveFolderTest {
protected:
    // The trace of a run: the unsaved driver, or the saving one in `data`.
    std::string traceOf(const Options& o, const std::string& data, bool resume, bool saving,
                        const std::function<void(const save::SavedMatch&)>& afterStep = {}) {
        const fs::path file = dir / "trace.txt";
        EXPECT_TRUE(trace::open(file.string()));
        bool ok = false;
        std::string failure;
        if (saving) {
            SavingOptions options{o, data, resume, std::nullopt};
            // What is on disk matters here, not that it would survive a power cut.
            options.durable.syncToDisk = [](int) { return 0; };
            SavingDriver driver(options);
            driver.afterStep = afterStep;
            ok = driver.run();
            failure = driver.failure();
            if (resume) resumedFrom = driver.resumedFromStep();
        } else {
            Driver driver(o);
            ok = driver.run();
            failure = driver.failure();
        }
        trace::close();
        EXPECT_TRUE(ok) << failure;
        return readText(file);
    }
    long long resumedFrom = -1;
};

TEST_F(ResumeTest, SavingPlaysTheSameMatches) {
    for (const Options& o : {Options{3, 3, 3, 51, false, false, true},
                             Options{17, 2, 5, 101, true, true, true},
                             Options{23, 2, 7, 71, false, true, true}}) {
        const std::string plain = traceOf(o, "", false, false);
        EXPECT_GT(plain.size(), 1000u);
        EXPECT_EQ(traceOf(o, "", false, true), plain) << "seed " << o.seed;
    }
}

TEST_F(ResumeTest, ContinuesFromAnySavedStepAsTheUnbrokenRun) {
    const Options o{61, 2, 3, 51, false, true, true};
    const fs::path whole = dir / "whole";
    // The unbroken run, with a copy of its files after some steps: a kill there leaves
    // them so. "-between" holds the statistics of the step and the match of the one
    // before: a kill between the two writes.
    std::vector<std::pair<fs::path, long long>> snapshots;
    std::string lastMatch;
    int midTurn = 0, handOver = 0, between = 0;
    auto snap = [&](const save::SavedMatch& m) {
        const bool botMidTurn = m.table.in_game_player_turn != 0 && !m.plannedMoves.empty() &&
                                m.table.phase == Phase::MayDiscard;
        const bool standInMidTurn = m.table.in_game_player_turn == 0 && !m.plannedMoves.empty();
        const bool over = m.table.phase == Phase::HandOver;
        const bool take = m.step == 1 || (over && handOver < 3) ||
                          ((botMidTurn || standInMidTurn) && m.step % 29 == 0);
        if (take) {
            const fs::path copy = dir / ("at-" + std::to_string(m.seed) + "-" + std::to_string(m.step));
            fs::copy(whole, copy);
            snapshots.emplace_back(copy, m.step);
            midTurn += botMidTurn || standInMidTurn;
            handOver += over;
            if (over && !lastMatch.empty()) {
                const fs::path split = copy.string() + "-between";
                fs::copy(whole, split);
                lumora::testing::writeText(split / "match.json", lastMatch);
                snapshots.emplace_back(split, m.step - 1);
                ++between;
            }
        }
        lastMatch = readText(whole / "match.json");
    };
    const std::string full = traceOf(o, whole.string(), false, true, snap);
    const std::string statistics = readText(whole / "statistics.json");
    EXPECT_GE(midTurn, 5);
    EXPECT_GE(between, 2);
    for (const auto& [copy, step] : snapshots) {
        const std::string rest = traceOf(o, copy.string(), true, true);
        EXPECT_EQ(resumedFrom, step) << copy;
        ASSERT_LE(rest.size(), full.size());
        EXPECT_EQ(full.substr(full.size() - rest.size()), rest) << copy;
        EXPECT_EQ(readText(copy / "statistics.json"), statistics) << copy;
        EXPECT_EQ(readText(copy / "match.json"), readText(whole / "match.json")) << copy;
    }
    EXPECT_TRUE(warnings.empty());
}

// The rest of the turn the seat on turn would decide afresh from this position.
TurnMoves decidedAfresh(const save::SavedMatch& m) {
    TurnMoves moves;
    const int seat = m.table.in_game_player_turn;
    if (seat == kHumanPlayer) {
        planStandInTurn(m.table, moves);
        return moves;
    }
    BotPlayer bot(BotOptions{m.options.takeDiscard});
    Table copy = m.table;
    SeatView view;
    while (!moves.full()) {
        SeatView::fill(view, copy, seat);
        const Move move = bot.next(view);
        if (!copy.apply(move).ok) break;
        moves.push_back(move);
        if (copy.phase == Phase::HandOver || copy.in_game_player_turn != seat) break;
    }
    return moves;
}

bool sameMoves(const TurnMoves& a, const TurnMoves& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].type != b[i].type || a[i].card != b[i].card || a[i].melds.size() != b[i].melds.size())
            return false;
    }
    return true;
}

// In a few positions out of a hundred, a turn decided again from its middle would go
// otherwise than decided at its start: a run continued there plays the saved moves.
TEST_F(ResumeTest, ATurnGoesOnAsItWasDecided) {
    const Options o{100, 3, 3, 51, false, true, true};
    const fs::path whole = dir / "whole";
    const fs::path there = dir / "there";
    long long step = -1;
    const std::string full = traceOf(o, whole.string(), false, true, [&](const save::SavedMatch& m) {
        if (step < 0 && !m.plannedMoves.empty() && !sameMoves(decidedAfresh(m), m.plannedMoves)) {
            fs::copy(whole, there);
            step = m.step;
        }
    });
    ASSERT_GE(step, 0) << "no turn in these matches would be decided otherwise";
    const std::string rest = traceOf(o, there.string(), true, true);
    EXPECT_EQ(resumedFrom, step);
    ASSERT_LE(rest.size(), full.size());
    EXPECT_EQ(full.substr(full.size() - rest.size()), rest);
    EXPECT_EQ(readText(there / "statistics.json"), readText(whole / "statistics.json"));
}

// A run started afresh in a folder that already holds statistics counts its matches on
// top of them, even with the same seed.
TEST_F(ResumeTest, ANewRunCountsAgain) {
    const Options o{5, 2, 1, 51, false, false, true};
    traceOf(o, dir.string(), false, true);
    traceOf(o, dir.string(), false, true);
    const auto loaded = save::StatisticsFile(dir).load();
    ASSERT_TRUE(loaded.value);
    EXPECT_EQ(loaded.value->matchesPlayed, 4);
    EXPECT_EQ(loaded.value->handsPlayed, 4);
}

}  // namespace
}  // namespace lumora::selfplay
