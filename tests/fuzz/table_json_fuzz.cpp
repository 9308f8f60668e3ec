// The saved-table reader against any document: a table that passes check() and
// reads back as itself, or a refusal with a reason; never a crash or a hang.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "rules/TableJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string why;
    const std::optional<lumora::Table> table = lumora::fromJson(text, &why);
    if (!table) {
        if (why.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    if (!table->check().empty()) std::abort();
    const std::string written = lumora::toJson(*table);
    const std::optional<lumora::Table> again = lumora::fromJson(written, &why);
    if (!again || !(*again == *table) || lumora::toJson(*again) != written) std::abort();
    return 0;
}
