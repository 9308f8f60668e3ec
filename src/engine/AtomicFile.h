#pragma once
// The steps that keep a small file whole through a crash at any moment, shared by the
// settings store and the saved match: write a temp file beside it, flush it to disk,
// rename it over the file, flush the folder. A reader then finds the old file or the
// new one, never a mix.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The two system calls a durable write stands on (0, or -1 with errno), so that a
// test can watch their order or make one fail. Empty: fsync and rename.
struct DurableSteps {
    std::function<int(int fd)> syncToDisk;
    std::function<int(const char* from, const char* to)> replaceFile;
};

// Writes `data` as `path`, atomically and durably. `what` starts the log lines of a
// failure ("settings", "saved match"). False, with an error logged, when the file
// could not be written; the old file is then left as it was.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view data,
                         const std::string& what, const DurableSteps& steps = {});

// Removes "<path>.tmp", which only a write cut short leaves behind (logged).
void RemoveStaleTemp(const std::filesystem::path& path, const std::string& what);

// Renames `path` to "<path>.broken-<UTC timestamp>" (with "-N" when that is taken) and
// gives the new name; nullopt, with the reason in *why, when the rename failed.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path,
                                               std::string* why = nullptr);

}  // namespace engine
