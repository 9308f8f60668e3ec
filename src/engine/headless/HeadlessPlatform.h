#pragma once
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Platform.h"

namespace engine {

// Platform stand-ins for tests and tools: nothing leaves the process. Answers are
// preset by the test, and what the game asked for is recorded to be checked.
class HeadlessPlatform final : public DeviceInfo, public Network, public Dialogs, public Audio {
public:
    enum class AlertAnswer { Positive, Negative, None };  // None: the alert stays open

    HeadlessPlatform() = default;
    ~HeadlessPlatform() override;

    // Makes these the current services (random: the source to install with them, e.g.
    // a GameRandomSource; null keeps the engine's fallback). Uninstalled on destruction.
    void Install(RandomSource* random = nullptr);

    // --- device ------------------------------------------------------------
    std::string language = "en";
    std::string operatingSystem = "Headless";
    bool android = false;
    std::vector<std::string> openedUrls;

    std::string Language() const override { return language; }
    std::string OperatingSystem() const override { return operatingSystem; }
    bool IsAndroid() const override { return android; }
    bool OpenURL(const std::string& url) override;

    // --- network -----------------------------------------------------------
    bool reachable = false;
    std::vector<std::string> requestedUrls;
    // The answer for a URL; unknown URLs fail with "no response".
    void SetResponse(const std::string& url, HttpResult result) {
        responses_[url] = std::move(result);
    }

    bool InternetReachable() override { return reachable; }
    void HttpGet(const std::string& url, HttpCallback done) override;
    int Pump() override;

    // --- dialogs -----------------------------------------------------------
    AlertAnswer alertAnswer = AlertAnswer::Negative;
    std::vector<Alert> shownAlerts;  // callbacks kept, so a test can answer one later
    void ShowAlert(Alert alert) override;

    // --- sound -------------------------------------------------------------
    // The sounds played at a volume above 0, the latest last: at least the last
    // kRecentSounds of them (a long headless run plays hundreds a match), and how
    // often each was played in all.
    static constexpr std::size_t kRecentSounds = 512;
    std::vector<std::string> playedSounds;
    std::map<std::string, long long, std::less<>> soundCounts;
    long long PlayedCount(std::string_view sound) const;
    void Play(std::string_view sound) override;
    void SetMasterVolume(float volume) override;
    float MasterVolume() const override { return volume_; }

private:
    std::map<std::string, HttpResult> responses_;
    std::vector<std::pair<std::string, HttpCallback>> waiting_;
    float volume_ = 1.0f;
    bool installed_ = false;
};

}  // namespace engine
