#pragma once
#include <string>

// Inputs of the stored-value cipher and the ad-debugger trigger name. They are
// build settings (CMake cache variables LUMORA_PASSWORD_HASH, LUMORA_SALT_KEY,
// LUMORA_VI_KEY, LUMORA_AD_DEBUGGER_NAME), the same for every install; the
// running game may still replace them from its configuration before the first
// read of "TotalScore". A changed value makes earlier stored scores unreadable.
namespace lumora::settings {

struct CipherInputs {
    std::string passwordHash;  // PBKDF2 password (UTF-8 bytes)
    std::string saltKey;       // PBKDF2 salt (ASCII bytes; other characters count as '?')
    std::string viKey;         // AES-CBC IV: exactly 16 characters, taken as ASCII
};

// The values compiled into this build.
const CipherInputs& BuildCipherInputs();
const std::string& BuildAdDebuggerName();

}  // namespace lumora::settings
