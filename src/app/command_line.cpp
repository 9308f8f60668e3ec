// The lumora command line. Values are taken as text and converted here, so that a
// value out of range is refused with the allowed range instead of being wrapped or
// clamped, and option combinations that would silently do nothing are refused too.
#include <CLI/CLI.hpp>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "AppOptions.h"

namespace {

// Highest count parseMatches accepts, inclusive. The --matches help text spells out the same
// number by hand, so both change together.
constexpr int kMaxMatches = 100000;
// Upper limit in seconds, inclusive. The refusal in parseSeconds and the --after help text repeat
// 3600 as text and have to follow a change here.
constexpr double kMaxScreenshotAfter = 3600.0;

// Thrown by the converters and by checkCombination, caught in ParseCommandLine. The message holds
// just the complaint; the program name and the pointer to --help are added there.
struct UsageError {
    std::string message;
};

// A value as the user typed it, made safe to echo on one line.
std::string quoted(std::string_view value) {
    // Counted in bytes: a 41-byte value shows its first 40 and then three dots.
    constexpr std::size_t kMaxShown = 40;
    std::string shown;
    for (char c : value.substr(0, kMaxShown)) {
        // A line break in the value becomes '?', so it cannot split the message. The cast is
        // needed because iscntrl is undefined for a negative char.
        shown += std::iscntrl(static_cast<unsigned char>(c)) ? '?' : c;
    }
    if (value.size() > kMaxShown) shown += "...";
    return "'" + shown + "'";
}

// Converts the text in base 10 and succeeds only if all of it was used: "12x" stops at the x and
// fails, as do an empty text, a leading space or plus sign, and a number too large for T.
template <typename T>
bool parseWhole(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

// The whole 64-bit range is valid, so overflow is the upper bound. "-1" is refused instead of
// wrapping to the largest seed, because from_chars takes no minus sign for an unsigned type.
uint64_t parseSeed(std::string_view text) {
    uint64_t seed = 0;
    if (!parseWhole(text, seed)) {
        throw UsageError{"--seed must be a whole number from 0 to " +
                         std::to_string(std::numeric_limits<uint64_t>::max()) + ", not " +
                         quoted(text)};
    }
    return seed;
}

// 0 is refused here because AppOptions uses matches == 0 to mean that the option was not given.
int parseMatches(std::string_view text) {
    int matches = 0;
    if (!parseWhole(text, matches) || matches < 1 || matches > kMaxMatches) {
        throw UsageError{"--matches must be a whole number from 1 to " +
                         std::to_string(kMaxMatches) + ", not " + quoted(text)};
    }
    return matches;
}

// Takes plain and exponent notation: "1e3" gives 1000 and passes, "1e4" is over the limit.
// from_chars also reads "inf" and "nan" without an error, which is why isfinite is tested as well.
double parseSeconds(std::string_view text) {
    double seconds = 0.0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, seconds, std::chars_format::general);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(seconds) ||
        seconds < 0.0 || seconds > kMaxScreenshotAfter) {
        throw UsageError{"--after must be a number of seconds from 0 to 3600, not " + quoted(text)};
    }
    // "-0" gets through the range test, since -0.0 < 0.0 is false; it compares equal to 0.0 and is
    // replaced by the positive zero.
    return seconds == 0.0 ? 0.0 : seconds;  // no -0
}

// Folds the case of text but not of prefix, so the prefix has to be passed in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// Only web addresses: the value goes to the HTTP client, which would also read
// files or talk other protocols if handed such a URL.
std::string checkAdConfigUrl(std::string_view url) {
    std::string_view rest;
    if (startsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else if (startsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    }
    bool ok = !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#';
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (std::iscntrl(u) || std::isspace(u)) ok = false;
    }
    if (!ok) {
        throw UsageError{"--ad-config-url must be an http:// or https:// address, not " +
                         quoted(url)};
    }
    return std::string(url);
}

