#include <filesystem>
#include <memory>

#include "AppOptions.h"
#include "core/Log.h"
#include "core/Random.h"
#include "engine/JsonFileStore.h"
#include "engine/Platform.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "engine/sdl/DemoScene.h"
#include "engine/sdl/SdlBackend.h"

namespace {

// The stored settings live in --data-dir, or in the platform's user data folder.
std::unique_ptr<engine::JsonFileStore> openStore(const AppOptions& options) {
    std::filesystem::path folder = options.dataDir;
    if (folder.empty()) folder = engine::sdl::PreferenceFolder();
    if (folder.empty()) {
        lumora::log::warning("settings are kept in memory only");
        return nullptr;
    }
    auto store = std::make_unique<engine::JsonFileStore>(engine::JsonFileStore::PathIn(folder));
    engine::SetStorage(store.get());
    return store;
}

}  // namespace

int runEngineDemo(const AppOptions& options) {
    if (options.seed) {
        lumora::Random::Seed(*options.seed);
    } else {
        lumora::Random::SeedFromDevice();
    }
    engine::sdl::SdlBackend::Options window;
    window.screenshotPath = options.screenshot;
    window.screenshotAfter = options.screenshotAfter;
    engine::sdl::SdlBackend backend(window);
    if (!backend.ok()) return 1;
    auto store = openStore(options);

    engine::Time::SetTargetFrameRate(60);
    engine::Sound().SetMasterVolume(engine::Storage().GetFloat("DemoVolume", 1.0f));
    engine::sdl::BuildDemoScene();
    engine::Sound().Play(engine::sounds::Shuffle);
    const int status = backend.Run();

    engine::Storage().SetFloat("DemoVolume", engine::Sound().MasterVolume());
    engine::SetStorage(nullptr);
    return status;
}
