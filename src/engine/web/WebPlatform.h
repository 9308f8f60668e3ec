#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Platform.h"

namespace engine::web {

// The browser's device, network and dialog services. Downloads go through fetch with
// the desktop's limits; each answer waits until Pump() on the main loop, as there.
class WebPlatform final : public DeviceInfo, public Network, public Dialogs {
public:
    struct Limits {
        std::chrono::milliseconds timeout{10000};  // whole transfer, connection included
        size_t maxBodyBytes = 1 << 20;             // larger responses fail
    };

    WebPlatform() = default;
    explicit WebPlatform(Limits limits) : limits_(limits) {}
    ~WebPlatform() override;

    std::string Language() const override;
    std::string OperatingSystem() const override;
    bool IsAndroid() const override;
    bool OpenURL(const std::string& url) override;

    bool InternetReachable() override;
    void HttpGet(const std::string& url, HttpCallback done) override;
    int Pump() override;

    // The browser's own confirm box (blocking, as a native alert is).
    void ShowAlert(Alert alert) override;

    // The page's answer to request `id` (called from the page's fetch).
    void Finished(int id, HttpResult result);

private:
    Limits limits_;
    int nextId_ = 1;
    struct Request {
        std::string url;
        HttpCallback done;
        HttpResult result;
    };
    std::map<int, Request> running_;
    std::vector<Request> finished_;
};

// Sound through Web Audio from the desktop's synthesised effects. Browsers start audio
// only after a press on the page: until then every effect is dropped.
class WebAudio final : public Audio {
public:
    static constexpr int kVoices = 16;  // effects sounding at once, as on the desktop

    // The page made its audio context (on the first press): makes and hands over the
    // effects at its rate.
    void Started(int sampleRate);
    bool started() const { return started_; }

    void Play(std::string_view sound) override;
    void SetMasterVolume(float volume) override;
    float MasterVolume() const override { return volume_; }

private:
    bool started_ = false;
    float volume_ = 1.0f;
};

// Keeps the files the game writes under `folder` (settings, services, a saved match) in
// the page's local storage, one entry per file, each written the moment the game
// replaces the file; the folder is filled from there first. False when the page has no
// storage (the files then live for this visit only).
bool PersistFolder(const std::string& folder);

// The page's query string ("?autoplay&seed=1"), as it stands.
std::string PageQuery();

// A value of the query: "1" for "?seed=1", "" for "?autoplay", nothing when absent.
bool QueryHas(std::string_view query, std::string_view name, std::string* value = nullptr);

}  // namespace engine::web
