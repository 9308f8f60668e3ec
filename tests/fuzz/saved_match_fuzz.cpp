// The saved-match and statistics readers against any document: a value that reads
// back as itself, or a refusal with a reason; never a crash or a hang.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "save/SavedMatch.h"
#include "save/Statistics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string why;
    if (const auto match = lumora::save::savedMatchFromJson(text, &why)) {
        if (!match->table.check().empty()) std::abort();
        const std::string written = lumora::save::toJson(*match);
        const auto again = lumora::save::savedMatchFromJson(written, &why);
        if (!again || lumora::save::toJson(*again) != written) std::abort();
    } else if (why.empty()) {
        std::abort();  // a refusal always says why
    }
    why.clear();
    if (const auto statistics = lumora::save::statisticsFromJson(text, &why)) {
        const auto again = lumora::save::statisticsFromJson(lumora::save::toJson(*statistics));
        if (!again || !(*again == *statistics)) std::abort();
    } else if (why.empty()) {
        std::abort();
    }
    return 0;
}
