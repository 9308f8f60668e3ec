#include "engine/JsonFileStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "engine/AtomicFile.h"
#include "log/Log.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
std::string errnoText() {
    return std::strerror(errno);
}
}  // namespace

JsonFileStore::JsonFileStore(fs::path file) : path_(std::move(file)) {
    load();
}

JsonFileStore::JsonFileStore(InMemory) {}

fs::path JsonFileStore::PathIn(const fs::path& dataDir) {
    return dataDir / kFileName;
}

void JsonFileStore::setAside(const std::string& why) {
    std::string failure;
    if (const std::optional<fs::path> aside = MoveAside(path_, &failure)) {
        brokenCopy_ = *aside;
        lumora::log::warning("settings file " + path_.string() + " is " + why + "; kept as " +
                             aside->string() + ", starting with defaults");
    } else {
        lumora::log::warning("settings file " + path_.string() + " is " + why +
                             " and could not be moved aside (" + failure +
                             "); starting with defaults");
    }
}

// A file we may not read is not known to be broken: it stays as it is, and so that
// the player's own file is never replaced by defaults, this run writes nothing.
void JsonFileStore::leaveAlone(const std::string& why) {
    handsOff_ = true;
    lastWriteOk_ = false;
    lumora::log::error("settings file " + path_.string() + " cannot be read (" + why +
                       "); left as it is, playing on defaults and saving nothing this run");
}

namespace {

// A key as it appears in a log line: quoted and escaped, at most 64 bytes of it.
std::string shownKey(const std::string& key) {
    constexpr std::size_t kShown = 64;
    if (key.size() <= kShown) return json(key).dump(-1, ' ', false, json::error_handler_t::replace);
    std::size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(key[cut]) & 0xC0) == 0x80) --cut;
    return json(key.substr(0, cut)).dump(-1, ' ', false, json::error_handler_t::replace) + "...";
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

void skipSpace(std::string_view s, std::size_t& i) {
    while (i < s.size() && isSpace(s[i])) ++i;
}

// Finds the end of the string that starts at s[i] == '"'. Only the layout is checked
// here (no raw control byte, escapes skipped); the JSON parser checks the rest.
bool skipString(std::string_view s, std::size_t& i) {
    for (++i; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '"') {
            ++i;
            return true;
        }
        if (c < 0x20) return false;
        i += c == '\\' ? 2 : 1;
    }
    return false;
}

bool isLiteralByte(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' ||
           c == '-' || c == '.';
}

// Finds the end of the value that starts at s[i] and how deeply it nests, without
// recursion: a file may nest as deep as it is long.
bool skipValue(std::string_view s, std::size_t& i, int& depth) {
    std::vector<char> closers;
    depth = 0;
    do {
        if (i >= s.size()) return false;
        const char c = s[i];
        if (c == '"') {
            if (!skipString(s, i)) return false;
        } else if (c == '{' || c == '[') {
            closers.push_back(c == '{' ? '}' : ']');
            depth = std::max(depth, static_cast<int>(closers.size()));
            ++i;
        } else if (c == '}' || c == ']') {
            if (closers.empty() || closers.back() != c) return false;
            closers.pop_back();
            ++i;
        } else if (!closers.empty() && (isSpace(c) || c == ',' || c == ':')) {
            ++i;
        } else if (isLiteralByte(c)) {
            while (i < s.size() && isLiteralByte(s[i])) ++i;
        } else {
            return false;  // a NUL, a control byte or anything else outside a string
        }
    } while (!closers.empty());
    return true;
}

// Checks a value without building it (it may be far too deep to build). A number
// beyond range does not make the document unreadable, only that entry.
class Validator final : public nlohmann::json_sax<json> {
public:
    int errorId = 0;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        errorId = ex.id;
        return false;
    }
};
constexpr int kNumberOutOfRange = 406;  // nlohmann's id for a number beyond double

bool wellFormed(std::string_view text) {
    Validator v;
    return json::sax_parse(text, &v) || v.errorId == kNumberOutOfRange;
}

}  // namespace

