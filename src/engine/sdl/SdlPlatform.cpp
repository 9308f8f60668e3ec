/*
 * Answers the engine's questions about language, system and network, and carries out its requests
 * to open links, fetch pages and show alerts, using SDL, the locale variables and the kernel's
 * routing tables. Parsing is kept apart from reading: HasDefaultRoute works on text it is given,
 * and InternetReachable feeds it the two tables. Language asks SDL first and falls back to the
 * environment. When an SDL call for a folder, link or alert fails, the error is logged and the
 * caller gets an empty or false result, or no callback.
 */
#include "engine/sdl/SdlPlatform.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

#include "log/Log.h"

namespace engine::sdl {
namespace {

// A file that cannot be opened gives the same empty string as an empty one, so a missing IPv6
// table simply counts as having no routes.
std::string readFile(const char* path) {
    std::ifstream in(path);
    if (!in) return "";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs of blanks count as one separator, which copes with padded columns. The views point into the
// caller's text and must not outlive it.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// A last line without a newline is still passed on, and a final newline adds no empty line:
// "a\nb\n" gives "a" and "b".
template <typename Fn>
void forEachLine(std::string_view text, Fn fn) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        fn(text.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace

// One matching line in either table is enough. The returns inside the lambdas leave just the
// current line, so the result is carried in a flag.
bool HasDefaultRoute(std::string_view ipv4Table, std::string_view ipv6Table) {
    bool found = false;
    // Iface Destination Gateway Flags ...: a default route has destination 00000000
    // and the "up" flag (bit 0).
    forEachLine(ipv4Table, [&](std::string_view line) {
        const auto w = words(line);
        if (w.size() < 4 || w[0] == "Iface" || w[0] == "lo") return;
        // strtol needs a terminated string, which a view into the table is not, hence the copy.
        // Flags are hexadecimal: "0003" has bit 0 set and counts as up.
        const long flags = std::strtol(std::string(w[3]).c_str(), nullptr, 16);
        if (w[1] == "00000000" && (flags & 1)) found = true;
    });
    // dest prefixlen src srclen nexthop metric refcnt use flags iface: ::/0 that is not
    // the kernel's "unreachable" placeholder on lo.
    forEachLine(ipv6Table, [&](std::string_view line) {
        const auto w = words(line);
        // The interface is the tenth word, so shorter lines are dropped before index 9 is read.
        if (w.size() < 10 || w[9] == "lo") return;
        if (w[0] == std::string(32, '0') && w[1] == "00") {
            const long flags = std::strtol(std::string(w[8]).c_str(), nullptr, 16);
            constexpr long kUp = 0x0001, kReject = 0x0200;
            if ((flags & kUp) && !(flags & kReject)) found = true;
        }
    });
    return found;
}

std::string LanguageFromEnvironment() {
    // An empty variable counts as unset: with LC_ALL empty and LANG set, LANG decides.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        // The first variable that is set decides, even when it says "C".
        return LanguageFromLocale(value);
    }
    return "";
}

std::string PreferenceFolder() {
    char* path = SDL_GetPrefPath("Lumora", "Lumora");
    if (!path) {
        lumora::log::warning(std::string("no data folder: ") + SDL_GetError());
        return "";
    }
    // The path is copied before SDL's own buffer is released.
    std::string folder = path;
    SDL_free(path);
    return folder;
}

std::string SdlPlatform::Language() const {
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string code;
        // The list ends at an entry whose language is null; the first locale that yields a code
        // wins.
        for (const SDL_Locale* l = locales; l->language && code.empty(); ++l) {
            code = LanguageFromLocale(l->language);
        }
        SDL_free(locales);
        if (!code.empty()) return code;
    }
    return LanguageFromEnvironment();
}

std::string SdlPlatform::OperatingSystem() const {
    std::string text = SDL_GetPlatform();
    utsname names{};
    if (uname(&names) == 0) {
        text += std::string(" ") + names.release + " / " + names.machine;
    }
    return text;
}

bool SdlPlatform::IsAndroid() const {
    return std::string_view(SDL_GetPlatform()) == "Android";
}

bool SdlPlatform::OpenURL(const std::string& url) {
    // The check comes before SDL_OpenURL, which hands the address to whatever program the system
    // has registered for it.
    if (!IsWebUrl(url)) {
        lumora::log::warning("refused to open a URL that is not http or https");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        lumora::log::warning(std::string("could not open URL: ") + SDL_GetError());
        return false;
    }
    return true;
}

bool SdlPlatform::InternetReachable() {
    // Reading two small kernel tables is instant and cannot hang on a dead network.
    return HasDefaultRoute(readFile("/proc/net/route"), readFile("/proc/net/ipv6_route"));
}

void SdlPlatform::HttpGet(const std::string& url, HttpCallback done) {
    http_.Get(url, std::move(done));
}

void SdlPlatform::ShowAlert(Alert alert) {
    enum { kNegative = 0, kPositive = 1 };
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kNegative, alert.negativeLabel.c_str()},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kPositive, alert.positiveLabel.c_str()},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = window_;
    box.title = alert.title.c_str();
    box.message = alert.message.c_str();
    box.numbuttons = 2;
    box.buttons = buttons;
    int chosen = -1;
    // When the box cannot be shown, neither callback runs.
    if (SDL_ShowMessageBox(&box, &chosen) != 0) {
        lumora::log::warning(std::string("could not show alert: ") + SDL_GetError());
        return;
    }
    if (chosen == kPositive) {
        // The nested test keeps an alert without a positive callback from falling through to the
        // negative one.
        if (alert.onPositive) alert.onPositive();
    } else if (alert.onNegative) {
        alert.onNegative();  // also when the box was closed without a button
    }
}

}  // namespace engine::sdl
