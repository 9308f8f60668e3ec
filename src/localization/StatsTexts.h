#pragma once
#include <string>
#include <string_view>

// The texts of the statistics panel and of the deal number, in the five languages. Kept
// apart from the game's message table, whose keys are fixed.
namespace lumora {

// The text of `key` in the current language (Varnel::Localization::Language; English
// for a language without one); the key itself when it is unknown.
std::string StatsText(std::string_view key);
// The same in the language `code`.
std::string StatsTextIn(std::string_view code, std::string_view key);

}  // namespace lumora
