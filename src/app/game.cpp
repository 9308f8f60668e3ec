// Every game mode starts here: the window, --watch, --autoplay and --headless.
#include "AppOptions.h"
#include "engine/JsonFileStore.h"
#include "engine/Store.h"

int runGame(const AppOptions& options) {
    // Until the table scene exists, each mode prints the seeded deal.
    auto store = OpenSettingsStore(options);
    const int status = runDealPrint(options);
    engine::SetStorage(nullptr);
    return status;
}
