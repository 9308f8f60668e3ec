// The advertising configuration reader against any document: a record within its
// ranges or a refusal with a reason, never a crash.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "services/HouseAds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto info = HouseAds::Parse(text, &why);
    if (info) {
        if (info->INTER_Capping < -1) std::abort();
        if (text.find('\0') != std::string_view::npos) std::abort();
    } else if (why.empty()) {
        std::abort();  // a refusal always says why
    }
    return 0;
}
