// The stored-value cipher's decryption against any stored text: the plain text or a
// refusal, never a crash; what it gives is UTF-8 without trailing NULs, and it
// enciphers back to a text that deciphers to the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "log/Log.h"
#include "settings/StoredValueCipher.h"

namespace {
const lumora::settings::CipherInputs kInputs{"870312465", "870312465", "qwmvtzrplbxndkfj"};
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lumora::log::setSink([](lumora::log::Level, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lumora::settings;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto plain = DecryptStoredValue(text, kInputs);
    if (!plain) return 0;
    if (!IsValidUtf8(*plain)) std::abort();
    if (!plain->empty() && plain->back() == '\0') std::abort();
    const auto again = EncryptStoredValue(*plain, kInputs);
    if (!again) std::abort();
    const auto back = DecryptStoredValue(*again, kInputs);
    if (!back || *back != *plain) std::abort();
    return 0;
}
