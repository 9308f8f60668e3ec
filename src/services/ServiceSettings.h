#pragma once
#include <string>

// Identifiers and addresses of the outside services. They are build settings (CMake
// cache variables LUMORA_AD_SDK_KEY, LUMORA_AD_UNIT_*, LUMORA_LEADERBOARD_ID,
// LUMORA_AD_CONFIG_URL, LUMORA_STORE_PAGE_URL) with placeholder defaults; the app may
// replace them (--ad-config-url) before the services start. The key and the unit ids
// are never logged.
namespace lumora::services {

struct ServiceSettings {
    std::string sdkKey;
    std::string interstitialUnitAndroid;
    std::string rewardedUnitAndroid;
    std::string bannerUnitAndroid;
    std::string interstitialUnitOther;
    std::string rewardedUnitOther;
    std::string bannerUnitOther;
    std::string leaderboardId;
    std::string adConfigUrl;   // empty: no configuration, counted as a failed download
    std::string storePageUrl;  // empty: no store page to open
};

// The values compiled into this build.
const ServiceSettings& BuildServiceSettings();

// The settings in force: the build's until the app replaces them.
ServiceSettings& CurrentServiceSettings();

// "set, 86 characters" rather than the value: how a secret appears on a debug screen.
std::string Masked(const std::string& secret);

}  // namespace lumora::services
