#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "services/ServicesScene.h"

namespace {

// The services on the real table scene, as the desktop game starts them.
class TableServices : public lumora::testing::SceneFixture {
protected:
    void start() {
        Build(11);
        lumora::services::DesktopServicesConfig config;
        config.canvas = gm()->canvas ? gm()->canvas.Get() : gm()->gameObject();
        config.bannerPlace = gm()->adImageTransform.Get();
        runtime = std::make_unique<lumora::services::DesktopServiceRuntime>(config);
    }
    void TearDown() override { runtime.reset(); }
    std::unique_ptr<lumora::services::DesktopServiceRuntime> runtime;
};

TEST_F(TableServices, TheBannerCoversNoCardButtonOrLabel) {
    start();
    Run(6.0);
    engine::GameObject* banner = runtime->providers().ads()->banner();
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(banner->activeInHierarchy());
    const auto covered = lumora::services::BannerOverlaps(banner);
    std::string names;
    for (const auto& n : covered) names += n + " ";
    EXPECT_TRUE(covered.empty()) << "the banner covers: " << names;
}

}  // namespace
