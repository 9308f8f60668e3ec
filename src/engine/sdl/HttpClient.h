#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/Platform.h"

namespace engine::sdl {

// HTTP GET with libcurl on one worker thread. Results wait in a queue until the main
// thread calls Pump(), so game code only ever runs on the main thread. Destroying the
// client aborts the request in flight and drops the callbacks not yet delivered.
class HttpClient {
public:
    struct Limits {
        std::chrono::milliseconds timeout{10000};  // whole transfer, connection included
        size_t maxBodyBytes = 1 << 20;             // larger responses fail
    };

    HttpClient();
    explicit HttpClient(Limits limits);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Only http and https URLs are fetched; anything else fails without a transfer.
    void Get(const std::string& url, HttpCallback done);

    // Runs the callbacks of finished requests on the calling thread; returns how many ran.
    int Pump();

    // Requests started and not yet delivered by Pump.
    size_t Outstanding() const;

private:
    struct Job {
        std::string url;
        HttpCallback done;
        HttpResult result;
    };

    void workerLoop();
    HttpResult fetch(const std::string& url);

    Limits limits_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> waiting_;   // not started
    std::deque<Job> finished_;  // fetched, callbacks not yet run
    size_t running_ = 0;
    std::atomic<bool> stopping_{false};  // read by curl's progress callback
    std::thread worker_;
};

}  // namespace engine::sdl
