#include "engine/JsonFileStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "log/Log.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

bool writeAll(int fd, const std::string& data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

std::string errnoText() {
    return std::strerror(errno);
}
}  // namespace

JsonFileStore::JsonFileStore(fs::path file) : path_(std::move(file)) {
    load();
}

fs::path JsonFileStore::PathIn(const fs::path& dataDir) {
    return dataDir / kFileName;
}

void JsonFileStore::setAside(const std::string& why) {
    std::error_code ec;
    fs::path aside = path_;
    aside += ".broken-" + timestamp();
    for (int n = 1; fs::exists(aside, ec); ++n) {
        aside = path_;
        aside += ".broken-" + timestamp() + "-" + std::to_string(n);
    }
    fs::rename(path_, aside, ec);
    if (ec) {
        lumora::log::warning("settings file " + path_.string() + " is " + why +
                             " and could not be moved aside (" + ec.message() +
                             "); starting with defaults");
    } else {
        brokenCopy_ = aside;
        lumora::log::warning("settings file " + path_.string() + " is " + why + "; kept as " +
                             aside.string() + ", starting with defaults");
    }
}

void JsonFileStore::load() {
    std::error_code ec;
    if (!fs::exists(path_, ec)) return;  // first start

    // Read at most one byte past the limit, so that neither a huge file nor one
    // that grows while we read is ever held whole.
    std::string text;
    bool readOk = false;
    bool tooLarge = false;
    {
        std::ifstream in(path_, std::ios::binary);
        if (in) {
            const std::uintmax_t size = fs::file_size(path_, ec);
            tooLarge = !ec && size > kMaxFileBytes;
            if (!tooLarge) {
                text.resize(kMaxFileBytes + 1);
                in.read(text.data(), static_cast<std::streamsize>(text.size()));
                text.resize(static_cast<std::size_t>(in.gcount()));
                readOk = !in.bad();
                tooLarge = text.size() > kMaxFileBytes;
            }
        }
    }
    if (tooLarge) {
        setAside("larger than " + std::to_string(kMaxFileBytes / 1024) + " KiB");
        return;
    }
    json doc = readOk ? json::parse(text, nullptr, /*allow_exceptions=*/false) : json();
    if (!readOk || doc.is_discarded() || !doc.is_object()) {
        setAside("unreadable");
        return;
    }

    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const json& v = it.value();
        if (v.is_number_integer()) {
            // Unsigned values above INT64_MAX are stored by nlohmann as unsigned.
            bool fits =
                v.is_number_unsigned()
                    ? v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                    : (v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                       v.get<int64_t>() <= std::numeric_limits<int>::max());
            if (fits) {
                values_[it.key()] = static_cast<int>(v.get<int64_t>());
                continue;
            }
        } else if (v.is_number_float()) {
            double d = v.get<double>();
            if (std::isfinite(static_cast<float>(d))) {
                values_[it.key()] = static_cast<float>(d);
                continue;
            }
        } else if (v.is_string()) {
            values_[it.key()] = v.get<std::string>();
            continue;
        }
        // Someone else's value, or one written by hand: not ours to read, not ours to lose.
        foreign_[it.key()] = v.dump(-1, ' ', false, json::error_handler_t::replace);
        lumora::log::warning("settings file: value of \"" + it.key() +
                             "\" is not an int, float or string; kept in the file, not used");
    }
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
    lastWriteOk_ = save();
}

bool JsonFileStore::save() {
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
        return false;
    }
    // A file the next start would set aside loses every setting; keep the last good one.
    if (data.size() > kMaxFileBytes) {
        lumora::log::error("settings: the file would be larger than " +
                           std::to_string(kMaxFileBytes / 1024) + " KiB; not written");
        return false;
    }

    std::error_code ec;
    fs::path dir = path_.parent_path();
    if (dir.empty()) dir = ".";
    fs::create_directories(dir, ec);

    fs::path tmp = path_;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        lumora::log::error("settings: cannot write " + tmp.string() + ": " + errnoText());
        return false;
    }
    bool ok = writeAll(fd, data);
    if (ok && syncToDisk(fd) != 0) ok = false;
    std::string why = ok ? "" : errnoText();
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = errnoText();
    }
    if (!ok) {
        lumora::log::error("settings: cannot write " + tmp.string() + ": " + why);
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename is the moment the new file replaces the old one, whole.
    if (replaceFile(tmp.c_str(), path_.c_str()) != 0) {
        lumora::log::error("settings: cannot replace " + path_.string() + ": " + errnoText());
        ::unlink(tmp.c_str());
        return false;
    }
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        if (syncToDisk(dfd) != 0) {
            lumora::log::warning("settings: cannot sync folder " + dir.string() + ": " +
                                 errnoText());
        }
        ::close(dfd);
    }
    return true;
}

}  // namespace engine
