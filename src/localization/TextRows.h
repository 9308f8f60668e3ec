#pragma once
#include <cstddef>
#include <string_view>

// The game's texts in its five languages. The game's own messages are written in
// Turkish in the code and that wording is their key; the fixed interface labels
// use the keys "textList_0" .. "textList_26".
namespace lumora {

struct TextRow {
    const char* key;
    const char* tr;
    const char* en;
    const char* de;
    const char* es;
    const char* fr;
};

// The row's text in the language `code` ("tr", "en", "de", "es", "fr"); English for any
// other code.
inline const char* TextIn(const TextRow& row, std::string_view code) {
    return code == "tr"   ? row.tr
           : code == "de" ? row.de
           : code == "es" ? row.es
           : code == "fr" ? row.fr
                          : row.en;
}

inline constexpr std::size_t kMessageKeyCount = 28;
inline constexpr std::size_t kLabelKeyCount = 27;
inline constexpr std::size_t kTextKeyCount = kMessageKeyCount + kLabelKeyCount;

// Message keys first, then the labels in order, as the tables are filled.
extern const TextRow kTextRows[kTextKeyCount];

// The text of `key` in the language `code` (a code other than "tr", "de", "es" and
// "fr" reads English); empty for an unknown key. For labels made where the
// localization manager may not exist.
std::string_view TextFor(std::string_view key, std::string_view code);

}  // namespace lumora
