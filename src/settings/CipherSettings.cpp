#include "settings/CipherSettings.h"

// The definitions come from the build (see src/settings/CMakeLists.txt); these
// fallbacks only keep the file compiling on its own.
#ifndef LUMORA_PASSWORD_HASH
#define LUMORA_PASSWORD_HASH "870312465"
#endif
#ifndef LUMORA_SALT_KEY
#define LUMORA_SALT_KEY "870312465"
#endif
#ifndef LUMORA_VI_KEY
#define LUMORA_VI_KEY "qwmvtzrplbxndkfj"
#endif
#ifndef LUMORA_AD_DEBUGGER_NAME
#define LUMORA_AD_DEBUGGER_NAME "Qorbitza"
#endif

namespace lumora::settings {

const CipherInputs& BuildCipherInputs() {
    static const CipherInputs inputs{LUMORA_PASSWORD_HASH, LUMORA_SALT_KEY, LUMORA_VI_KEY};
    return inputs;
}

const std::string& BuildAdDebuggerName() {
    static const std::string name = LUMORA_AD_DEBUGGER_NAME;
    return name;
}

}  // namespace lumora::settings
