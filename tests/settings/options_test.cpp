// The options component on its own, as the settings layer sees it: no table
// controller, only the play speeds and the ad-debugger hook it is given.
#include <gtest/gtest.h>

#include <functional>

#include "engine/Components.h"
#include "engine/GameObject.h"
#include "engine/Store.h"
#include "engine/headless/HeadlessBackend.h"
#include "settings/Options.h"
#include "settings/StoredKeys.h"

namespace keys = lumora::settings::keys;

namespace {

class StandaloneOptions : public ::testing::Test {
  protected:
    void SetUp() override { engine::SetStorage(&store); }
    void TearDown() override { engine::SetStorage(nullptr); }

    engine::HeadlessBackend backend;
    engine::MemoryStore store;
    float openHand = -1, turn = -1, fromCorner = -1, smallMove = -1;
    std::function<void()> hook;  // installed after the component is made, as the ads do
    Options options{{openHand, turn, fromCorner, smallMove}, hook};
};

TEST_F(StandaloneOptions, WritesTheSpeedsItWasGivenFromTheStoredSpeed) {
    store.SetFloat(keys::GameSpeed, 1.0f);
    options.SetGameSpeed();  // no slider: the stored speed
    EXPECT_FLOAT_EQ(openHand, 0.15f);
    EXPECT_FLOAT_EQ(turn, 0.45f);
    EXPECT_FLOAT_EQ(fromCorner, 0.45f);
    EXPECT_FLOAT_EQ(smallMove, 0.25f);
}

TEST_F(StandaloneOptions, CallsTheHookInstalledAfterItWasMade) {
    int opened = 0;
    hook = [&opened] { ++opened; };
    engine::InputField* field =
        engine::GameObject::Create("inputField")->AddComponent<engine::InputField>();
    options.inputField = field;
    field->SetText(Options::AdDebuggerName);
    options.SavePlayerName();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(store.GetString(keys::PlayerName), Options::AdDebuggerName);

    hook = nullptr;  // the advertising controller is gone
    options.SavePlayerName();
    EXPECT_EQ(opened, 1);
}

}  // namespace
