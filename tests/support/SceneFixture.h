#pragma once
// The whole table scene on the headless backend: seeded random source, an
// in-memory store, virtual time. Scene tests derive from SceneFixture (or hold
// a SceneHarness) and step it:
//
//   class MyTest : public SceneFixture {};
//   TEST_F(MyTest, Something) {
//       Build(42);                   // scene built, first hand dealt
//       RunUntil([&] { return gm->shownTurn == 0; }, 60);
//       ...
//   }
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "LiveTable.h"
#include "engine/Engine.h"
#include "engine/Platform.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/HeadlessPlatform.h"
#include "shell/GameManager.h"
#include "shell/TableScene.h"

namespace lumora::testing {

// The live table's discard pile as codes, oldest first, and a pile set from codes.
inline std::vector<int> PileCodes() {
    const auto& pile = lumora::testing::LivePile();
    return std::vector<int>(pile.begin(), pile.end());
}
// A table meld of these codes laid by owner.
inline TableMeld MeldOf(const CardList& codes, int type, int owner) {
    TableMeld meld;
    for (int code : codes) meld.cardNumbers.push_back(static_cast<std::int8_t>(code));
    meld.setType = static_cast<std::int8_t>(type);
    meld.owner = static_cast<std::int8_t>(owner);
    return meld;
}
// The codes of table meld m.
inline CardList MeldCodes(int m) {
    const auto& meld = lumora::testing::LiveTable().middleCardSetList[static_cast<size_t>(m)];
    return CardList(meld.cardNumbers.begin(), meld.cardNumbers.end());
}
inline void SetPile(std::initializer_list<int> codes) {
    lumora::testing::LivePile().clear();
    for (int code : codes) lumora::testing::LivePile().push_back(static_cast<std::int8_t>(code));
}

// Everything one scene run needs, in construction order; usable outside gtest
// (tools, benchmarks).
class SceneHarness {
  public:
    // frameDt: seconds per headless frame (long frames play whole matches quickly).
    explicit SceneHarness(double frameDt = 1.0 / 60.0) : backend(frameDt) {
        engine::SetStorage(&store);
        platform.Install(&random);
        engine::Time::SetTimeScale(1.0f);
    }
    ~SceneHarness() {
        // Objects go before the services and the store they may still use.
        backend.engine().Reset();
        engine::ResetPlatform();
        engine::SetStorage(nullptr);
    }
    SceneHarness(const SceneHarness&) = delete;
    SceneHarness& operator=(const SceneHarness&) = delete;

    // Seeds the random source and builds the table; with startFirstHand the
    // first hand is dealt in the first frame.
    GameManager* Build(uint64_t seed, lumora::shell::TableSceneOptions options = {}) {
        random.Seed(seed);
        gm = lumora::shell::BuildTableScene(options);
        if (services) gm->services = services;
        backend.Step();
        return gm;
    }
    // The whole game scene (table, shell, rack) without the logo.
    GameManager* BuildGame(uint64_t seed, lumora::shell::TableSceneOptions options = {}) {
        random.Seed(seed);
        options.splash = false;
        gm = lumora::shell::BuildGameScene(options);
        if (services) gm->services = services;
        backend.Step();
        return gm;
    }

    void Step() { backend.Step(); }
    void Run(double seconds) { backend.Run(seconds); }
    // Steps frames until `done` holds or `maxSeconds` of virtual time pass; true
    // when it held.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
        const double end = engine::Time::unscaledTime() + maxSeconds;
        while (!done()) {
            if (engine::Time::unscaledTime() >= end) return false;
            backend.Step();
        }
        return true;
    }

    engine::MemoryStore store;
    engine::GameRandomSource random;
    engine::HeadlessPlatform platform;
    engine::HeadlessBackend backend;
    GameManager* gm = nullptr;
    // The services a table built here is given before its first frame (null: none).
    TableServices* services = nullptr;
};

class SceneFixture : public ::testing::Test {
  protected:
    GameManager* Build(uint64_t seed, lumora::shell::TableSceneOptions options = {}) {
        return scene.Build(seed, options);
    }
    GameManager* BuildGame(uint64_t seed, lumora::shell::TableSceneOptions options = {}) {
        return scene.BuildGame(seed, options);
    }
    void Step() { scene.Step(); }
    void Run(double seconds) { scene.Run(seconds); }
    bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
        return scene.RunUntil(done, maxSeconds);
    }
    engine::MemoryStore& store() { return scene.store; }
    engine::HeadlessPlatform& platform() { return scene.platform; }
    engine::HeadlessBackend& backend() { return scene.backend; }
    GameManager* gm() { return scene.gm; }

    SceneHarness scene;
};

}  // namespace lumora::testing
