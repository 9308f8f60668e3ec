#pragma once
// Writes the saved files beside the frame: the frame hands over a file's new text, or
// what makes it (post), and goes on; a thread of its own writes it atomically (engine/AtomicFile.h).
// Only the newest text of each file is written, so a writer behind a burst of moves
// skips the versions in between and the file is never older than the one before it.
// Waiting files are written lowest rank first, and none while one of a lower rank waits:
// with the statistics ranked below the match, whatever is on disk, the statistics are
// never behind the match, which is what Statistics::count needs to count each step once. The browser build, which has
// no threads, writes at once.
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/AtomicFile.h"

namespace lumora::save {

class SaveWriter {
public:
    explicit SaveWriter(engine::DurableSteps steps = {});
    // Writes what is still waiting.
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // The new text of `path`, written soon; what is waiting for the same file is dropped.
    // `what` starts the log lines of a failure.
    void post(const std::filesystem::path& path, std::string text, std::string what, int rank = 0);
    // The same with the text made on the writer's thread, when it is about to be written
    // (a maker overtaken by a newer post is dropped unmade): the frame pays for a copy of
    // the value, not for its JSON.
    void post(const std::filesystem::path& path, std::function<std::string()> makeText,
              std::string what, int rank = 0);
    // Returns once everything posted so far is written (or has failed).
    void flush();
    // Writes that failed so far (each logged where it failed).
    int failures() const;

private:
    struct File {
        std::filesystem::path path;
        std::string what;
        std::function<std::string()> make;  // makes the newest text
        int rank = 0;
        bool waiting = false;
    };
    void run();
    void writeWaiting(std::unique_lock<std::mutex>& lock);

    engine::DurableSteps steps_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<File> files_;  // lowest rank first
    bool writing_ = false;
    bool stop_ = false;
    int failures_ = 0;
#ifndef __EMSCRIPTEN__
    std::thread thread_;
#endif
};

}  // namespace lumora::save
