// Every game mode starts here: the window, --watch, --autoplay and --headless.
#include "AppOptions.h"
#include "core/Random.h"
#include "engine/JsonFileStore.h"
#include "engine/Platform.h"
#include "engine/Store.h"
#include "engine/sdl/SdlBackend.h"
#include "shell/GameManager.h"
#include "shell/SceneAlert.h"
#include "shell/ShellScene.h"
#include "shell/TableScene.h"

namespace {

// The game in its window: splash, the deal, the match. Closing the window, the back
// key's "Evet", Ctrl+C and SIGTERM all end the frame loop the same way; every setting
// is already on disk by then (the store writes each change at once, atomically).
int runWindow(const AppOptions& options) {
    if (options.seed) {
        lumora::Random::Seed(*options.seed);
    } else {
        lumora::Random::SeedFromDevice();
    }
    auto store = OpenSettingsStore(options);
    int status = 1;
    engine::GameRandomSource random;
    lumora::shell::SceneAlerts alerts;  // the back key's question, drawn in the window
    {
        engine::sdl::SdlBackend::Options window;
        window.screenshotPath = options.screenshot;
        window.screenshotAfter = options.screenshotAfter;
        engine::sdl::SdlBackend backend(window);
        if (backend.ok()) {
            engine::SetPlatform(
                {&random, &backend.platform(), &backend.platform(), &alerts, &backend.audio()});
            GameManager* gm = lumora::shell::BuildTableScene();
            lumora::shell::BuildShellScene(*gm);
            status = backend.Run();
        }
        // The scene goes with the backend, before the store it writes to.
    }
    engine::SetStorage(nullptr);
    return status;
}

}  // namespace

int runGame(const AppOptions& options) {
    if (!options.headless && !options.watch && !options.autoplay) return runWindow(options);
    // The other modes print the seeded deal until their drivers exist.
    auto store = OpenSettingsStore(options);
    const int status = runDealPrint(options);
    engine::SetStorage(nullptr);
    return status;
}
