#pragma once
#include <functional>
#include <string>
#include <string_view>

// One plain line per event at three levels. Lines go to stderr unless a sink is
// installed (tests install one to read what was logged).
namespace lumora::log {

enum class Level { Info, Warning, Error };

using Sink = std::function<void(Level, std::string_view)>;

void info(std::string_view line);
void warning(std::string_view line);
void error(std::string_view line);
void write(Level level, std::string_view line);

// Replaces the sink; an empty function restores stderr. Returns the previous sink.
Sink setSink(Sink sink);

// Lines at this level and above are written; the default writes everything.
void setMinimumLevel(Level level);

}  // namespace lumora::log
