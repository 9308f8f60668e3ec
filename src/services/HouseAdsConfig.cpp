// Reading the advertising configuration document, apart from the component so that
// the parser can be tested and fuzzed on its own.
#include <limits>
#include <nlohmann/json.hpp>

#include "services/HouseAds.h"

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
    // The JSON reader stops at a NUL byte as at the end of the text, so "{}\0anything"
    // would pass; no JSON document holds one (inside a string it is written \u0000).
    if (text.find('\0') != std::string_view::npos) return refuse("a NUL byte in the document");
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
