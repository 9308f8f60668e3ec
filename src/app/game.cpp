// Every game mode starts here: the window (the human plays, --watch or --autoplay), and
// --headless play of the real scene on virtual time with the scene checked
// against the rules after every turn.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <string>

#include "AppOptions.h"
#include "app/modes/Autoplay.h"
#include "app/modes/PointerPlayer.h"
#include "app/modes/WatchPlayer.h"
#include "app/modes/WatchRun.h"
#include "engine/JsonFileStore.h"
#include "engine/Platform.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "engine/WindowMode.h"
#include "settings/Options.h"
#include "log/Trace.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/HeadlessPlatform.h"
#include "engine/headless/WaitingNetwork.h"
#include "engine/sdl/SdlBackend.h"
#include "help/Learning.h"
#include "log/Log.h"
#include "services/ServicesScene.h"
#include "shell/GameManager.h"
#include "scene/SceneAlert.h"
#include "shell/TableScene.h"
#include "rules/bots/BotPlayer.h"
#include "settings/Options.h"
#include "settings/StoredKeys.h"
#include "match/BotThinking.h"

namespace {

// Headless frames are long: timers, routines and tweens catch up inside a frame,
// so a match needs few of them.
constexpr double kHeadlessFrame = 1.0;
// Virtual seconds without a completed turn after which a headless run is stuck.
constexpr double kStallSeconds = 600.0;

uint64_t chooseSeed(const AppOptions& options) {
    if (options.seed) return *options.seed;
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

// Watch and autoplay runs keep their settings in memory unless --data-dir
// names a folder: a demo must not change the player's options or earn the
// player's points.
struct SettingsForRun {
    std::unique_ptr<engine::JsonFileStore> file;
    engine::MemoryStore memory;
    explicit SettingsForRun(const AppOptions& options) {
        if ((options.watch || options.autoplay) && options.dataDir.empty()) {
            engine::SetStorage(&memory);
        } else {
            file = OpenSettingsStore(options);
        }
    }
    ~SettingsForRun() { engine::SetStorage(nullptr); }
};

// --bots is stored as the options panel would store it: the first deal reads it.
void storeBotLevel(const AppOptions& options) {
    if (!options.bots.empty()) engine::Storage().SetString(lumora::settings::keys::BotLevel, options.bots);
}

// Advertising, leaderboard, analytics and rating on the desktop providers. Their file
// sits beside the settings; a run that keeps its settings in memory keeps these there.
std::unique_ptr<lumora::services::DesktopServiceRuntime> startServices(GameManager& gm,
                                                                       const AppOptions& options) {
    lumora::services::DesktopServicesConfig config;
    config.canvas = gm.frame.canvas ? gm.frame.canvas.Get() : gm.gameObject();
    config.controller = {&gm, &gm.match};
    config.bannerPlace = gm.frame.adImageTransform.Get();
    config.configUrl = options.adConfigUrl;
    if (!((options.watch || options.autoplay) && options.dataDir.empty()))
        config.dataFolder = options.dataDir.empty() ? engine::sdl::PreferenceFolder() : options.dataDir;
    return std::make_unique<lumora::services::DesktopServiceRuntime>(config);
}

// The saved match and the statistics go beside the settings; a run that keeps its
// settings in memory writes neither. A match left unfinished there is continued.
void openSaving(GameManager& gm, const AppOptions& options) {
    if ((options.watch || options.autoplay) && options.dataDir.empty()) return;
    std::filesystem::path folder = options.dataDir;
    if (folder.empty()) folder = engine::sdl::PreferenceFolder();
    gm.recorder.Open(folder);
    // An unfinished match is continued in place of the first deal.
    if (gm.recorder.FindUnfinished())
        lumora::log::info("an unfinished match is saved in " + folder.string() + ": continuing it");
}

WatchPlayer* addWatchPlayer(GameManager& gm, int matches, uint64_t seed) {
    WatchPlayer* watch = gm.gameObject()->AddComponent<WatchPlayer>(gm);
    watch->matchesToPlay = matches;
    watch->doublePointsSeed = seed;  // takes the X2 offer on some matches
    return watch;
}

// The game in its window: splash, the deal, the match (or, with --watch, the
// computer playing seat 0 too). Closing the window, the back key's "Evet", Ctrl+C
// and SIGTERM all end the frame loop the same way; every setting is already on
// disk by then (the store writes each change at once, atomically).
int runWindow(const AppOptions& options) {
    // The store outlives the backend: the scene goes first and may still write.
    SettingsForRun settings(options);
    storeBotLevel(options);
    // A hard player's turn is worked out on a worker thread while the frames go on.
    lumora::match::ThinkOffTheFrameLoop(true);
    engine::sdl::SdlBackend::Options window;
    window.screenshotPath = options.screenshot;
    window.screenshotAfter = options.screenshotAfter;
    // Full screen is remembered: the window opens as the player left it (a screenshot
    // is of the canvas, whatever the window).
    window.fullscreen = Options::FullScreen();
    engine::SetFullscreenListener([](bool on) { Options::SetFullScreen(on); });
    struct ForgetListener {
        ~ForgetListener() { engine::SetFullscreenListener({}); }
    } forgetListener;
    // The back key's question is drawn in the window: a native box would block the
    // frame loop, and with it closing the window and the signals.
    lumora::shell::SceneAlerts alerts;
    engine::GameRandomSource random;
    engine::sdl::SdlBackend backend(window);
    if (!backend.ok()) return 1;
    engine::SetPlatform({&random, &backend.platform(), &backend.platform(), &alerts, &backend.audio()});
    engine::Rng().Seed(chooseSeed(options));

    lumora::shell::TableSceneOptions scene;
    scene.splash = !options.watch && !options.autoplay;
    GameManager* gm = lumora::shell::BuildGameScene(scene);
    // No coach marks where the computer plays seat 0.
    lumora::help::BuildLearning(*gm, {.coachMarks = !options.watch && !options.autoplay});
    openSaving(*gm, options);
    // A player at the window chooses whether to continue a saved match.
    gm->startup.askBeforeContinuing = !options.watch && !options.autoplay;
    auto services = startServices(*gm, options);
    if (options.autoplay) {
        auto* pointer = lumora::rack::AddPointerPlayer(*gm, options.matches, chooseSeed(options), false);
        lumora::rack::PointerPlayer::ParseMode(options.pointerMode, pointer->mode);
        engine::Handle<lumora::rack::PointerPlayer> handle(pointer);
        // With --matches the window closes after the last match's score board.
        pointer->onMatchEnd = [handle] {
            if (auto* p = handle.Get(); p && p->done()) {
                engine::Invoke(p, "Quit", p->buttonSeconds,
                               [] { engine::Engine::Current().RequestQuit(); });
            }
        };
    }
    if (options.watch) {
        WatchPlayer* watch = addWatchPlayer(*gm, options.matches, chooseSeed(options));
        watch->seatZeroSliceMs = 6;  // within a frame of the window
        engine::Handle<WatchPlayer> handle(watch);
        // With --matches the window closes after the last match's score board.
        watch->onMatchEnd = [handle] {
            if (WatchPlayer* w = handle.Get(); w && w->done()) {
                engine::Invoke(w, "Quit", w->buttonSeconds,
                               [] { engine::Engine::Current().RequestQuit(); });
            }
        };
    }
    return backend.Run();
}

int runHeadless(const AppOptions& options) {
    const uint64_t seed = chooseSeed(options);
    const int matches = options.matches > 0 ? options.matches : 1;
    if (!options.trace.empty() && !lumora::trace::open(options.trace)) {
        std::cerr << "lumora: cannot write the trace to " << options.trace << "\n";
        return 2;
    }

    SettingsForRun settings(options);
    storeBotLevel(options);
    engine::sdl::SdlPlatform download;  // the advertising configuration is a real download
    // whose reply the run waits for where the game takes it, so a seed replays.
    engine::WaitingNetwork network(download);
    engine::HeadlessPlatform platform;
    engine::GameRandomSource random;
    engine::HeadlessBackend backend(kHeadlessFrame);
    platform.Install(&random);
    engine::SetPlatform({&random, &platform, &network, &platform, &platform});
    random.Seed(seed);

    lumora::shell::TableSceneOptions scene;
    scene.splash = false;
    GameManager* gm = lumora::shell::BuildGameScene(scene);
    lumora::help::BuildLearning(*gm, {.coachMarks = false});  // the computer plays seat 0
    openSaving(*gm, options);
    auto services = startServices(*gm, options);
    if (options.autoplay) {
        // Seat 0 played through pointer events only.
        auto* pointer = lumora::rack::AddPointerPlayer(*gm, matches, seed, true);
        lumora::rack::PointerPlayer::ParseMode(options.pointerMode, pointer->mode);
        const lumora::match::WatchRunResult run =
            lumora::rack::RunAutoplayMatches(backend, *gm, *pointer, kStallSeconds);
        std::cout << lumora::rack::AutoplaySummary(*gm, *pointer, run.turns, run.wallSeconds, seed);
        if (!run.ok()) {
            std::cerr << "scene disagrees with the rules: " << run.failure << " (seed " << seed
                      << ", match " << run.matches + 1 << ", hand " << gm->table.numOfPlayedGame
                      << ", turn " << run.turns << "; replay with --headless --autoplay --seed " << seed
                      << " --matches " << matches << ")\n";
            return 1;
        }
        return 0;
    }
    WatchPlayer* watch = addWatchPlayer(*gm, matches, seed);
    const lumora::match::WatchRunResult run =
        lumora::match::RunWatchedMatches(backend, *gm, *watch, kStallSeconds);
    const std::string& failure = run.failure;
    const double wall = run.wallSeconds;
    const long long checkedTurns = run.turns;

    const int hands = watch->handsFinished;
    char rate[64];
    std::snprintf(rate, sizeof rate, "%.3f s, %.1f hands/s", wall, wall > 0 ? hands / wall : 0.0);
    std::cout << "watch: " << watch->matchesFinished << " matches, " << hands << " hands, "
              << checkedTurns << " turns in " << rate << " (seed " << seed << ")\n"
              << "hands finished by seat 0/1/2/3: " << watch->handsWonBy[0] << "/"
              << watch->handsWonBy[1] << "/" << watch->handsWonBy[2] << "/" << watch->handsWonBy[3]
              << ", deck ran out: " << watch->handsDeckEmpty << "; seat 0 opened "
              << gm->rack.rackOpeningsSeries << "x with series, " << gm->rack.rackOpeningsPairs
              << "x with pairs, added " << gm->rack.rackAdditions << " cards; X2 taken "
              << watch->doublePointsTaken << "x, points doubled " << watch->doublePointsPaid << "x\n"
              << "computer players: " << lumora::botLevelName(Options::StoredBotLevel())
              << (Options::StoredBotLevel() == lumora::BotLevel::Normal
                      ? " (seat 0: the rack's stand-in)\n"
                      : " (seat 0 too)\n");
    if (!failure.empty()) {
        std::cerr << "scene disagrees with the rules: " << failure << " (seed " << seed
                  << ", match " << watch->matchesFinished + 1 << ", hand "
                  << gm->table.numOfPlayedGame << ", turn " << checkedTurns
                  << "; replay with --headless --watch --seed " << seed << " --matches "
                  << matches << ")\n";
        return 1;
    }
    return 0;
}

}  // namespace

int runGame(const AppOptions& options) {
    // The scene draws its deals from the run's one random source, after the names and
    // the offers have drawn from it too: a deal number does not name one of its deals yet.
    if (options.deal) {
        std::cerr << "lumora: --deal is not played by the game yet; lumora-selfplay --deal "
                  << lumora::save::toString(*options.deal) << " plays it without a table\n";
        return kUsageErrorExit;
    }
    return options.headless ? runHeadless(options) : runWindow(options);
}
