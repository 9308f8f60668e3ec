/*
 * Counts unanswered requests around an inner network, and makes Pump sleep and pump again in 1 ms
 * steps until the count is zero or the limit has passed.
 */
#include "engine/headless/WaitingNetwork.h"

#include <thread>

namespace engine {

void WaitingNetwork::HttpGet(const std::string& url, HttpCallback done) {
    ++*pending_;
    // Held weakly, so a reply arriving after this object is gone skips the count.
    std::weak_ptr<int> pending = pending_;
    inner_.HttpGet(url, [pending, done = std::move(done)](const HttpResult& result) {
        if (auto count = pending.lock()) --*count;
        if (done) done(result);
    });
}

int WaitingNetwork::Pump() {
    int delivered = inner_.Pump();
    const auto deadline = std::chrono::steady_clock::now() + limit_;
    while (*pending_ > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        delivered += inner_.Pump();
    }
    return delivered;
}

}  // namespace engine
