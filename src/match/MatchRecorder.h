#pragma once
// The match saved as the scene plays it: after the deal and every applied move (the
// human's and the computer players'), the table with what the match adds to it goes to
// match.json in the data folder, and the player's statistics, counted from the same
// moves' events, to statistics.json. Both are written off the frame (save::SaveWriter):
// a step costs the frame the JSON text, never the disk. Without a data folder (a watch
// run kept in memory) the statistics are counted and nothing is written.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "rules/Table.h"
#include "save/SaveFiles.h"
#include "save/SaveWriter.h"
#include "save/SavedMatch.h"
#include "save/Statistics.h"

class Rack;

class MatchRecorder {
public:
    MatchRecorder(lumora::Table& table, Rack& rack) : table(table), rack(rack) {}
    ~MatchRecorder();
    MatchRecorder(const MatchRecorder&) = delete;
    MatchRecorder& operator=(const MatchRecorder&) = delete;

    lumora::Table& table;
    Rack& rack;

    // Writes into `dataDir` from now on (empty: nowhere) and reads the statistics kept
    // there; a statistics file that cannot be used is set aside and counting starts afresh.
    void Open(const std::filesystem::path& dataDir);
    bool saving() const { return writer_ != nullptr; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // The unfinished match saved in the data folder, kept for the start to continue
    // (TakeUnfinished). A file that cannot be used is set aside with one line; a finished
    // match is not offered. False when there is nothing to continue.
    bool FindUnfinished();
    bool hasUnfinished() const { return unfinished_.has_value(); }
    std::optional<lumora::save::SavedMatch> TakeUnfinished();
    // The scene continues `saved`: its id and step count go on.
    void Resumed(const lumora::save::SavedMatch& saved);

    // A new match was dealt: a new id, the step count from zero. `seed` names its deals
    // (0 while the scene's deals are not replayable from one).
    void MatchStarted(std::uint64_t seed);
    // The computer players' names of the match (seats 1..3), as shown.
    void SetBotNames(const std::array<std::string, lumora::kPlayerCount - 1>& names);
    // After a deal or a move on the table: counted, then saved. `events` are its own.
    void Step(const lumora::Events& events);
    // The match as it stands, saved again (no move: the hand's end shown, the rack rearranged).
    void Save();

    const lumora::save::Statistics& statistics() const { return statistics_; }
    const lumora::save::SavedMatch& match() const { return match_; }
    // Forgets every figure and writes the empty statistics.
    void ResetStatistics();
    // Returns once everything handed over so far is on disk (tests, quitting).
    void Flush();
    // Steps recorded in this run.
    long long steps() const { return steps_; }
    // Called after each step is handed over (tests look at every saved position).
    std::function<void(const lumora::save::SavedMatch&)> afterStep;

private:
    void readRack();
    void post(bool statisticsChanged);

    lumora::save::SavedMatch match_;
    lumora::save::Statistics statistics_;
    std::filesystem::path dataDir_;
    std::unique_ptr<lumora::save::SaveWriter> writer_;
    std::optional<lumora::save::SavedMatch> unfinished_;
    long long steps_ = 0;
    bool started_ = false;
};
