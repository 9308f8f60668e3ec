/*
 * Keeps one process-wide set of device services and hands each out by reference, answering from a
 * built-in fallback wherever the installed pointer is null. The accessors look the pointer up
 * again on each call, so SetPlatform and ResetPlatform take effect at once. A pause report goes in
 * two steps: NotifyPause records the state and queues an event, and RunPauseHandler later gives
 * that event's value to the game's handler. Two text helpers, independent of this state, check web
 * URLs and read a language code from a locale name.
 */
#include "engine/Platform.h"

#include <algorithm>
#include <cctype>
#include <random>
#include <utility>
#include <vector>

#include "engine/EngineState.h"

namespace engine {
namespace {

// Used only when no backend has installed the game's source; an app always does.
class FallbackRandom final : public RandomSource {
public:
    int Range(int minInclusive, int maxExclusive) override {
        // The distribution below includes both ends, hence its minus one: Range(0, 3) picks 0, 1
        // or 2. Its low end must not exceed its high end, so an empty range such as (5, 5) has to
        // return first.
        if (maxExclusive <= minInclusive) return minInclusive;
        std::uniform_int_distribution<int> pick(minInclusive, maxExclusive - 1);
        return pick(generator_);
    }
    void Seed(uint64_t seed) override { generator_.seed(seed); }

private:
    std::mt19937_64 generator_{std::random_device{}()};
};

class InertDevice final : public DeviceInfo {
public:
    std::string Language() const override { return ""; }
    std::string OperatingSystem() const override { return ""; }
    bool IsAndroid() const override { return false; }
    bool OpenURL(const std::string&) override { return false; }
};

// Without a backend every download fails, still answered from Pump like a real one.
class InertNetwork final : public Network {
public:
    bool InternetReachable() override { return false; }
    void HttpGet(const std::string&, HttpCallback done) override {
        // Calling an empty callback from Pump would throw, so none is stored.
        if (done) waiting_.push_back(std::move(done));
    }
    int Pump() override {
        // Taking the list out first lets a callback call HttpGet: the new request lands in the
        // emptied waiting_ for the next Pump, and the vector being looped over does not grow.
        auto ready = std::exchange(waiting_, {});
        HttpResult failed;
        failed.error = "no network service";
        for (auto& done : ready) done(failed);
        return static_cast<int>(ready.size());
    }

private:
    std::vector<HttpCallback> waiting_;
};

class InertDialogs final : public Dialogs {
public:
    void ShowAlert(Alert) override {}
};

class InertAudio final : public Audio {
public:
    void Play(std::string_view) override {}
    void SetMasterVolume(float volume) override { volume_ = std::clamp(volume, 0.0f, 1.0f); }
    float MasterVolume() const override { return volume_; }

private:
    float volume_ = 1.0f;
};

struct Installed {
    FallbackRandom fallbackRandom;
    InertDevice inertDevice;
    InertNetwork inertNetwork;
    InertDialogs inertDialogs;
    InertAudio inertAudio;
    PlatformServices current;
    std::function<void(bool)> pauseHandler;
    bool paused = false;
};

Installed& installed() {
    static Installed state;
    return state;
}

}  // namespace

RandomSource& Rng() {
    auto& s = installed();
    return s.current.random ? *s.current.random : s.fallbackRandom;
}
DeviceInfo& Device() {
    auto& s = installed();
    return s.current.device ? *s.current.device : s.inertDevice;
}
Network& Net() {
    auto& s = installed();
    return s.current.network ? *s.current.network : s.inertNetwork;
}
Dialogs& Dialog() {
    auto& s = installed();
    return s.current.dialogs ? *s.current.dialogs : s.inertDialogs;
}
Audio& Sound() {
    auto& s = installed();
    return s.current.audio ? *s.current.audio : s.inertAudio;
}

// Replaces the whole set, so a null field goes back to the fallback even if an earlier call filled
// it. A reference taken from an accessor beforehand still points at the old service.
void SetPlatform(const PlatformServices& services) {
    installed().current = services;
}

void ResetPlatform() {
    installed().current = PlatformServices{};
}

void SetPauseHandler(std::function<void(bool paused)> handler) {
    installed().pauseHandler = std::move(handler);
}

// Reports of true, true, false queue two events. If all come before the handler runs, it first
// gets true while IsPaused() already says false.
void NotifyPause(bool paused) {
    auto& s = installed();
    if (s.paused == paused) return;
    s.paused = paused;
    QueuePauseEvent(paused);
}

namespace detail {
void RunPauseHandler(bool paused) {
    // A copy: the handler may replace itself.
    auto handler = installed().pauseHandler;
    if (handler) handler(paused);
}
}  // namespace detail

bool IsPaused() {
    return installed().paused;
}

bool IsWebUrl(std::string_view url) {
    auto startsWithNoCase = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i) {
            // Only the URL's side is lowered, so prefixes must be passed in lower case. The cast
            // is needed because tolower is undefined for negative char values.
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        }
        return true;
    };
    size_t hostStart = 0;
    if (startsWithNoCase("https://")) {
        hostStart = 8;
    } else if (startsWithNoCase("http://")) {
        hostStart = 7;
    } else {
        return false;
    }
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    // A host must follow the scheme: "http:///x" or "https://" alone are not pages.
    return hostStart < url.size() && url[hostStart] != '/' && url[hostStart] != '?' &&
           url[hostStart] != '#';
}

// "EN_us" gives "en"; "fil" gives an empty string.
std::string LanguageFromLocale(std::string_view locale) {
    if (locale.size() < 2) return "";
    auto isLetter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    if (!isLetter(locale[0]) || !isLetter(locale[1])) return "";
    // A third letter means a three-letter code or a word like "POSIX": not ours.
    if (locale.size() > 2 && isLetter(locale[2])) return "";
    std::string code{locale.substr(0, 2)};
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return code;
}

}  // namespace engine
