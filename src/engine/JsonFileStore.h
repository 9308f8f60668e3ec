#pragma once
// The stored settings on disk: one JSON object in one file, rewritten
// atomically on every change (temp file in the same folder, fsync, rename,
// fsync of the folder), so a crash at any moment leaves the old or the new
// file. Ints are written as JSON integers, floats always with a fraction or
// exponent, strings as strings, so every value reads back with its type.
// A file that cannot be read as such an object is moved aside to
// "<name>.broken-<timestamp>", a warning is logged and the store starts empty.
// Write failures are logged; nothing is thrown.
#include <filesystem>
#include <string>

#include "engine/Store.h"

namespace engine {

class JsonFileStore : public MemoryStore {
public:
    static constexpr const char* kFileName = "settings.json";

    // Loads `file` if it exists. The folder is created on the first write.
    explicit JsonFileStore(std::filesystem::path file);
    // dataDir / "settings.json"
    static std::filesystem::path PathIn(const std::filesystem::path& dataDir);

    const std::filesystem::path& path() const { return path_; }
    // Whether the last write reached the disk.
    bool lastWriteOk() const { return lastWriteOk_; }
    // Where a broken file was moved at load (empty if none).
    const std::filesystem::path& brokenCopy() const { return brokenCopy_; }

protected:
    void changed() override;

private:
    void load();
    bool save();
    std::filesystem::path path_;
    std::filesystem::path brokenCopy_;
    bool lastWriteOk_ = true;
};

}  // namespace engine
