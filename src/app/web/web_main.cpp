// The game in the browser. The page's query picks the mode, as the desktop's command
// line does:
//   (none)                         the game; settings and services kept in the page's storage
//   ?watch                         the computer plays seat 0 too
//   ?autoplay&seed=S&matches=N     the pointer player plays seat 0 through pointer events
//                                  on virtual time, checked after every turn, and prints the
//                                  same summary as lumora --headless --autoplay
//   ?bench                         times the busiest table frames and prints them
//   seed=S replays any of them; config=URL names the advertising configuration.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "help/Learning.h"
#include "app/modes/Autoplay.h"
#include "app/modes/PointerPlayer.h"
#include "app/modes/WatchPlayer.h"
#include "engine/JsonFileStore.h"
#include "engine/Platform.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "engine/web/WebBackend.h"
#include "engine/web/WebPlatform.h"
#include "log/Log.h"
#include "services/ServicesScene.h"
#include "shell/GameManager.h"
#include "scene/SceneAlert.h"
#include "shell/TableScene.h"

extern "C" void lumora_web_notify(const char* what, const char* detail);
extern "C" void lumora_web_flush();

namespace {

// The browser keeps the game's files here (mirrored into local storage).
constexpr const char* kDataFolder = "/lumora";
// Virtual seconds per frame of an autoplay run: the headless run's frame, so the same
// seed plays the same matches.
constexpr double kAutoplayFrame = 1.0;
// Wall time an animation frame may spend on virtual frames before the page draws.
constexpr double kBudgetMs = 12.0;
constexpr int kBenchFrames = 300;

struct PageOptions {
    bool watch = false;
    bool autoplay = false;
    bool bench = false;
    bool seeded = false;
    uint64_t seed = 0;
    int matches = 0;
    std::string configUrl;
};

PageOptions readQuery() {
    const std::string query = engine::web::PageQuery();
    PageOptions o;
    std::string value;
    o.watch = engine::web::QueryHas(query, "watch");
    o.autoplay = engine::web::QueryHas(query, "autoplay");
    o.bench = engine::web::QueryHas(query, "bench");
    if (engine::web::QueryHas(query, "seed", &value) && !value.empty()) {
        o.seeded = true;
        o.seed = std::strtoull(value.c_str(), nullptr, 10);
    }
    if (engine::web::QueryHas(query, "matches", &value)) o.matches = std::atoi(value.c_str());
    if (engine::web::QueryHas(query, "config", &value)) o.configUrl = value;
    return o;
}

uint64_t chooseSeed(const PageOptions& o) {
    if (o.seeded) return o.seed;
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

int tableCards(const GameManager& gm) {
    int n = 0;
    for (const auto& meld : gm.tableArea.middleSmallCardObjects) n += static_cast<int>(meld.size());
    return n;
}

// Everything the page keeps alive while it is open: main returns at once, and the
// browser calls back on every animation frame.
struct Page {
    PageOptions options;
    // Watch, autoplay and bench runs keep their settings in memory, as on the desktop:
    // a demo must not change the player's options or earn the player's points.
    engine::MemoryStore memory;
    std::unique_ptr<engine::JsonFileStore> file;
    lumora::shell::SceneAlerts alerts;
    engine::GameRandomSource random;
    engine::web::WebBackend backend;
    GameManager* gm = nullptr;
    std::unique_ptr<lumora::services::DesktopServiceRuntime> services;
    lumora::rack::PointerPlayer* pointer = nullptr;
    std::unique_ptr<lumora::rack::AutoplayRun> run;
    uint64_t seed = 0;
    std::vector<double> frameMs, rasterMs;
    double tableSum = 0;

    bool demo() const { return options.watch || options.autoplay || options.bench; }

    void start() {
        const bool stored = !demo() && engine::web::PersistFolder(kDataFolder);
        if (stored) {
            file =
                std::make_unique<engine::JsonFileStore>(engine::JsonFileStore::PathIn(kDataFolder));
            engine::SetStorage(file.get());
        } else {
            engine::SetStorage(&memory);
        }
        engine::SetPlatform(
            {&random, &backend.platform(), &backend.platform(), &alerts, &backend.audio()});
        // The benchmark plays the desktop benchmark's games: seeds 100, 101, ...
        seed = options.bench ? 100 : chooseSeed(options);
        engine::Rng().Seed(seed);

        lumora::shell::TableSceneOptions scene;
        scene.splash = !demo();
        gm = lumora::shell::BuildGameScene(scene);
        lumora::help::BuildLearning(*gm, {.coachMarks = !demo()});
        lumora::services::DesktopServicesConfig config;
        config.canvas = gm->frame.canvas ? gm->frame.canvas.Get() : gm->gameObject();
        config.controller = {gm, &gm->match};
        config.bannerPlace = gm->frame.adImageTransform.Get();
        config.configUrl = options.configUrl;
        if (stored) config.dataFolder = kDataFolder;
        services = std::make_unique<lumora::services::DesktopServiceRuntime>(config);

        if (options.autoplay) {
            const int matches = options.matches > 0 ? options.matches : 1;
            pointer = lumora::rack::AddPointerPlayer(*gm, matches, seed, true);
            run = std::make_unique<lumora::rack::AutoplayRun>(*gm, *pointer);
            backend.Run([this](double) { return autoplayFrame(); });
        } else if (options.bench) {
            addWatch(0);
            backend.Run([this](double) { return benchFrame(); });
        } else {
            if (options.watch) addWatch(options.matches);
            backend.Run();
        }
    }

    void addWatch(int matches) {
        WatchPlayer* watch = gm->gameObject()->AddComponent<WatchPlayer>(*gm);
        watch->matchesToPlay = matches;
        watch->doublePointsSeed = seed;
    }

    // Virtual frames as fast as they go, the table drawn once per animation frame.
    bool autoplayFrame() {
        const double start = emscripten_get_now();
        while (run->running() && emscripten_get_now() - start < kBudgetMs) {
            backend.Step(kAutoplayFrame);
            run->AfterFrame();
        }
        backend.Draw();
        if (run->running()) return true;
        const lumora::match::WatchRunResult result = run->Result();
        std::string summary =
            lumora::rack::AutoplaySummary(*gm, *pointer, result.turns, result.wallSeconds, seed);
        std::cout << summary << std::flush;
        if (!result.ok()) {
            std::cerr << "scene disagrees with the rules: " << result.failure << " (seed " << seed
                      << ", match " << result.matches + 1 << ", turn " << result.turns << ")\n";
            summary += "failure: " + result.failure + "\n";
        }
        lumora_web_notify(result.ok() ? "autoplay-done" : "autoplay-failed", summary.c_str());
        return false;
    }

    bool busy() const {
        return gm != nullptr && !gm->tableArea.canChangeHandOfPlayer && tableCards(*gm) >= 30 &&
               gm->table.countTheCards(lumora::kHumanPlayer) >= 13;
    }

    // The busiest table frames: a computer player's discard flying over 30 or more table
    // cards with the rack full. Between them the game is fast-forwarded, drawn only once
    // the table is nearly full.
    bool benchFrame() {
        const double start = emscripten_get_now();
        while (!busy() && emscripten_get_now() - start < kBudgetMs) {
            if (tableCards(*gm) < 24) {
                backend.Step(0.25);
            } else {
                backend.Frame(1.0 / 60);
            }
            if (gm->match.handOverShown) {
                services.reset();
                backend.engine().Reset();
                engine::Rng().Seed(++seed);
                lumora::shell::TableSceneOptions scene;
                scene.splash = false;
                gm = lumora::shell::BuildGameScene(scene);
                lumora::help::BuildLearning(*gm, {.coachMarks = false});
                addWatch(0);
            }
        }
        if (!busy()) return true;
        tableSum += tableCards(*gm);
        const double t0 = emscripten_get_now();
        backend.Step(1.0 / 60);
        backend.Draw(true);
        const double t1 = emscripten_get_now();
        lumora_web_flush();  // the canvas rasterises what it was given
        const double t2 = emscripten_get_now();
        frameMs.push_back(t1 - t0);
        rasterMs.push_back(t2 - t0);
        if (static_cast<int>(frameMs.size()) < kBenchFrames) return true;
        auto percentile = [](std::vector<double> v, double p) {
            std::sort(v.begin(), v.end());
            return v[std::min(v.size() - 1,
                              static_cast<size_t>(p * static_cast<double>(v.size())))];
        };
        char line[256];
        std::snprintf(line, sizeof line,
                      "bench: busiest table frame p50 %.2f ms, p90 %.2f ms, max %.2f ms; with the "
                      "canvas rasterised p50 %.2f ms, p90 %.2f ms; %d frames, %.1f table cards",
                      percentile(frameMs, 0.5), percentile(frameMs, 0.9), percentile(frameMs, 1.0),
                      percentile(rasterMs, 0.5), percentile(rasterMs, 0.9),
                      static_cast<int>(frameMs.size()),
                      tableSum / static_cast<double>(frameMs.size()));
        std::cout << line << std::endl;
        lumora_web_notify("bench-done", line);
        return false;
    }
};

std::string point(engine::Vec2 p) {
    char text[64];
    std::snprintf(text, sizeof text, "{\"x\":%.1f,\"y\":%.1f}", p.x, p.y);
    return text;
}

}  // namespace

// What the page shows, for the browser tests and anyone curious in the console
// (Module._lumora_web_status()): the turn, the rack, where the deck, the discard area
// and a rack card stand (canvas coordinates, y up) and the stored settings.
namespace {
Page* thePage = nullptr;  // the page main made; the status call reads its table
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* lumora_web_status() {
    static std::string out;
    GameManager* gm = thePage ? thePage->gm : nullptr;
    out = "{\"ready\":";
    out += gm ? "true" : "false";
    out += ",\"paused\":" + std::string(engine::IsPaused() ? "true" : "false");
    if (gm) {
        out += ",\"turn\":" + std::to_string(gm->tableArea.shownTurn);
        out += ",\"turns\":" + std::to_string(gm->match.turnsPassed);
        out += ",\"canPull\":" + std::string(gm->rack.canPullCard ? "true" : "false");
        out += ",\"canThrow\":" + std::string(gm->rack.canThrowCard ? "true" : "false");
        out += ",\"rack\":" + std::to_string(gm->table.countTheCards(lumora::kHumanPlayer));
        if (engine::GameObject* deck = gm->tableArea.deck.Get())
            out += ",\"deck\":" + point(deck->position());
        if (engine::GameObject* area = gm->tableArea.throwCardPanel.Get())
            out += ",\"discard\":" + point(area->position());
        // Inside the rack's first row, where the pointer player drops a drawn card.
        out += ",\"rackY\":" + std::to_string(gm->rack.middleLineY + gm->rack.heightVariable * 0.5f);
        for (int r = 0; r < 3; ++r) {
            const auto* row = gm->rack.RowList(r);
            if (!row || row->empty() || !row->back().Get()) continue;
            out += ",\"card\":" + point(row->back().Get()->position());
            break;
        }
    }
    const engine::KeyValueStore& store = engine::Storage();
    out += ",\"sound\":\"" + store.GetString("Sound") + "\"";
    out += ",\"length\":" + std::to_string(store.GetInt("GameLenght"));
    std::string name;
    for (char c : store.GetString("PlayerName")) {
        if (c == '"' || c == '\\') name += '\\';
        name += c;
    }
    out += ",\"name\":\"" + name + "\"";
    out += "}";
    return out.c_str();
}

// The canvas position of a scene object found by name (e.g. "SoundOff"), or null.
extern "C" EMSCRIPTEN_KEEPALIVE const char* lumora_web_locate(const char* name) {
    static std::string out;
    engine::GameObject* found = engine::GameObject::FindGlobal(name ? name : "").Get();
    out = found && found->activeInHierarchy() ? point(found->position()) : "null";
    return out.c_str();
}

int main() {
    // Never destroyed: the page calls into it until it is closed.
    auto* page = new Page;
    thePage = page;
    page->options = readQuery();
    page->start();
    return 0;
}
