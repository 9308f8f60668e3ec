#pragma once
#include <string>
#include <string_view>

// The player's name as the game shows it: on the table's name plate, the score
// board and the local leaderboard. A name longer than the plate holds would cover
// the table's buttons (and a very long one costs seconds to lay out), so every way
// a name comes in (typed, pasted, read from the stored settings or the board) goes
// through LimitPlayerName.
namespace lumora::settings {

// Characters (code points, not bytes) a name may have.
inline constexpr int kPlayerNameMaxChars = 24;

// The name cut to kPlayerNameMaxChars characters, never inside a UTF-8 sequence,
// without control characters (a line break would put the name on two lines).
std::string LimitPlayerName(std::string_view name);

}  // namespace lumora::settings
