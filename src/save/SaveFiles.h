#pragma once
// The files of the saved match (match.json) and of the statistics (statistics.json),
// beside the settings and apart from them: each written like the settings (temp file,
// fsync, rename; engine/AtomicFile.h), so a broken one never touches another. A file
// that cannot be used is moved aside to "<name>.broken-<timestamp>" with one log line;
// one the game may not read is left where it is.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/AtomicFile.h"
#include "save/SavedMatch.h"
#include "save/Statistics.h"

namespace lumora::save {

// What a load found.
enum class LoadState {
    Missing,   // no file: nothing saved yet
    Loaded,
    SetAside,  // unusable (reason): moved aside (brokenCopy), or left if it could not be
    Unread,    // the file could not be read (permissions, I/O): left as it is
};

template <class T>
struct Loaded {
    LoadState state = LoadState::Missing;
    std::optional<T> value;
    std::string reason;
    std::filesystem::path brokenCopy;
};

inline constexpr std::uintmax_t kMaxSaveFileBytes = 1024 * 1024;

class MatchFile {
public:
    static constexpr const char* kFileName = "match.json";
    explicit MatchFile(const std::filesystem::path& dataDir) : path_(dataDir / kFileName) {}

    Loaded<SavedMatch> load() const;
    bool save(const SavedMatch& match) const;
    // The match is over or given up: nothing to continue at the next start.
    void remove() const;
    const std::filesystem::path& path() const { return path_; }
    // Tests watch or fail the write's steps through these.
    engine::DurableSteps steps;

private:
    std::filesystem::path path_;
};

class StatisticsFile {
public:
    static constexpr const char* kFileName = "statistics.json";
    explicit StatisticsFile(const std::filesystem::path& dataDir) : path_(dataDir / kFileName) {}

    Loaded<Statistics> load() const;
    bool save(const Statistics& statistics) const;
    const std::filesystem::path& path() const { return path_; }
    engine::DurableSteps steps;

private:
    std::filesystem::path path_;
};

}  // namespace lumora::save
