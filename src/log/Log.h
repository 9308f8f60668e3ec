#pragma once
#include <functional>
#include <string>
#include <string_view>

// One plain line per event at three levels, plus debug lines for diagnostics of
// the computer players' thinking (off unless LUMORA_LOG=debug is set in the
// environment, or setMinimumLevel(Level::Debug) is called). Lines go to stderr
// unless a sink is installed (tests install one to read what was logged).
namespace lumora::log {

enum class Level { Debug, Info, Warning, Error };

using Sink = std::function<void(Level, std::string_view)>;

void debug(std::string_view line);
void info(std::string_view line);
void warning(std::string_view line);
void error(std::string_view line);
void write(Level level, std::string_view line);

// Replaces the sink; an empty function restores stderr. Returns the previous sink.
Sink setSink(Sink sink);

// Lines at this level and above are written; the default writes info and above
// (debug too when LUMORA_LOG=debug).
void setMinimumLevel(Level level);
// Whether a line at this level would be written: lets a caller skip building it.
bool enabled(Level level);
inline bool debugEnabled() { return enabled(Level::Debug); }

}  // namespace lumora::log
