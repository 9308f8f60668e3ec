#include "services/ServicesScene.h"

#include "engine/Components.h"
#include "engine/JsonFileStore.h"
#include "services/ServiceSettings.h"
#include "settings/StoredKeys.h"
#include "log/Log.h"
#include "services/desktop/PanelKit.h"

namespace lumora::services {

namespace {
constexpr char kLayerName[] = "ServicesLayer";
}

DesktopProviders::DesktopProviders(engine::KeyValueStore& store,
                                   std::function<std::string()> playerName)
    : layer_(panel::Box(kLayerName, nullptr, {0, 0}, {1920, 1080})),
      ads_(layer_->AddComponent<HouseAdProvider>()),
      consent_(store, layer_.Get()),
      games_(store, layer_.Get(), std::move(playerName)),
      analytics_(store),
      review_([] { InAppReviewManager::OpenStorePage(); }),
      prompt_(layer_.Get(), [] {
          if (InAppReviewManager::instance) InAppReviewManager::instance->RequestReview();
      }) {
    ProviderSet set;
    set.ads = ads_.Get();
    set.consent = &consent_;
    set.games = &games_;
    set.analytics = &analytics_;
    set.push = &analytics_;
    set.integrity = &analytics_;
    set.review = &review_;
    set.ratePrompt = &prompt_;
    SetProviders(set);
}

DesktopProviders::~DesktopProviders() { ResetProviders(); }

DesktopServiceRuntime::DesktopServiceRuntime(const DesktopServicesConfig& config) {
    if (config.dataFolder.empty()) {
        store_ = std::make_unique<engine::MemoryStore>();
    } else {
        // Written like the settings: atomically replaced, an unreadable file set aside.
        store_ = std::make_unique<engine::JsonFileStore>(config.dataFolder / kStoreFile);
    }
    providers_ = std::make_unique<DesktopProviders>(*store_, [] {
        return engine::Storage().GetString(lumora::settings::keys::PlayerName);
    });
    if (HouseAdProvider* ads = providers_->ads()) ads->bannerPlace = config.bannerPlace;
    const std::string url =
        config.configUrl.empty() ? CurrentServiceSettings().adConfigUrl : config.configUrl;
    engine::GameObject* host = engine::GameObject::Create("Services", config.canvas);
    host->SetSize({0, 0});
    components_ = StartServices(host, url);
}

DesktopServiceRuntime::~DesktopServiceRuntime() { ResetProviders(); }

ServiceComponents StartServices(engine::GameObject* host, const std::string& configUrl) {
    ServiceComponents c;
    // The advertising controller first: the configuration's answer goes to it.
    c.ads = host->AddComponent<AdManager>();
    c.analytics = host->AddComponent<AnalyticsManager>();
    c.games = host->AddComponent<GameService>();
    c.review = host->AddComponent<InAppReviewManager>();
    c.houseAds = host->AddComponent<HouseAds>(configUrl);
    return c;
}

namespace {

struct PanelButton {
    const char* panel;
    const char* button;
};

// In the order a player meets them: an ad on top of everything first.
constexpr PanelButton kPanels[] = {
    {"HouseRewarded", panel::kCloseButtonName}, {"HouseInterstitial", panel::kCloseButtonName},
    {"HouseAdDebugger", panel::kCloseButtonName}, {"ConsentDialog", "DeclineButton"},
    {"RatePrompt", "LaterButton"},              {"LeaderboardScreen", panel::kCloseButtonName},
};

}  // namespace

std::optional<engine::Vec2> ServicePanelPress() {
    for (const auto& entry : kPanels) {
        engine::GameObject* panel = engine::GameObject::FindGlobal(entry.panel);
        if (!panel) continue;
        if (std::string_view(entry.panel) == "HouseRewarded") {
            auto* provider = panel->parent() ? panel->parent()->GetComponent<HouseAdProvider>() : nullptr;
            if (provider && !provider->rewardPaid()) return std::nullopt;  // watch it to the end
        }
        if (engine::GameObject* button = panel->FindDeep(entry.button)) return button->position();
    }
    return std::nullopt;
}

bool ServicePanelOpen() {
    for (const auto& entry : kPanels)
        if (engine::GameObject::FindGlobal(entry.panel)) return true;
    return false;
}

}  // namespace lumora::services