// Said once the whole document is known to be readable (else it is set aside whole).
void JsonFileStore::drop(const std::string& key, const std::string& why) {
    // The last of a repeated key is the one that counts: an earlier one goes too.
    values_.erase(key);
    foreign_.erase(key);
    dropped_.push_back(key);
    if (dropped_.size() <= static_cast<std::size_t>(kMaxNamedDrops)) {
        notes_.push_back("settings file " + path_.string() + ": " + shownKey(key) + " " + why +
                         "; dropped");
    }
}

bool JsonFileStore::decode(const std::string& text) {
    const std::string_view s = text;
    std::size_t i = 0;
    std::size_t keptBytes = 2;
    bool cut = false;

    // One entry: false only when the document itself is broken.
    auto readEntry = [&](const std::string& key, std::string_view valueText, int depth) {
        // Too deep to build (and to write: writing recurses); its size is judged once
        // it is built, as it is written, since spaces and escapes make the text longer.
        if (depth > kMaxForeignDepth) {
            if (!wellFormed(valueText)) return false;
            drop(key, "nests deeper than " + std::to_string(kMaxForeignDepth) + " levels");
            return true;
        }
        json v;
        try {
            v = json::parse(valueText);
        } catch (const json::out_of_range&) {
            drop(key, "holds a number out of range");
            return true;
        } catch (const json::exception&) {
            return false;
        }
        if (key.size() > kMaxKeyBytes) {
            drop(key, "is a key longer than " + std::to_string(kMaxKeyBytes) + " bytes");
            return true;
        }
        const bool known = values_.count(key) > 0 || foreign_.count(key) > 0;
        if (!known && values_.size() + foreign_.size() >= kMaxKeys) {
            drop(key, "is past the first " + std::to_string(kMaxKeys) + " entries");
            return true;
        }

        std::optional<Value> value;
        if (v.is_number_integer()) {
            // Unsigned values above INT64_MAX are stored by nlohmann as unsigned.
            const bool fits =
                v.is_number_unsigned()
                    ? v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                    : (v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                       v.get<int64_t>() <= std::numeric_limits<int>::max());
            if (fits) value = static_cast<int>(v.get<int64_t>());
        } else if (v.is_number_float()) {
            const double d = v.get<double>();
            if (std::isfinite(static_cast<float>(d))) value = static_cast<float>(d);
        } else if (v.is_string()) {
            std::string str = v.get<std::string>();
            if (str.size() > kMaxStringBytes) {
                std::size_t end = kMaxStringBytes;
                while (end > 0 && (static_cast<unsigned char>(str[end]) & 0xC0) == 0x80) --end;
                str.resize(end);
                cut = true;
                notes_.push_back("settings file " + path_.string() + ": " + shownKey(key) +
                                 " is longer than " + std::to_string(kMaxStringBytes) +
                                 " bytes; cut to that");
            }
            value = std::move(str);
        }
        std::string foreignText;
        if (!value) foreignText = v.dump(-1, ' ', false, json::error_handler_t::replace);
        if (!value && foreignText.size() > kMaxForeignBytes) {
            drop(key, "is larger than " + std::to_string(kMaxForeignBytes) + " bytes");
            return true;
        }
        // What this entry adds to the file as it is written (indented two spaces a
        // level, escapes and all), so that what was kept always fits when saved.
        std::string written;
        if (!value) {
            written = v.dump(2, ' ', false, json::error_handler_t::replace);
        } else if (const std::string* str = std::get_if<std::string>(&*value)) {
            written = json(*str).dump(-1, ' ', false, json::error_handler_t::replace);
        } else if (const float* f = std::get_if<float>(&*value)) {
            written = json(static_cast<double>(*f)).dump();
        } else {
            written = std::to_string(std::get<int>(*value));
        }
        const std::size_t lines =
            static_cast<std::size_t>(std::count(written.begin(), written.end(), '\n'));
        const std::size_t bytes =
            json(key).dump(-1, ' ', false, json::error_handler_t::replace).size() + written.size() +
            2 * lines + 6;
        if (keptBytes + bytes > kMaxKeptBytes) {
            drop(key,
                 "is past the first " + std::to_string(kMaxKeptBytes / 1024) + " KiB of entries");
            return true;
        }
        keptBytes += bytes;
        if (value) {
            foreign_.erase(key);
            values_[key] = std::move(*value);
        } else {
            // Someone else's value, or one written by hand: not ours to read, not ours to lose.
            values_.erase(key);
            foreign_[key] = std::move(foreignText);
            notes_.push_back("settings file: value of " + shownKey(key) +
                             " is not an int, float or string; kept in the file, not used");
        }
        return true;
    };

    skipSpace(s, i);
    if (i >= s.size() || s[i] != '{') return false;
    ++i;
    skipSpace(s, i);
    if (i < s.size() && s[i] == '}') {
        ++i;
    } else {
        for (;;) {
            skipSpace(s, i);
            const std::size_t keyBegin = i;
            if (i >= s.size() || s[i] != '"' || !skipString(s, i)) return false;
            std::string key;
            try {
                key = json::parse(s.substr(keyBegin, i - keyBegin)).get<std::string>();
            } catch (const json::exception&) {
                return false;
            }
            skipSpace(s, i);
            if (i >= s.size() || s[i] != ':') return false;
            ++i;
            skipSpace(s, i);
            const std::size_t valueBegin = i;
            int depth = 0;
            if (!skipValue(s, i, depth)) return false;
            if (!readEntry(key, s.substr(valueBegin, i - valueBegin), depth)) return false;
            skipSpace(s, i);
            if (i < s.size() && s[i] == ',') {
                ++i;
                continue;
            }
            if (i < s.size() && s[i] == '}') {
                ++i;
                break;
            }
            return false;
        }
    }
    skipSpace(s, i);
    if (i != s.size()) return false;  // bytes after the object, a NUL among them
    rewrite_ = cut || !dropped_.empty();
    return true;
}

