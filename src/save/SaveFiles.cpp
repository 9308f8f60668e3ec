/*
 * Loads and saves the match and statistics files, telling apart a file that is absent, one that
 * cannot be read and one whose content is no good. Both loads take the same path: a bounded read
 * into memory, then the parser of that kind of file, then the handling of a failure. An unreadable
 * file stays in place because its content may be fine, while a bad one is moved aside. Saves hand
 * the complete new text to the atomic writer.
 */
#include "save/SaveFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "log/Log.h"

namespace lumora::save {

namespace fs = std::filesystem;

namespace {

struct FileText {
    LoadState state = LoadState::Missing;
    std::string text;
    std::string why;  // SetAside or Unread: what is wrong
};

// The whole file, never more than kMaxSaveFileBytes of it; nothing that is not a
// regular file is opened (a FIFO would block the start).
FileText readSmallFile(const fs::path& path) {
    FileText out;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // No such file, or a parent that is not a directory, counts as nothing saved yet. Other
        // errors, such as a denied permission, become Unread so that the file is kept.
        if (errno == ENOENT || errno == ENOTDIR) return out;
        return {LoadState::Unread, {}, std::strerror(errno)};
    }
    if (!S_ISREG(st.st_mode)) return {LoadState::SetAside, {}, "not a regular file"};
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxSaveFileBytes)
        return {LoadState::SetAside, {}, "larger than any saved file"};
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return out;
        return {LoadState::Unread, {}, std::strerror(errno)};
    }
    // One byte more than the limit, so that a file that grew after the stat is noticed below
    // instead of being cut short and parsed.
    out.text.resize(kMaxSaveFileBytes + 1);
    std::size_t got = 0;
    bool readOk = true;
    while (got < out.text.size()) {
        const ssize_t n = ::read(fd, out.text.data() + got, out.text.size() - got);
        // A signal may interrupt the read before it delivers anything; that is neither an error
        // nor the end of the file.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) readOk = false;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    // Taken before the close, which may overwrite errno.
    const std::string why = readOk ? "" : std::strerror(errno);
    ::close(fd);
    if (!readOk) return {LoadState::Unread, {}, why};
    if (got > kMaxSaveFileBytes) return {LoadState::SetAside, {}, "larger than any saved file"};
    out.text.resize(got);
    out.state = LoadState::Loaded;
    return out;
}

// The result holds a value exactly when its state is Loaded: a text that parse refuses turns the
// state into SetAside, and so joins the files that failed the size or type check.
template <class T, class Parse>
Loaded<T> loadFile(const fs::path& path, const char* what, Parse parse) {
    engine::RemoveStaleTemp(path, what);
    FileText file = readSmallFile(path);
    Loaded<T> result;
    result.state = file.state;
    result.reason = file.why;
    if (file.state == LoadState::Loaded) {
        result.value = parse(file.text, &result.reason);
        if (!result.value) result.state = LoadState::SetAside;
    }
    if (result.state == LoadState::Unread) {
        log::error(std::string(what) + " file " + path.string() + " cannot be read (" +
                   result.reason + "); left as it is");
    } else if (result.state == LoadState::SetAside) {
        std::string failure;
        // If the move fails, the state stays SetAside with an empty brokenCopy, which tells a
        // caller that the file is still at its old path.
        if (std::optional<fs::path> aside = engine::MoveAside(path, &failure)) {
            result.brokenCopy = *aside;
            log::warning(std::string(what) + " file " + path.string() + " set aside as " +
                         aside->string() + ": " + result.reason);
        } else {
            log::warning(std::string(what) + " file " + path.string() + " is unusable (" +
                         result.reason + ") and could not be moved aside: " + failure);
        }
    }
    return result;
}

}  // namespace

Loaded<SavedMatch> MatchFile::load() const {
    return loadFile<SavedMatch>(path_, "saved match", [](const std::string& text, std::string* why) {
        return savedMatchFromJson(text, why);
    });
}

bool MatchFile::save(const SavedMatch& match) const {
    return engine::WriteFileAtomically(path_, toJson(match), "saved match", steps);
}

void MatchFile::remove() const {
    std::error_code ec;
    // Removing a file that does not exist sets no error, so a match that was never saved logs
    // nothing.
    fs::remove(path_, ec);
    if (ec) log::warning("saved match: cannot remove " + path_.string() + ": " + ec.message());
}

Loaded<Statistics> StatisticsFile::load() const {
    return loadFile<Statistics>(path_, "statistics", [](const std::string& text, std::string* why) {
        return statisticsFromJson(text, why);
    });
}

bool StatisticsFile::save(const Statistics& statistics) const {
    return engine::WriteFileAtomically(path_, toJson(statistics) + "\n", "statistics", steps);
}

}  // namespace lumora::save
