/*
 * Replaces a file by way of a temp file, clears leftovers of a cut-short write and renames a bad
 * file out of the way. WriteFileAtomically lets a failed step end the write up to and including
 * the rename; after that the new file is in place, so trouble with the folder is only a warning.
 * The temp name is always the path plus ".tmp", which is how RemoveStaleTemp finds it.
 */
#include "engine/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "log/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Resolution is one second, so calls close together give the same text; MoveAside adds a counter
// for that.
std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// write() may take only part of the data, so the loop goes on from where it stopped and retries
// after a signal. Empty data succeeds at once and gives an empty file.
bool writeAll(int fd, std::string_view data) {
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

bool WriteFileAtomically(const fs::path& path, std::string_view data, const std::string& what,
                         const DurableSteps& steps) {
    auto sync = [&steps](int fd) { return steps.syncToDisk ? steps.syncToDisk(fd) : ::fsync(fd); };
    auto replace = [&steps](const char* from, const char* to) {
        return steps.replaceFile ? steps.replaceFile(from, to) : ::rename(from, to);
    };

    std::error_code ec;
    fs::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    // The error code is not looked at: if the folder is missing, the open below fails and is
    // logged.
    fs::create_directories(dir, ec);

    fs::path tmp = path;
    tmp += ".tmp";
    // Whatever holds the temp name (a stale file, a link, a FIFO that would block) goes:
    // the new file is always created afresh.
    ::unlink(tmp.c_str());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        lumora::log::error(what + ": cannot write " + tmp.string() + ": " + errnoText());
        return false;
    }
    bool ok = writeAll(fd, data);
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    if (ok && sync(fd) != 0) ok = false;
    // The reason is saved now because close() and unlink() may change errno.
    std::string why = ok ? "" : errnoText();
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = errnoText();
    }
    if (!ok) {
        lumora::log::error(what + ": cannot write " + tmp.string() + ": " + why);
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename is the moment the new file replaces the old one, whole.
    if (replace(tmp.c_str(), path.c_str()) != 0) {
        lumora::log::error(what + ": cannot replace " + path.string() + ": " + errnoText());
        ::unlink(tmp.c_str());
        return false;
    }
    // Syncing the folder makes the rename itself survive a crash.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        if (sync(dfd) != 0) {
            lumora::log::warning(what + ": cannot sync folder " + dir.string() + ": " + errnoText());
        }
        ::close(dfd);
    }
    return true;
}

void RemoveStaleTemp(const fs::path& path, const std::string& what) {
    fs::path tmp = path;
    tmp += ".tmp";
    struct stat st {};
    // lstat looks at a link itself, not its target, and a directory of that name is left alone.
    if (::lstat(tmp.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return;
    // Only a write that was cut short leaves it; the file itself is whole.
    if (::unlink(tmp.c_str()) == 0) {
        lumora::log::info(what + ": removed " + tmp.string() + " left by an interrupted write");
    } else {
        lumora::log::warning(what + ": cannot remove " + tmp.string() + ": " + errnoText());
    }
}

std::optional<fs::path> MoveAside(const fs::path& path, std::string* why) {
    std::error_code ec;
    fs::path aside = path;
    aside += ".broken-" + timestamp();
    // symlink_status also counts a dangling link as taken. If the plain name is taken, "-1" is
    // tried, then "-2", and so on.
    for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n) {
        aside = path;
        aside += ".broken-" + timestamp() + "-" + std::to_string(n);
    }
    fs::rename(path, aside, ec);
    if (ec) {
        if (why != nullptr) *why = ec.message();
        return std::nullopt;
    }
    return aside;
}

}  // namespace engine
