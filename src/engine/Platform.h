#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/Random.h"

// Services the game asks of the device, each behind a small interface so the SDL
// backend, the headless backend and tests can each supply their own. Until a backend
// installs its services, inert stand-ins answer (no network, no sound, nothing shown).
namespace engine {

// Random integers in a half-open range.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
    virtual int Range(int minInclusive, int maxExclusive) = 0;
    virtual void Seed(uint64_t seed) = 0;
};

// The game's one seedable source (lumora::Random), so --seed replays a whole game
// whichever code asks. Header-only: only a program that creates one links the rules.
class GameRandomSource final : public RandomSource {
public:
    int Range(int minInclusive, int maxExclusive) override {
        return lumora::Random::Range(minInclusive, maxExclusive);
    }
    void Seed(uint64_t seed) override { lumora::Random::Seed(seed); }
};

// What the device is and what it can open.
class DeviceInfo {
public:
    virtual ~DeviceInfo() = default;
    // Two-letter lower-case language code of the user's preferred language; empty when the
    // device does not say, so the game can tell "unknown" from a real choice of English.
    virtual std::string Language() const = 0;
    // Free-form description of the operating system, e.g. "Linux 6.1.0 / x86_64".
    virtual std::string OperatingSystem() const = 0;
    virtual bool IsAndroid() const = 0;
    // Opens a web page in the user's browser. Only http and https URLs are accepted;
    // returns false when the URL is refused or could not be opened.
    virtual bool OpenURL(const std::string& url) = 0;
};

struct HttpResult {
    bool ok = false;    // the transfer completed with a 2xx status
    long status = 0;    // HTTP status, 0 when no response arrived
    std::string body;   // response text (also kept for error statuses)
    std::string error;  // why it failed; empty when ok
};
using HttpCallback = std::function<void(const HttpResult&)>;

class Network {
public:
    virtual ~Network() = default;
    // A cheap local check that never waits on the network: is there a route out at all?
    virtual bool InternetReachable() = 0;
    // Starts a GET; `done` runs later on the main thread, from Pump(), exactly once -
    // unless the service is destroyed first, in which case it never runs.
    virtual void HttpGet(const std::string& url, HttpCallback done) = 0;
    // Delivers finished requests on the calling (main) thread; returns how many ran.
    virtual int Pump() = 0;
};

// A native two-button alert. Either callback may be empty.
struct Alert {
    std::string title;
    std::string message;
    std::string positiveLabel;
    std::string negativeLabel;
    std::function<void()> onPositive;
    std::function<void()> onNegative;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void ShowAlert(Alert alert) = 0;
};

// Quitting and the target frame rate belong to the engine itself
// (Engine::RequestQuit, Time::SetTargetFrameRate); the backends read them there.

// The application going to the background (paused = true: focus lost, minimised,
// the home button) and coming back. The game registers one handler; backends and
// tests report changes at any time, and a report of the state already in force is
// dropped. The handler runs inside the next Engine::Frame, in the input step, in
// arrival order with the pointer and key events (see engine/Input.h for what a
// pause does to a press in progress).
void SetPauseHandler(std::function<void(bool paused)> handler);
void NotifyPause(bool paused);
bool IsPaused();  // the state last reported

namespace detail {
void RunPauseHandler(bool paused);  // the engine's input step calls it
}

// The effects made by code at start-up, played by name with Sound().Play.
namespace sounds {
inline constexpr std::string_view CardFlip = "flip";    // a card turned over
inline constexpr std::string_view Click = "click";      // a button
inline constexpr std::string_view Shuffle = "shuffle";  // the deal
inline constexpr std::string_view Chime = "chime";      // a notice
inline constexpr std::string_view WinJingle = "win";    // the player won the match
inline constexpr std::string_view LayDown = "laydown";  // melds laid on the table
inline constexpr std::string_view Draw = "draw";        // a card slid off the deck or the pile
inline constexpr std::string_view Discard = "discard";  // a card flipped onto the discard pile
inline constexpr std::string_view Lose = "lose";        // the player lost the match
// Every effect, so a backend can make them all.
inline constexpr std::string_view All[] = {CardFlip, Click, Shuffle, Chime, WinJingle,
                                           LayDown,  Draw,  Discard, Lose};
}  // namespace sounds

class Audio {
public:
    virtual ~Audio() = default;
    // Plays one of the named effects; unknown names and a missing audio device are ignored.
    virtual void Play(std::string_view sound) = 0;
    // 0 mutes, 1 is full volume; values outside are clamped.
    virtual void SetMasterVolume(float volume) = 0;
    virtual float MasterVolume() const = 0;
};

// The installed services. A null pointer in SetPlatform keeps the inert stand-in.
struct PlatformServices {
    RandomSource* random = nullptr;
    DeviceInfo* device = nullptr;
    Network* network = nullptr;
    Dialogs* dialogs = nullptr;
    Audio* audio = nullptr;
};

RandomSource& Rng();
DeviceInfo& Device();
Network& Net();
Dialogs& Dialog();
Audio& Sound();

// Installs services; the caller keeps ownership and must call ResetPlatform() (or
// install others) before destroying them.
void SetPlatform(const PlatformServices& services);
void ResetPlatform();

// True for an absolute http:// or https:// URL with a host and no whitespace or
// control characters: the only URLs the game hands to a browser or a download.
bool IsWebUrl(std::string_view url);

// "tr" from "tr_TR.UTF-8", "de" from "de-DE"; empty for "C", "POSIX" or anything
// that does not start with two letters.
std::string LanguageFromLocale(std::string_view locale);

}  // namespace engine