void JsonFileStore::removeStaleTemp() {
    RemoveStaleTemp(path_, "settings");
}

void JsonFileStore::load() {
    removeStaleTemp();
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return;  // first start
        leaveAlone(errnoText());
        return;
    }
    // A FIFO would block the start for ever, a device or a folder is not ours.
    if (!S_ISREG(st.st_mode)) {
        setAside("not a regular file");
        return;
    }
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return;
        leaveAlone(errnoText());
        return;
    }
    // Read at most one byte past the limit, so that neither a huge file nor one
    // that grows while we read is ever held whole.
    std::string text;
    bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    bool readOk = true;
    if (regular && static_cast<std::uintmax_t>(st.st_size) <= kMaxFileBytes) {
        // Room for the file as it stands and one byte more, grown if it grows meanwhile.
        text.resize(static_cast<std::size_t>(st.st_size) + 1);
        std::size_t got = 0;
        for (;;) {
            if (got == text.size()) {
                if (text.size() > kMaxFileBytes) break;
                text.resize(std::min<std::size_t>(2 * text.size(), kMaxFileBytes + 1));
            }
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) readOk = false;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        text.resize(got);
    } else if (regular) {
        text.resize(kMaxFileBytes + 1);  // only its size matters
    }
    const std::string why = readOk ? "" : errnoText();
    ::close(fd);
    if (!regular) {
        setAside("not a regular file");
        return;
    }
    if (!readOk) {
        leaveAlone(why);
        return;
    }
    if (text.size() > kMaxFileBytes) {
        setAside("larger than " + std::to_string(kMaxFileBytes / 1024) + " KiB");
        return;
    }
    if (!ReadDocument(text)) {
        setAside("unreadable");
        return;
    }
    // What was dropped or cut is gone from the file too, so it is not read again.
    if (rewrite_) changed();
}

