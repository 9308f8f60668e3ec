#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "save/DealNumber.h"

namespace engine {
class JsonFileStore;
}

// Command-line options shared by every mode of the lumora binary. ParseCommandLine
// fills them and refuses every combination that would not do what --help says.
struct AppOptions {
    std::optional<uint64_t> seed;  // replayable random source when given
    std::string dataDir;           // overrides the platform's user data folder (every mode)
    bool headless = false;         // no window, virtual time; only with watch or autoplay
    bool watch = false;            // the computer plays seat 0 too
    bool autoplay = false;         // a driver plays seat 0 through pointer events
    std::string pointerMode = "drag";  // how that driver moves: drag, click or keys
    int matches = 0;               // 0: not given (headless plays 1, a window plays on)
    bool engineDemo = false;       // the engine demo scene instead of the game
    std::string screenshot;        // render the window to this PNG and exit
    double screenshotAfter = 1.0;  // seconds of game time before the screenshot
    std::string adConfigUrl;       // advertising configuration address; empty: the built-in one
    std::string trace;             // headless: write the move trace to this file
    std::optional<lumora::save::DealNumber> deal;  // start the match from this deal
    // The computer players' level, "easy", "normal" or "hard", stored as the option is
    // (the watch mode plays seat 0 at it too); empty: the stored option.
    std::string bots;
};

// What main does with the command line: run with `options`, or exit at once with
// `exitCode` (0 after --help, 2 for a usage error) after printing `message`
// (the help text on stdout, or a one-line refusal on stderr).
struct CommandLine {
    AppOptions options;
    std::optional<int> exitCode;
    std::string message;
};

inline constexpr int kUsageErrorExit = 2;

// argv[0] is the program name, as main receives it.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// The game scene in every game mode (window, --watch, --autoplay, --headless).
int runGame(const AppOptions& options);

// Prints one seeded deal to stdout.
int runDealPrint(const AppOptions& options);

// Opens the window with the engine demo scene.
int runEngineDemo(const AppOptions& options);

// The stored settings file in --data-dir, or else in the platform's user data folder,
// installed as the engine's store (engine::Storage()). Null, with a warning, when
// there is no folder: the settings then live in memory for this run. The caller keeps
// the store alive while the game runs and calls engine::SetStorage(nullptr) before
// releasing it.
std::unique_ptr<engine::JsonFileStore> OpenSettingsStore(const AppOptions& options);
