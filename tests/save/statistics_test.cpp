// The statistics: counted from seeded self-play, they agree with what its move trace
// says seat 0 did; a step made again after a restart is not counted twice; the file
// reads back and refuses figures that cannot go together.
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "SaveTestSupport.h"
#include "app/modes/SavingSelfPlay.h"
#include "log/Trace.h"
#include "rules/Scoring.h"
#include "save/SaveFiles.h"
#include "save/Statistics.h"

namespace lumora::save {
namespace {

namespace fs = std::filesystem;

// Seat 0's figures as the trace lines of whole matches tell them.
Statistics fromTrace(const std::string& trace, int length, int level, Statistics s) {
    // Each line is tried against four shapes, and a line that fits none is passed over. The
    // statistics come in by value, so the figures add up on top of whatever the caller handed in.
    std::istringstream lines(trace);
    std::string line;
    const std::regex open(R"(^0 open (series|pairs) (\d+)$)");
    // Anchored at both ends, so the whole line must fit. The groups are the hand's number, the
    // seat that ended it, seat 0's points for the hand and the four running totals; the other
    // seats' points are matched but not captured.
    const std::regex end(R"(^hand (\d+) end (-?\d+) \S+ x\d+ points (-?\d+) -?\d+ -?\d+ -?\d+ totals (-?\d+) (-?\d+) (-?\d+) (-?\d+)$)");
    std::smatch m;
    while (std::getline(lines, line)) {
        if (std::regex_match(line, m, open)) {
            if (m[1] == "series") {
                ++s.openingsSeries;
                s.highestOpening = std::max(s.highestOpening, std::stoi(m[2]));
            } else {
                ++s.openingsPairs;
            }
        } else if (line == "0 penalty 51") {
            ++s.penalties51;
        } else if (line.rfind("0 joker back from ", 0) == 0) {
            ++s.jokersTakenBack;
        } else if (std::regex_match(line, m, end)) {
            ++s.handsPlayed;
            if (m[2] == "0") ++s.handsFinished;
            const int points = std::stoi(m[3]);
            // Low points are good here. value_or makes the first hand its own best, so an empty
            // best never competes as if it were 0.
            s.bestHand = std::min(s.bestHand.value_or(points), points);
            // Hands before the last leave the match figures alone: with length 3, hands 1 and 2
            // stop here and hand 3 goes on.
            if (std::stoi(m[1]) != length) continue;
            const std::array<int, 4> totals = {std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[6]),
                                               std::stoi(m[7])};
            // A tie for the lowest total is a win: with totals 12, 12, 40 and 50 the minimum is
            // 12, and 12 <= 12 holds.
            const bool won = totals[0] <= *std::min_element(totals.begin(), totals.end());
            ++s.matchesPlayed;
            ++(won ? s.matchesWon : s.matchesLost);
            s.bestMatchTotal = std::min(s.bestMatchTotal.value_or(totals[0]), totals[0]);
            s.currentStreak = won ? s.currentStreak + 1 : 0;
            s.longestStreak = std::max(s.longestStreak, s.currentStreak);
            ++s.byLength[length].played;
            s.byLength[length].won += won;
            ++s.byLevel[level].played;
            s.byLevel[level].won += won;
            s.lastTotals.push_back(totals[0]);
            // The oldest total leaves from the front, so the list holds the latest ones in playing
            // order.
            if (s.lastTotals.size() > kLastTotalsKept) s.lastTotals.erase(s.lastTotals.begin());
        }
    }
    return s;
}

class StatisticsTest : public lumora::testing::SaveFolderTest {};

TEST_F(StatisticsTest, AgreeWithTheTraceOfSeededMatches) {
    struct Run {
        std::uint64_t seed;
        int matches, length, minimum;
        bool doubling, takeDiscard;
    };
    // Over 20 matches in the first, so the last totals roll over.
    const std::vector<Run> runs = {{501, 23, 1, 51, false, false},
                                   {601, 6, 3, 101, true, false},
                                   {701, 4, 7, 51, false, true}};
    Statistics expected;
    int matches = 0;
    for (const Run& r : runs) {
        const fs::path trace = dir / ("trace-" + std::to_string(r.seed));
        // Opened before the driver runs so that no line is missed, and closed before the file is
        // read back, so that its last lines are there.
        ASSERT_TRUE(trace::open(trace.string()));
        selfplay::SavingOptions o;
        o.play = {r.seed, r.matches, r.length, r.minimum, r.doubling, r.takeDiscard, true};
        selfplay::SavingDriver driver(o);
        const bool ok = driver.run();
        trace::close();
        ASSERT_TRUE(ok) << driver.failure();
        expected = fromTrace(lumora::testing::readText(trace), r.length, 0, Statistics{});
        Statistics counted = driver.statistics();
        // The trace knows nothing of match ids or step numbers, so the marks that guard against
        // double counting are put back to the values an untouched Statistics has.
        counted.countedMatch = 0;
        counted.countedStep = -1;
        EXPECT_EQ(toJson(counted), toJson(expected)) << "seed " << r.seed;
        matches += expected.matchesPlayed;
        if (r.seed == 501) EXPECT_EQ(expected.lastTotals.size(), kLastTotalsKept);
        EXPECT_GT(expected.openingsSeries, 0);
        EXPECT_GT(expected.handsPlayed, expected.matchesPlayed - 1);
    }
    EXPECT_EQ(matches, 33);

    // What is written is what was counted, read back whole.
    ASSERT_TRUE(StatisticsFile(dir).save(expected));
    // expected was replaced on each pass, so only the figures of the last run, seed 701, are
    // stored here.
    const Loaded<Statistics> file = StatisticsFile(dir).load();
    ASSERT_EQ(file.state, LoadState::Loaded) << file.reason;
    Statistics fromFile = *file.value;
    fromFile.countedMatch = 0;
    fromFile.countedStep = -1;
    EXPECT_EQ(fromFile, expected);
    EXPECT_TRUE(warnings.empty());
}

// One step that ends a one-hand match, counted twice.
TEST_F(StatisticsTest, CountsAStepOnce) {
    SavedMatch m;
    m.id = 5;
    m.step = 40;
    m.options.length = 1;
    applyOptions(m.table, m.options);
    // The hand number equals the length of 1, so this hand is also the end of the match; seat 0's
    // -100 is the lowest total and makes it a win.
    m.table.numOfPlayedGame = 1;
    m.table.phase = Phase::HandOver;
    m.table.playerPointDatas_negative[1][0] = -100;
    m.table.playersTotalPoints = {-100, 30, 40, 50};
    Events events;
    events.push_back({EventType::Opened, 0, kEmpty, -1, -1, false, 60});
    events.push_back({EventType::Penalty, 0, kEmpty, -1, -1, false, 51});
    events.push_back({EventType::HandOver, 0, 5, -1, -1, false, 1});
    Statistics s;
    EXPECT_TRUE(s.count(m, events));
    const Statistics once = s;
    EXPECT_FALSE(s.count(m, events));  // made again after a restart
    EXPECT_EQ(s, once);
    EXPECT_EQ(s.matchesWon, 1);
    EXPECT_EQ(s.bestHand, -100);
    EXPECT_EQ(s.highestOpening, 60);
    EXPECT_EQ(s.penalties51, 1);
    EXPECT_DOUBLE_EQ(s.winRate(), 100.0);
    // The next match's steps count, whatever their numbers.
    m.id = 6;
    // Lower than the 40 already counted, yet accepted, because the id is a new one.
    m.step = 3;
    EXPECT_TRUE(s.count(m, events));
    EXPECT_EQ(s.matchesPlayed, 2);
    EXPECT_EQ(s.longestStreak, 2);
    // Another seat's opening and penalty are not the player's.
    m.step = 4;
    // The step number is new, so the refusal comes from the events alone: none concerns seat 0 and
    // none ends a hand, although the table still stands at HandOver.
    Events others;
    others.push_back({EventType::Opened, 2, kEmpty, -1, -1, true, 6});
    others.push_back({EventType::Penalty, 3, kEmpty, -1, -1, false, 51});
    EXPECT_FALSE(s.count(m, others));
}

TEST_F(StatisticsTest, FileRefusesFiguresThatCannotGoTogether) {
    // A consistent set to start from: 1 won and 1 lost make 2 played, with two last totals and a
    // tally of 2 played and 1 won.
    Statistics s;
    s.matchesPlayed = 2;
    s.matchesWon = 1;
    s.matchesLost = 1;
    s.currentStreak = s.longestStreak = 1;
    s.lastTotals = {12, -40};
    s.byLength[3] = {2, 1};
    ASSERT_TRUE(statisticsFromJson(toJson(s)));
    using Json = nlohmann::ordered_json;
    const Json good = Json::parse(toJson(s));
    // Each case spoils one figure and names a fragment of the expected reason. Three wins and one
    // loss, for example, cannot make two matches, and 5 wins cannot come from a tally of 2 played.
    const std::vector<std::pair<std::function<void(Json&)>, const char*>> cases = {
        {[](Json& d) { d["matchesWon"] = 3; }, "do not go together"},
        {[](Json& d) { d["lastTotals"].push_back(1); }, "do not go together"},
        {[](Json& d) { d["byLength"][0]["won"] = 5; }, "not a tally of its own"},
        {[](Json& d) { d["byLength"][0]["length"] = 8; }, "out of range"},
        {[](Json& d) { d["handsPlayed"] = -1; }, "out of range"},
        {[](Json& d) { d["bestHand"] = "low"; }, "not a whole number"},
        {[](Json& d) { d["version"] = 9; }, "version 9"},
        {[](Json& d) { d["streak"] = 1; }, "unknown field streak"},
    };
    for (const auto& [change, reason] : cases) {
        // A fresh copy each time, so one case's damage does not carry into the next.
        Json doc = good;
        change(doc);
        std::string why;
        EXPECT_FALSE(statisticsFromJson(doc.dump(), &why)) << doc.dump();
        EXPECT_NE(why.find(reason), std::string::npos) << why;
    }
    // A broken file is set aside and the statistics start empty.
    StatisticsFile file(dir);
    lumora::testing::writeText(file.path(), "{\"matchesPlayed\": 2");
    const Loaded<Statistics> loaded = file.load();
    EXPECT_EQ(loaded.state, LoadState::SetAside);
    EXPECT_TRUE(fs::exists(loaded.brokenCopy));
    EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
}  // namespace lumora::save
