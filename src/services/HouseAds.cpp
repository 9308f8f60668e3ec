#include "services/HouseAds.h"

#include "log/Log.h"
#include "services/AdManager.h"

namespace lg = lumora::log;

HouseAds::~HouseAds() {
    *alive_ = false;
    if (instance == this) instance = nullptr;
}

void HouseAds::Awake() {
    if (instance && instance != this) {
        lg::warning("A second advertising configuration holder is ignored");
        return;
    }
    instance = this;
    LoadTextInfoFromVarnelGames();
}

void HouseAds::Update() {
    // A mode whose loop does not deliver downloads (the headless ones) still gets ours.
    if (downloading_) engine::Net().Pump();
}

void HouseAds::OnDestroy() {
    *alive_ = false;
    if (instance == this) instance = nullptr;
}

void HouseAds::LoadTextInfoFromVarnelGames() {
    if (downloading_) return;
    downloading_ = true;
    std::weak_ptr<bool> alive = alive_;
    auto done = [this, alive](const engine::HttpResult& result) {
        auto lock = alive.lock();
        if (!lock || !*lock) return;
        onDownloaded(result);
    };
    if (info_url.empty()) {
        // Nothing configured: answered like a failed download, on a later frame.
        engine::Invoke(this, "NoConfigurationAddress", 0.0f, [done] {
            engine::HttpResult none;
            none.error = "no configuration address";
            done(none);
        });
        return;
    }
    engine::Net().HttpGet(info_url, done);
}

void HouseAds::onDownloaded(const engine::HttpResult& result) {
    downloading_ = false;
    isInfoLoaded = true;
    // A failed request leaves no usable text, whatever the server sent with its error.
    info_string_from_webSite = result.ok ? result.body : std::string();
    downloadFailed_ = !result.ok;
    if (!result.ok) lg::warning("Advertising configuration not downloaded: " + result.error);
    LoadVarnelGamesContentToPanel();
}

void HouseAds::LoadVarnelGamesContentToPanel() {
    std::string why;
    auto info = Parse(info_string_from_webSite, &why);
    if (!info) {
        // A failed download has said so already; an empty reply is a document refused.
        if (!downloadFailed_) lg::warning("Advertising configuration unreadable: " + why);
        if (AdManager::instance) AdManager::instance->InitAdProperties();
        return;
    }
    varnelGamesInfo = info;
    INTER_Capping = info->INTER_Capping;
    isHouseAdsInited = true;
    lg::info("Init CMP panel.");
    if (AdManager::instance) AdManager::instance->InitCMP();
}