// Runs after the values are converted and throws at the first conflict, so the user sees one
// message at a time. The two flags say whether an option was typed: screenshotAfter, for one,
// holds 1.0 by default, so its value cannot tell.
void checkCombination(const AppOptions& o, bool afterGiven, bool matchesGiven) {
    if (o.watch && o.autoplay) {
        throw UsageError{"--watch and --autoplay cannot be used together: choose one"};
    }
    if (o.engineDemo) {
        // Names the first conflicting option in this order, or null when there is none. A
        // non-empty adConfigUrl proves the option was given, since checkAdConfigUrl returns no
        // empty address.
        const char* gameOnly = o.headless               ? "--headless"
                               : o.watch                ? "--watch"
                               : o.autoplay             ? "--autoplay"
                               : matchesGiven           ? "--matches"
                               : !o.adConfigUrl.empty() ? "--ad-config-url"
                                                        : nullptr;
        if (gameOnly) {
            throw UsageError{std::string(gameOnly) + " is for the game: not with --engine-demo"};
        }
    }
    if (o.deal && o.seed) {
        throw UsageError{"--deal names its own seed: not with --seed"};
    }
    if (o.deal && o.engineDemo) {
        throw UsageError{"--deal is for the game: not with --engine-demo"};
    }
    // Comes after the demo block, so --engine-demo --headless is told that --headless is for the
    // game, not that it needs --watch.
    if (o.headless && !o.watch && !o.autoplay) {
        throw UsageError{"--headless needs --watch or --autoplay"};
    }
    if (o.headless && !o.screenshot.empty()) {
        throw UsageError{"--screenshot needs a window: not with --headless"};
    }
    if (afterGiven && o.screenshot.empty()) {
        throw UsageError{"--after needs --screenshot"};
    }
}

}  // namespace

