#include <gtest/gtest.h>

#include "SceneFixture.h"

namespace {

using TableScene = lumora::testing::SceneFixture;

TEST_F(TableScene, BuildsAControllerThatIsTheRulesView) {
    GameManager* manager = Build(7);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(GameManager::instance, manager);
    EXPECT_EQ(lumora::TableView::Get(), manager);
}

}  // namespace
