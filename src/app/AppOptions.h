#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class JsonFileStore;
}

// Command-line options shared by every mode of the lumora binary.
struct AppOptions {
    std::optional<uint64_t> seed;  // replayable random source when given
    std::string dataDir;           // overrides the platform's user data folder
    bool headless = false;         // no window: play out on the headless backend
    bool engineDemo = false;       // the engine demo scene
    std::string screenshot;        // render to this PNG and exit
    double screenshotAfter = 1.0;  // seconds of game time before the screenshot
};

// Prints one seeded deal to stdout (the default mode until the table scene exists).
int runDealPrint(const AppOptions& options);

// Opens the window with the engine demo scene.
int runEngineDemo(const AppOptions& options);

// The stored settings file in --data-dir, or else in the platform's user data folder,
// installed as the engine's store (engine::Storage()). Null, with a warning, when
// there is no folder: the settings then live in memory for this run. The caller keeps
// the store alive while the game runs and calls engine::SetStorage(nullptr) before
// releasing it.
std::unique_ptr<engine::JsonFileStore> OpenSettingsStore(const AppOptions& options);
