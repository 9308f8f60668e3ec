#pragma once
// The stored settings on disk: one JSON object in one file, rewritten
// atomically on every change (temp file in the same folder, fsync, rename,
// fsync of the folder), so a crash at any moment leaves the old or the new
// file. Ints are written as JSON integers, floats always with a fraction or
// exponent, strings as strings, so every value reads back with its type.
//
// Reading is forgiving of one bad entry and strict about the document:
// - A file that is not a JSON object at all (truncated, garbage, invalid UTF-8, a
//   NUL byte, bytes after the object) or one larger than kMaxFileBytes (never read
//   whole) is moved aside to "<name>.broken-<timestamp>", a warning is logged and
//   the store starts empty. So is anything that is not a regular file (a FIFO, a
//   folder), which is never opened.
// - A file the game may not read (permissions, an I/O error) is left where it is,
//   untouched: the store logs it, plays on defaults and writes nothing this run.
// - One entry that cannot be read (a number beyond any range, such as 1e400) is
//   dropped with a warning naming its key; the rest of the file is read.
// - A value the store does not hold (true, null, an array, an object, a number
//   beyond int or float) reads as absent but is written back as it was, until the
//   game sets or deletes that key, as long as it is small: at most
//   kMaxForeignDepth levels deep and kMaxForeignBytes of compact JSON text.
// - Entries beyond kMaxKeys, keys longer than kMaxKeyBytes, and entries past
//   kMaxKeptBytes in all (as the file writes them) are dropped, with a warning
//   naming each key (the first kMaxNamedDrops, then a count); a string longer than
//   kMaxStringBytes is cut to that length (whole characters).
// What was dropped is gone from the file at once. These limits keep every file the
// store reads writable again, so a stored value is never the reason a save fails.
// A change that would make the file larger than kMaxFileBytes is not written (the
// last good file stays). Write failures are logged; nothing is thrown.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Store.h"

namespace engine {

class JsonFileStore : public MemoryStore {
public:
    static constexpr const char* kFileName = "settings.json";
    // A few dozen short keys make a file of a few KiB; anything this big is not ours.
    static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;
    // The game keeps about twenty short keys here, the desktop services a few per
    // player name; nothing of ours comes near these.
    static constexpr std::size_t kMaxKeys = 1024;
    static constexpr std::size_t kMaxKeyBytes = 256;
    static constexpr std::size_t kMaxStringBytes = 4096;
    static constexpr int kMaxForeignDepth = 32;  // [] is one level, [[]] two
    static constexpr std::size_t kMaxForeignBytes = 4096;
    // Half the file limit, so the game's own values always have room.
    static constexpr std::size_t kMaxKeptBytes = kMaxFileBytes / 2;
    // At most this many dropped keys are named one by one; the rest in one line.
    static constexpr int kMaxNamedDrops = 20;

    // Loads `file` if it exists. The folder is created on the first write.
    explicit JsonFileStore(std::filesystem::path file);
    // The document without a file, for tests and fuzzing: nothing is read or written.
    struct InMemory {};
    explicit JsonFileStore(InMemory);
    // dataDir / "settings.json"
    static std::filesystem::path PathIn(const std::filesystem::path& dataDir);

    const std::filesystem::path& path() const { return path_; }
    // Whether the last write reached the disk.
    bool lastWriteOk() const { return lastWriteOk_; }
    // Where a broken file was moved at load (empty if none).
    const std::filesystem::path& brokenCopy() const { return brokenCopy_; }
    // The file exists but could not be read: it is left alone and nothing is written.
    bool handsOff() const { return handsOff_; }
    // Entries of the file that were dropped at load (unreadable or over a limit).
    const std::vector<std::string>& droppedKeys() const { return dropped_; }
    // Values of the file the store keeps only to write back, as compact JSON text.
    const std::map<std::string, std::string>& foreignValues() const { return foreign_; }

    // What a load keeps of a document (false, and nothing kept, when it is no JSON
    // object at all), and the document a save writes (nothing when it cannot be
    // written). The file's own steps are around these two.
    bool ReadDocument(const std::string& text);
    std::optional<std::string> WriteDocument() const;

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
    // Reads the document's entries; false when it is no JSON object at all.
    bool decode(const std::string& text);
    void drop(const std::string& key, const std::string& why);
    void leaveAlone(const std::string& why);
    void removeStaleTemp();
    bool save();
    bool alreadyWritten(const std::string& key, const Value& value) const;
    void setAside(const std::string& why);
    std::filesystem::path path_;
    // Values the store does not hold, as JSON text, kept only to be written back.
    std::map<std::string, std::string> foreign_;
    std::filesystem::path brokenCopy_;
    std::vector<std::string> dropped_;
    std::vector<std::string> notes_;  // warnings of the load, said once it succeeds
    bool handsOff_ = false;
    bool rewrite_ = false;
    bool lastWriteOk_ = true;
};

}  // namespace engine
