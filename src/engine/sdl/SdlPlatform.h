#pragma once
#include <string>
#include <string_view>

#include "engine/Platform.h"
#include "engine/sdl/HttpClient.h"

struct SDL_Window;

namespace engine::sdl {

// The desktop's device, network, dialog and application services.
class SdlPlatform final : public DeviceInfo, public Network, public Dialogs {
public:
    SdlPlatform() = default;
    explicit SdlPlatform(HttpClient::Limits limits) : http_(limits) {}

    // The window alerts are shown over (none: a free-standing box).
    void SetWindow(SDL_Window* window) { window_ = window; }

    std::string Language() const override;
    std::string OperatingSystem() const override;
    bool IsAndroid() const override;
    bool OpenURL(const std::string& url) override;

    bool InternetReachable() override;
    void HttpGet(const std::string& url, HttpCallback done) override;
    int Pump() override { return http_.Pump(); }

    // Blocks until a button is chosen, then runs its callback. Escape picks the negative
    // button, Return the positive one.
    void ShowAlert(Alert alert) override;

private:
    HttpClient http_;
    SDL_Window* window_ = nullptr;
};

// Whether a routing table in the text format of /proc/net/route (IPv4) or
// /proc/net/ipv6_route (IPv6) has a default route through a non-loopback interface.
bool HasDefaultRoute(std::string_view ipv4Table, std::string_view ipv6Table);

// The user's data folder for the game from SDL (created if missing; under
// XDG_DATA_HOME on Linux), with a trailing separator; empty when there is none.
std::string PreferenceFolder();

// The language from the POSIX locale variables (LC_ALL, LC_MESSAGES, LANG, in that
// order of precedence); empty when none names one.
std::string LanguageFromEnvironment();

}  // namespace engine::sdl
