#include "services/HouseAds.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "log/Log.h"
#include "services/AdManager.h"

namespace lg = lumora::log;
using nlohmann::json;

namespace {

bool readBool(const json& doc, const char* key, bool& out, std::string& why) {
    auto it = doc.find(key);
    if (it == doc.end()) return true;
    if (!it->is_boolean()) {
        why = std::string("\"") + key + "\" is not true or false";
        return false;
    }
    out = it->get<bool>();
    return true;
}

bool readInt(const json& doc, const char* key, int minimum, int& out, std::string& why) {
    auto it = doc.find(key);
    if (it == doc.end()) return true;
    // Whole numbers only: 120.5, 1e99, "120" and null are refused, not rounded or guessed.
    if (!it->is_number_integer()) {
        why = std::string("\"") + key + "\" is not a whole number";
        return false;
    }
    long long v = 0;
    if (it->is_number_unsigned()) {
        const auto u = it->get<unsigned long long>();
        v = u > static_cast<unsigned long long>(std::numeric_limits<int>::max())
                ? static_cast<long long>(std::numeric_limits<int>::max()) + 1
                : static_cast<long long>(u);
    } else {
        v = it->get<long long>();
    }
    if (v < minimum || v > std::numeric_limits<int>::max()) {
        why = std::string("\"") + key + "\" is out of range";
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

}  // namespace

std::optional<HouseAds::VarnelGamesInfo> HouseAds::Parse(std::string_view text, std::string* why) {
    std::string reason;
    auto refuse = [&](std::string r) -> std::optional<VarnelGamesInfo> {
        if (why) *why = std::move(r);
        return std::nullopt;
    };
    if (text.empty()) return refuse("empty document");
    const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return refuse("not JSON");
    if (!doc.is_object()) return refuse("not a JSON object");
    VarnelGamesInfo info;
    if (!readBool(doc, "Admost_Banner", info.Admost_Banner, reason) ||
        !readBool(doc, "Admost_Interstitial", info.Admost_Interstitial, reason) ||
        !readBool(doc, "Admost_Rewarded", info.Admost_Rewarded, reason) ||
        !readInt(doc, "param1", std::numeric_limits<int>::min(), info.param1, reason) ||
        !readInt(doc, "param2", std::numeric_limits<int>::min(), info.param2, reason) ||
        !readInt(doc, "INTER_Capping", -1, info.INTER_Capping, reason)) {
        return refuse(reason);
    }
    return info;
}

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
