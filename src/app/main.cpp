/*
 * Turns the command line into one run, the engine demo or the game, and opens the settings store
 * for both.
 */
#include <filesystem>
#include <iostream>

#include "AppOptions.h"
#include "engine/JsonFileStore.h"
#include "engine/sdl/SdlPlatform.h"
#include "log/Log.h"

std::unique_ptr<engine::JsonFileStore> OpenSettingsStore(const AppOptions& options) {
    std::filesystem::path folder = options.dataDir;
    if (folder.empty()) folder = engine::sdl::PreferenceFolder();
    if (folder.empty()) {
        lumora::log::warning("no data folder: settings are kept in memory only");
        return nullptr;
    }
    auto store = std::make_unique<engine::JsonFileStore>(engine::JsonFileStore::PathIn(folder));
    // Only a raw pointer is registered: the caller owns the store and must reset the storage
    // before releasing it.
    engine::SetStorage(store.get());
    return store;
}

int main(int argc, char** argv) {
    const CommandLine commandLine = ParseCommandLine(argc, argv);
    // Any set exit code ends the run here, even 0, whose message goes to stdout instead of stderr.
    if (commandLine.exitCode) {
        (*commandLine.exitCode == 0 ? std::cout : std::cerr) << commandLine.message << '\n';
        return *commandLine.exitCode;
    }
    if (commandLine.options.engineDemo) {
        return runEngineDemo(commandLine.options);
    }
    return runGame(commandLine.options);
}
