/*
 * Turns the build's macros into one constant record and hands out a separate copy that the app may
 * change.
 */
#include "services/ServiceSettings.h"

namespace lumora::services {

const ServiceSettings& BuildServiceSettings() {
    // Filled by position: the order must match the struct's fields, and since all are strings a
    // swap would still compile.
    static const ServiceSettings build{
        LUMORA_AD_SDK_KEY,
        LUMORA_AD_UNIT_INTERSTITIAL_ANDROID,
        LUMORA_AD_UNIT_REWARDED_ANDROID,
        LUMORA_AD_UNIT_BANNER_ANDROID,
        LUMORA_AD_UNIT_INTERSTITIAL_OTHER,
        LUMORA_AD_UNIT_REWARDED_OTHER,
        LUMORA_AD_UNIT_BANNER_OTHER,
        LUMORA_LEADERBOARD_ID,
        LUMORA_AD_CONFIG_URL,
        LUMORA_STORE_PAGE_URL,
    };
    return build;
}

ServiceSettings& CurrentServiceSettings() {
    static ServiceSettings current = BuildServiceSettings();
    return current;
}

std::string Masked(const std::string& secret) {
    if (secret.empty()) return "not set";
    // Only the length is revealed: "abc" gives "set, 3 characters".
    return "set, " + std::to_string(secret.size()) + " characters";
}

}  // namespace lumora::services
