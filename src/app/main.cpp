#include <CLI/CLI.hpp>
#include <filesystem>

#include "AppOptions.h"
#include "log/Log.h"
#include "engine/JsonFileStore.h"
#include "engine/sdl/SdlPlatform.h"

std::unique_ptr<engine::JsonFileStore> OpenSettingsStore(const AppOptions& options) {
    std::filesystem::path folder = options.dataDir;
    if (folder.empty()) folder = engine::sdl::PreferenceFolder();
    if (folder.empty()) {
        lumora::log::warning("no data folder: settings are kept in memory only");
        return nullptr;
    }
    auto store = std::make_unique<engine::JsonFileStore>(engine::JsonFileStore::PathIn(folder));
    engine::SetStorage(store.get());
    return store;
}

int main(int argc, char** argv) {
    AppOptions options;
    CLI::App app{"Lumora - Turkish 101 rummy against three computer players"};
    app.add_option("--seed", options.seed, "Seed of the random source, so a game can be replayed");
    app.add_option("--data-dir", options.dataDir,
                   "Folder for stored settings (default: the user data folder)");
    app.add_flag("--headless", options.headless, "Run without a window");
    app.add_flag("--engine-demo", options.engineDemo, "Show the engine demo scene");
    app.add_option("--screenshot", options.screenshot,
                   "Render the window to this PNG file and exit");
    app.add_option("--after", options.screenshotAfter, "Seconds to run before the screenshot")
        ->check(CLI::NonNegativeNumber);
    CLI11_PARSE(app, argc, argv);

    if (options.engineDemo) {
        return runEngineDemo(options);
    }
    return runDealPrint(options);
}
