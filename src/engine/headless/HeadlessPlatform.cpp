/*
 * Answers the platform services from memory: URLs, alerts and sounds are recorded in public lists,
 * and HTTP replies come from a preset table. A request only queues until Pump, which looks up its
 * answer at that moment, so a response set after HttpGet still counts.
 */
#include "engine/headless/HeadlessPlatform.h"

#include <algorithm>
#include <cmath>

namespace engine {

HeadlessPlatform::~HeadlessPlatform() {
    // An object that was never installed must leave the current services alone.
    if (installed_) ResetPlatform();
}

void HeadlessPlatform::Install(RandomSource* random) {
    PlatformServices services;
    services.random = random;
    services.device = this;
    services.network = this;
    services.dialogs = this;
    services.audio = this;
    SetPlatform(services);
    installed_ = true;
}

bool HeadlessPlatform::OpenURL(const std::string& url) {
    if (!IsWebUrl(url)) return false;
    openedUrls.push_back(url);
    return true;
}

void HeadlessPlatform::HttpGet(const std::string& url, HttpCallback done) {
    requestedUrls.push_back(url);
    waiting_.emplace_back(url, std::move(done));
}

int HeadlessPlatform::Pump() {
    // Taken out first: a callback may start the next request, answered next pump.
    auto ready = std::move(waiting_);
    // A moved-from vector has unspecified contents, so clear() makes it surely empty before
    // callbacks add to it.
    waiting_.clear();
    for (auto& [url, done] : ready) {
        HttpResult result;
        if (!IsWebUrl(url)) {
            result.error = "only http and https URLs can be fetched";
        } else if (auto it = responses_.find(url); it != responses_.end()) {
            result = it->second;
        } else {
            result.error = "no response";
        }
        if (done) done(result);
    }
    return static_cast<int>(ready.size());
}

void HeadlessPlatform::ShowAlert(Alert alert) {
    // Copied rather than moved, since the callbacks are called from `alert` just below.
    shownAlerts.push_back(alert);
    if (alertAnswer == AlertAnswer::Positive && alert.onPositive) alert.onPositive();
    if (alertAnswer == AlertAnswer::Negative && alert.onNegative) alert.onNegative();
}

void HeadlessPlatform::Play(std::string_view sound) {
    if (volume_ <= 0.0f) return;
    // Dropping the older half at twice the bound keeps each sound's cost constant.
    if (playedSounds.size() >= 2 * kRecentSounds) {
        // At 1024 entries the oldest 512 go, and the new sound makes 513.
        playedSounds.erase(playedSounds.begin(),
                           playedSounds.begin() + static_cast<std::ptrdiff_t>(kRecentSounds));
    }
    playedSounds.emplace_back(sound);
    // Looked up by string_view, so a std::string key is built only for a sound's first play.
    auto it = soundCounts.find(sound);
    if (it == soundCounts.end()) it = soundCounts.emplace(std::string(sound), 0).first;
    ++it->second;
}

long long HeadlessPlatform::PlayedCount(std::string_view sound) const {
    const auto it = soundCounts.find(sound);
    return it == soundCounts.end() ? 0 : it->second;
}

void HeadlessPlatform::SetMasterVolume(float volume) {
    // std::clamp would pass NaN through, since every comparison with it is false, so NaN becomes
    // silence first.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace engine
