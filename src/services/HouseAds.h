#pragma once
// The advertising configuration: one JSON object downloaded once per launch from the
// maker's server. Its arrival starts the consent step and then the ad SDK; a failed
// download or an unreadable document starts the SDK without the consent step.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Components.h"
#include "engine/GameObject.h"
#include "engine/Platform.h"

class HouseAds : public engine::Component {
public:
    static inline HouseAds* instance = nullptr;

    // The document's record. Keys missing from the document keep these values.
    struct VarnelGamesInfo {
        bool Admost_Banner = false;
        bool Admost_Interstitial = false;
        bool Admost_Rewarded = false;
        int param1 = 149;
        int param2 = 49;
        int INTER_Capping = 181;  // seconds between two interstitials; -1: no capping
    };

    // Reads a document: a JSON object whose known keys, when present, have their type
    // (booleans; whole numbers that fit an int; "INTER_Capping" -1 or more). Anything
    // else is refused with the reason in `why`; unknown keys are ignored.
    static std::optional<VarnelGamesInfo> Parse(std::string_view text, std::string* why = nullptr);

    std::string info_url;                 // address of the document; empty: none configured
    std::string info_string_from_webSite; // the downloaded text
    bool isInfoLoaded = false;            // the download finished, successfully or not
    bool isHouseAdsInited = false;        // the document was parsed
    int INTER_Capping = 181;              // as last parsed; 181 also means "not configured"
    std::optional<VarnelGamesInfo> varnelGamesInfo;  // null until parsed

    HouseAds() = default;
    explicit HouseAds(std::string url) : info_url(std::move(url)) {}
    HouseAds(const HouseAds&) = delete;
    ~HouseAds() override;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Starts the download of `info_url` (also the handler that asks again).
    void LoadTextInfoFromVarnelGames();
    void CheckForLatestInfo() { LoadTextInfoFromVarnelGames(); }
    // Reads `info_string_from_webSite` and starts advertising.
    void LoadVarnelGamesContentToPanel();

    bool downloading() const { return downloading_; }

private:
    void onDownloaded(const engine::HttpResult& result);
    bool downloading_ = false;
    bool downloadFailed_ = false;  // the last download failed (and was logged as such)
    // Downloads outlive nothing: a reply that arrives after this component is gone is dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
