#pragma once
// The stored settings on disk: one JSON object in one file, rewritten
// atomically on every change (temp file in the same folder, fsync, rename,
// fsync of the folder), so a crash at any moment leaves the old or the new
// file. Ints are written as JSON integers, floats always with a fraction or
// exponent, strings as strings, so every value reads back with its type.
// A file that cannot be read as such an object, or one larger than
// kMaxFileBytes (never read whole), is moved aside to "<name>.broken-<timestamp>",
// a warning is logged and the store starts empty. A value the store does not hold
// (true, null, an array, an object, a number beyond int or float) reads as absent
// but is written back as it was, until the game sets or deletes that key.
// A change that would make the file larger than that is not written (the last
// good file stays). Write failures are logged; nothing is thrown.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "engine/Store.h"

namespace engine {

class JsonFileStore : public MemoryStore {
public:
    static constexpr const char* kFileName = "settings.json";
    // A few dozen short keys make a file of a few KiB; anything this big is not ours.
    static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

    // Loads `file` if it exists. The folder is created on the first write.
    explicit JsonFileStore(std::filesystem::path file);
    // dataDir / "settings.json"
    static std::filesystem::path PathIn(const std::filesystem::path& dataDir);

    const std::filesystem::path& path() const { return path_; }
    // Whether the last write reached the disk.
    bool lastWriteOk() const { return lastWriteOk_; }
    // Where a broken file was moved at load (empty if none).
    const std::filesystem::path& brokenCopy() const { return brokenCopy_; }

    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

protected:
    void changed() override;
    // The steps that make a write durable and atomic, as the system calls they
    // stand for (0 or -1 with errno); tests override them to see their order.
    virtual int syncToDisk(int fd);
    virtual int replaceFile(const char* from, const char* to);

private:
    void load();
    bool save();
    bool alreadyWritten(const std::string& key, const Value& value) const;
    void setAside(const std::string& why);
    std::filesystem::path path_;
    // Values the store does not hold, as JSON text, kept only to be written back.
    std::map<std::string, std::string> foreign_;
    std::filesystem::path brokenCopy_;
    bool lastWriteOk_ = true;
};

}  // namespace engine
