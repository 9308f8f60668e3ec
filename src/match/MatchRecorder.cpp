#include "match/MatchRecorder.h"

#include <chrono>

#include "base/Random.h"
#include "log/Log.h"
#include "rack/Rack.h"

namespace save = lumora::save;

namespace {

// The match file after the statistics: whatever is on disk, the statistics are never
// behind the match (Statistics::count skips a step it has counted).
constexpr int kStatisticsRank = 0;
constexpr int kMatchRank = 1;

}  // namespace

MatchRecorder::~MatchRecorder() { Flush(); }

void MatchRecorder::Open(const std::filesystem::path& dataDir) {
    Flush();
    writer_.reset();
    dataDir_ = dataDir;
    if (dataDir_.empty()) return;
    save::Loaded<save::Statistics> loaded = save::StatisticsFile(dataDir_).load();
    if (loaded.value) statistics_ = *loaded.value;
    writer_ = std::make_unique<save::SaveWriter>();
}

bool MatchRecorder::FindUnfinished() {
    unfinished_.reset();
    if (dataDir_.empty()) return false;
    save::Loaded<save::SavedMatch> loaded = save::MatchFile(dataDir_).load();
    if (loaded.value && !loaded.value->finished()) unfinished_ = std::move(loaded.value);
    return unfinished_.has_value();
}

std::optional<save::SavedMatch> MatchRecorder::TakeUnfinished() {
    std::optional<save::SavedMatch> taken = std::move(unfinished_);
    unfinished_.reset();
    return taken;
}

void MatchRecorder::Resumed(const save::SavedMatch& saved) {
    match_ = saved;
    match_.plannedMoves.clear();  // the computer player on turn decides again
    started_ = true;
}

void MatchRecorder::MatchStarted(std::uint64_t seed) {
    const save::MatchOptions kept = match_.options;
    const auto names = match_.botNames;
    match_ = save::SavedMatch{};
    match_.options = kept;
    match_.botNames = names;
    match_.seed = seed;
    match_.firstDeal = 1;
    // The clock, not the game's random source: the deals must not move. New for every
    // match, so the statistics count each match's steps apart.
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    match_.id = lumora::SplitMix64(static_cast<std::uint64_t>(now) ^
                                   (statistics_.countedMatch + 0x9E3779B97F4A7C15ull));
    started_ = true;
}

void MatchRecorder::SetBotNames(const std::array<std::string, lumora::kPlayerCount - 1>& names) {
    for (std::size_t i = 0; i < names.size(); ++i)
        match_.botNames[i] = names[i].substr(0, save::kMaxNameBytes);
}

void MatchRecorder::Step(const lumora::Events& events) {
    if (!started_) MatchStarted(0);
    ++match_.step;
    ++steps_;
    match_.table = table;
    match_.options.length = table.finishNum;
    // As the table holds them for the hands to come (save::applyOptions).
    match_.options.minimum = table.tempMinTotalOpen;
    match_.options.doubling = table.tempIsKatlamali;
    readRack();
    post(statistics_.count(match_, events));
    if (afterStep) afterStep(match_);
}

void MatchRecorder::Save() {
    if (!started_) return;
    match_.table = table;
    readRack();
    post(false);
}

void MatchRecorder::ResetStatistics() {
    const std::uint64_t countedMatch = statistics_.countedMatch;
    const long long countedStep = statistics_.countedStep;
    statistics_ = {};
    // The match under way is not counted again from its start.
    statistics_.countedMatch = countedMatch;
    statistics_.countedStep = countedStep;
    post(true);
}

void MatchRecorder::Flush() {
    if (writer_) writer_->flush();
}

// The rows as the player arranged them, holding exactly the hand: a card the rules gave
// the hand and the rack has not placed yet (a draw on its way) goes to the first row
// with room, a card the rack still shows and the hand no longer holds is left out.
void MatchRecorder::readRack() {
    std::array<int, lumora::kCardCodeCount> left{};
    for (int code : table.playerCards[lumora::kHumanPlayer])
        if (code != lumora::kEmpty) ++left[static_cast<std::size_t>(code)];
    for (int r = 0; r < save::kRackRows; ++r) {
        std::vector<int>& row = match_.rack[static_cast<std::size_t>(r)];
        row.clear();
        if (const Rack::CardRow* cards = rack.RowList(r)) {
            for (const auto& h : *cards) {
                const int code = rack.FindCardNum(h.Get());
                if (code < 0 || code > lumora::kJoker || left[static_cast<std::size_t>(code)] == 0)
                    continue;
                --left[static_cast<std::size_t>(code)];
                row.push_back(code);
            }
        }
    }
    for (int code = 0; code <= lumora::kJoker; ++code) {
        while (left[static_cast<std::size_t>(code)] > 0) {
            --left[static_cast<std::size_t>(code)];
            for (auto& row : match_.rack) {
                if (row.size() < static_cast<std::size_t>(lumora::kHandSlots)) {
                    row.push_back(code);
                    break;
                }
            }
        }
    }
}

void MatchRecorder::post(bool statisticsChanged) {
    if (!writer_) return;
    // Copies handed over; their JSON is made on the writer's thread.
    if (statisticsChanged)
        writer_->post(dataDir_ / save::StatisticsFile::kFileName,
                      [s = statistics_] { return save::toJson(s); }, "statistics",
                      kStatisticsRank);
    writer_->post(dataDir_ / save::MatchFile::kFileName, [m = match_] { return save::toJson(m); },
                  "saved match", kMatchRank);
}
