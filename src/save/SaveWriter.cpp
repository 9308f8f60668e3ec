/*
 * Queues at most one pending text per path and writes it outside the lock, so posting does not
 * wait for the disk. A post replaces the maker in the path's entry and wakes the thread, which
 * writes until nothing waits and then signals flush. The mutex guards the entries, the flags and
 * the failure count. Entries stay in the list after their write and are reused by the next post.
 */
#include "save/SaveWriter.h"

#include <algorithm>

namespace lumora::save {

SaveWriter::SaveWriter(engine::DurableSteps steps) : steps_(std::move(steps)) {
#ifndef __EMSCRIPTEN__
    thread_ = std::thread([this] { run(); });
#endif
}

SaveWriter::~SaveWriter() {
#ifndef __EMSCRIPTEN__
    {
        // Set under the mutex, so that the thread cannot test its condition, miss the change and
        // then sleep through the notification.
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
#endif
}

void SaveWriter::post(const std::filesystem::path& path, std::string text, std::string what,
                      int rank) {
    post(path, [text = std::move(text)]() mutable { return std::move(text); }, std::move(what),
         rank);
}

void SaveWriter::post(const std::filesystem::path& path, std::function<std::string()> makeText,
                      std::string what, int rank) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto it = std::find_if(files_.begin(), files_.end(),
                           [&path](const File& f) { return f.path == path; });
    if (it == files_.end()) {
        // Inserting before the first higher rank keeps the list sorted: with ranks 0, 0, 1 a new 0
        // goes to index 2. An existing entry keeps the place, rank and label of its first post.
        const auto at = std::find_if(files_.begin(), files_.end(),
                                     [rank](const File& f) { return f.rank > rank; });
        it = files_.insert(at, File{path, std::move(what), {}, rank, false});
    }
    it->make = std::move(makeText);
    it->waiting = true;
#ifdef __EMSCRIPTEN__
    writeWaiting(lock);
#else
    lock.unlock();
    wake_.notify_one();
#endif
}

void SaveWriter::flush() {
#ifndef __EMSCRIPTEN__
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] {
        // A file being written is no longer marked waiting, so writing_ must be checked too.
        return !writing_ && std::none_of(files_.begin(), files_.end(),
                                         [](const File& f) { return f.waiting; });
    });
#endif
}

int SaveWriter::failures() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failures_;
}

// Each waiting file in turn, the lock released while it is on its way to the disk.
void SaveWriter::writeWaiting(std::unique_lock<std::mutex>& lock) {
    writing_ = true;
    // After a write, i is set to the largest value and ++i wraps it to 0, so the scan restarts at
    // the lowest rank. It ends only after a full pass that finds nothing waiting.
    for (std::size_t i = 0; i < files_.size(); ++i) {
        if (!files_[i].waiting) continue;
        File& f = files_[i];
        // Copied out before unlocking: a post may then grow files_ and leave f dangling, so f is
        // not used after the unlock.
        const std::filesystem::path path = f.path;
        const std::string what = f.what;
        std::function<std::string()> make = std::move(f.make);
        f.make = nullptr;
        // Cleared before the write, so a post that arrives during it sets the flag again and its
        // text is written next.
        f.waiting = false;
        lock.unlock();
        const std::string text = make();
        const bool ok = engine::WriteFileAtomically(path, text, what, steps_);
        lock.lock();
        if (!ok) ++failures_;
        // A file of a lower rank posted meanwhile goes first.
        i = static_cast<std::size_t>(-1);
    }
    writing_ = false;
}

void SaveWriter::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] {
            return stop_ || std::any_of(files_.begin(), files_.end(),
                                        [](const File& f) { return f.waiting; });
        });
        // Runs before stop_ is tested, so files still waiting at destruction are written first.
        writeWaiting(lock);
        idle_.notify_all();
        if (stop_) return;
    }
}

}  // namespace lumora::save
