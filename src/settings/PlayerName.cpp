/*
 * Cuts a name in one pass over its UTF-8 bytes, counting lead bytes as characters.
 */
#include "settings/PlayerName.h"

#include <algorithm>

namespace lumora::settings {

std::string LimitPlayerName(std::string_view name) {
    std::string out;
    out.reserve(std::min<size_t>(name.size(), 4 * kPlayerNameMaxChars));
    int chars = 0;
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        const bool continuation = (c & 0xC0) == 0x80;
        if (!continuation) {
            if (chars == kPlayerNameMaxChars) break;
            ++chars;
        }
        if (c < 0x20 || c == 0x7F) {
            // Takes back the count just made: a control character is dropped, so "A\nB" uses two
            // characters, not three.
            --chars;
            continue;
        }
        out.push_back(ch);
    }
    return out;
}

}  // namespace lumora::settings
