#pragma once
#include <string>
#include <string_view>

// The texts of the hints and of the warning before a 51-point discard, in the five
// languages. Kept apart from the game's message table, whose keys are fixed; a text
// may hold "{0}" and "{1}", filled by HintText's arguments.
namespace lumora {

// The text of `key` in the current language (Varnel::Localization::Language; English
// for a language without one); the key itself when it is unknown.
std::string HintText(std::string_view key, std::string_view arg0 = {}, std::string_view arg1 = {});
// The same in the language `code`.
std::string HintTextIn(std::string_view code, std::string_view key, std::string_view arg0 = {},
                       std::string_view arg1 = {});

}  // namespace lumora