bool JsonFileStore::ReadDocument(const std::string& text) {
    values_.clear();
    foreign_.clear();
    dropped_.clear();
    notes_.clear();
    rewrite_ = false;
    if (!decode(text)) {
        values_.clear();
        foreign_.clear();
        dropped_.clear();
        notes_.clear();
        rewrite_ = false;
        return false;
    }
    for (const std::string& note : notes_) lumora::log::warning(note);
    notes_.clear();
    if (dropped_.size() > static_cast<std::size_t>(kMaxNamedDrops)) {
        lumora::log::warning("settings file " + path_.string() + ": " +
                             std::to_string(dropped_.size() - kMaxNamedDrops) +
                             " more entries dropped");
    }
    return true;
}

void JsonFileStore::SetInt(const std::string& key, int value) {
    if (alreadyWritten(key, Value(value))) return;
    foreign_.erase(key);
    MemoryStore::SetInt(key, value);
}

void JsonFileStore::SetFloat(const std::string& key, float value) {
    if (alreadyWritten(key, Value(value))) return;
    foreign_.erase(key);
    MemoryStore::SetFloat(key, value);
}

void JsonFileStore::SetString(const std::string& key, const std::string& value) {
    if (alreadyWritten(key, Value(value))) return;
    foreign_.erase(key);
    MemoryStore::SetString(key, value);
}

// Setting a key to the value (and type) the file already holds writes nothing: the
// game stores some values again at every hand, and each write waits for the disk.
bool JsonFileStore::alreadyWritten(const std::string& key, const Value& value) const {
    if (!lastWriteOk_ || foreign_.count(key) > 0) return false;
    const auto it = values_.find(key);
    return it != values_.end() && it->second == value;
}

void JsonFileStore::DeleteKey(const std::string& key) {
    const bool hadForeign = foreign_.erase(key) > 0;
    const bool hadValue = values_.erase(key) > 0;
    if (hadForeign || hadValue) changed();
}

void JsonFileStore::DeleteAll() {
    if (values_.empty() && foreign_.empty()) return;
    foreign_.clear();
    values_.clear();
    changed();
}

int JsonFileStore::syncToDisk(int fd) {
    return ::fsync(fd);
}

int JsonFileStore::replaceFile(const char* from, const char* to) {
    return ::rename(from, to);
}

void JsonFileStore::changed() {
    if (path_.empty()) return;  // a document without a file
    lastWriteOk_ = !handsOff_ && save();
}

std::optional<std::string> JsonFileStore::WriteDocument() const {
    std::string data;
    try {
        json doc = json::object();
        for (const auto& [key, text] : foreign_) doc[key] = json::parse(text);
        for (const auto& [key, value] : values_) {
            if (const int* i = std::get_if<int>(&value)) {
                doc[key] = *i;
            } else if (const float* f = std::get_if<float>(&value)) {
                if (!std::isfinite(*f)) {
                    lumora::log::warning("settings: \"" + key +
                                         "\" is not a finite number; not written");
                    continue;
                }
                doc[key] = static_cast<double>(*f);
            } else {
                doc[key] = std::get<std::string>(value);
            }
        }
        // Invalid UTF-8 in a string is replaced rather than failing the write.
        data = doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    } catch (const std::exception& e) {
        lumora::log::error(std::string("settings: could not encode the file: ") + e.what());
        return std::nullopt;
    }
    // A file the next start would set aside loses every setting; keep the last good one.
    if (data.size() > kMaxFileBytes) {
        lumora::log::error("settings: the file would be larger than " +
                           std::to_string(kMaxFileBytes / 1024) + " KiB; not written");
        return std::nullopt;
    }
    return data;
}

bool JsonFileStore::save() {
    const std::optional<std::string> document = WriteDocument();
    if (!document) return false;
    DurableSteps steps;
    steps.syncToDisk = [this](int fd) { return syncToDisk(fd); };
    steps.replaceFile = [this](const char* from, const char* to) { return replaceFile(from, to); };
    return WriteFileAtomically(path_, *document, "settings", steps);
}

}  // namespace engine
