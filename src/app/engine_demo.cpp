/*
 * Runs the engine demo in a window: it seeds the random source, opens the backend and the
 * settings, builds the scene, then stays in the frame loop until that ends.
 */
#include "AppOptions.h"
#include "app/demo/DemoScene.h"
#include "base/Random.h"
#include "engine/JsonFileStore.h"
#include "engine/Platform.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "engine/sdl/SdlBackend.h"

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
    auto store = OpenSettingsStore(options);

    engine::Time::SetTargetFrameRate(60);
    engine::Sound().SetMasterVolume(engine::Storage().GetFloat("DemoVolume", 1.0f));
    lumora::demo::BuildDemoScene();
    engine::Sound().Play(engine::sounds::Shuffle);
    const int status = backend.Run();

    engine::Storage().SetFloat("DemoVolume", engine::Sound().MasterVolume());
    // The store is destroyed on return, before the backend, so the global pointer to it is cleared
    // here, once the volume has been written.
    engine::SetStorage(nullptr);
    return status;
}