// Works in three stages: CLI11 stores flags and plain strings, the converters turn the text of the
// numeric, URL and deal options into values, and checkCombination judges the whole. Any failure
// arrives as an exception and becomes an exit code with a message. An unset exitCode tells the
// caller to run with the options.
CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine result;
    AppOptions& o = result.options;
    // CLI11 keeps references to these and writes them during parse, so they must live as long as
    // app is used.
    std::string seedText, matchesText, afterText, urlText, dealText;

    CLI::App app{"Lumora - Turkish 101 rummy against three computer players"};
    app.name("lumora");
    // The returned option pointers are kept for count(), which tells an option given with an empty
    // value from one left out.
    auto* seed = app.add_option("--seed", seedText,
                                "Seed of the random source (0..18446744073709551615), so a game "
                                "can be replayed; default: a fresh one, printed")
                     ->type_name("N");
    auto* dataDir = app.add_option("--data-dir", o.dataDir,
                                   "Folder of the stored settings, in every mode (default: the "
                                   "user data folder)")
                        ->type_name("DIR");
    app.add_flag("--watch", o.watch, "The computer plays seat 0 too");
    app.add_flag("--autoplay", o.autoplay,
                 "A driver plays seat 0 through pointer events, as a mouse would (not with "
                 "--watch)");
    auto* pointerMode =
        app.add_option("--pointer-mode", o.pointerMode,
                       "How the --autoplay driver moves: drag (default), click (clicks only) "
                       "or keys (the keyboard only)")
            ->type_name("MODE");
    app.add_flag("--headless", o.headless,
                 "No window: play in virtual time as fast as it goes and print a summary (needs "
                 "--watch or --autoplay)");
    auto* matches =
        app.add_option("--matches", matchesText,
                       "Matches to play, then exit (1..100000; default: 1 with --headless, "
                       "until the window is closed otherwise)")
            ->type_name("N");
    auto* screenshot =
        app.add_option("--screenshot", o.screenshot,
                       "Save the window to this PNG file after --after seconds and exit "
                       "(every windowed mode)")
            ->type_name("FILE");
    auto* after = app.add_option("--after", afterText,
                                 "Seconds of game time before the screenshot (0..3600, "
                                 "default 1)")
                      ->type_name("S");
    auto* url = app.add_option("--ad-config-url", urlText,
                               "Address of the advertising configuration (http:// or https://)")
                    ->type_name("URL");
    auto* trace = app.add_option("--trace", o.trace,
                                 "Write one line per move and per hand end to this file "
                                 "(with --headless)")
                      ->type_name("FILE");
    auto* bots = app.add_option("--bots", o.bots,
                                "Level of the computer players: easy, normal or hard (stored as "
                                "the option; --watch plays seat 0 at it too; default: the stored "
                                "option, normal at first)")
                     ->type_name("LEVEL")
                     ->check(CLI::IsMember({"easy", "normal", "hard"}));
    app.add_flag("--engine-demo", o.engineDemo, "Show the engine demo scene instead of the game");
    auto* deal = app.add_option("--deal", dealText,
                                "Start the match from this deal number, as the score board "
                                "shows it (e.g. #3F9A-2: its seed and hand)")
                     ->type_name("NUMBER");

    try {
        // Throws for --help before any converter runs, so "--seed x --help" prints the help and
        // does not complain about the seed.
        app.parse(argc, argv);
        if (seed->count() > 0) o.seed = parseSeed(seedText);
        if (dataDir->count() > 0 && o.dataDir.empty()) {
            throw UsageError{"--data-dir must name a folder, not ''"};
        }
        if (matches->count() > 0) o.matches = parseMatches(matchesText);
        if (screenshot->count() > 0 && o.screenshot.empty()) {
            throw UsageError{"--screenshot must name a PNG file, not ''"};
        }
        if (after->count() > 0) o.screenshotAfter = parseSeconds(afterText);
        if (trace->count() > 0 && o.trace.empty()) {
            throw UsageError{"--trace must name a file, not ''"};
        }
        if (trace->count() > 0 && !o.headless) throw UsageError{"--trace needs --headless"};
        // The mode is checked before the need for --autoplay, so a misspelt mode is reported
        // first. The default "drag" is not questioned when the option is absent.
        if (pointerMode->count() > 0) {
            if (o.pointerMode != "drag" && o.pointerMode != "click" && o.pointerMode != "keys")
                throw UsageError{std::string("--pointer-mode is drag, click or keys, not ") + ::quoted(std::string_view(o.pointerMode))};
            if (!o.autoplay) throw UsageError{"--pointer-mode needs --autoplay"};
        }
        if (url->count() > 0) o.adConfigUrl = checkAdConfigUrl(urlText);
        if (deal->count() > 0) {
            std::string why;
            o.deal = lumora::save::parseDealNumber(dealText, &why);
            // The :: turns off argument-dependent lookup, which for a std::string argument could
            // also bring in std::quoted.
            if (!o.deal) throw UsageError{"--deal " + ::quoted(dealText) + ": " + why};
        }
        if (bots->count() > 0 && o.engineDemo) {
            throw UsageError{"--bots is for the game: not with --engine-demo"};
        }
        checkCombination(o, after->count() > 0, matches->count() > 0);
    } catch (const CLI::CallForHelp&) {
        result.exitCode = 0;
        result.message = app.help();
    } catch (const CLI::ParseError& e) {
        result.exitCode = kUsageErrorExit;
        result.message = e.what();
    } catch (const UsageError& e) {
        result.exitCode = kUsageErrorExit;
        result.message = e.message;
    }
    // A refusal hands back default options, so no half-filled set can be used by mistake, and its
    // text is flattened to one line. The help text has exit code 0 and keeps its line breaks.
    if (result.exitCode && *result.exitCode != 0) {
        result.options = AppOptions{};
        for (char& c : result.message) {
            if (c == '\n' || c == '\r') c = ' ';
        }
        result.message = "lumora: " + result.message + " (see --help)";
    }
    return result;
}
