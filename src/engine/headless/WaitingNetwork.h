#pragma once
// The network of the headless modes. On virtual time a frame takes no wall time, so a
// reply would land on whichever frame the wire happened to deliver it in, and a seeded
// run would not replay. Here Pump waits until every request started has been answered
// (each is bounded by the real network's own timeout), so a reply lands on the first
// frame that asks for it.
#include <chrono>
#include <memory>

#include "engine/Platform.h"

namespace engine {

class WaitingNetwork final : public Network {
public:
    // `limit` only guards against a network that never answers at all.
    explicit WaitingNetwork(Network& inner,
                            std::chrono::milliseconds limit = std::chrono::seconds(60))
        : inner_(inner), limit_(limit) {}

    bool InternetReachable() override { return inner_.InternetReachable(); }
    void HttpGet(const std::string& url, HttpCallback done) override;
    int Pump() override;

private:
    Network& inner_;
    std::chrono::milliseconds limit_;
    std::shared_ptr<int> pending_ = std::make_shared<int>(0);
};

}  // namespace engine
