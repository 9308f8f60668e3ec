/*
 * Filters log lines by level and passes them to the installed sink, or to stderr when there is
 * none. The named helpers all go through write, which shares the sink and minimum level with the
 * setters.
 */
#include "log/Log.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace lumora::log {
namespace {

Sink& currentSink() {
    static Sink sink;
    return sink;
}

Level levelFromEnvironment() {
    const char* value = std::getenv("LUMORA_LOG");
    return value && std::string_view(value) == "debug" ? Level::Debug : Level::Info;
}

Level& minimumLevel() {
    // The environment is read once, on first use, so a later setMinimumLevel call stays in force.
    static Level level = levelFromEnvironment();
    return level;
}

const char* prefix(Level level) {
    switch (level) {
        case Level::Debug: return "debug";
        case Level::Info: return "info";
        case Level::Warning: return "warning";
        case Level::Error: return "error";
    }
    return "info";
}

}  // namespace

void write(Level level, std::string_view line) {
    // Checked before the sink, so a sink also gets no lines below the minimum.
    if (static_cast<int>(level) < static_cast<int>(minimumLevel())) return;
    if (const Sink& sink = currentSink()) {
        sink(level, line);
        return;
    }
    // The view may lack a terminator, so its length is passed as the precision.
    std::fprintf(stderr, "%s: %.*s\n", prefix(level), static_cast<int>(line.size()), line.data());
}

void debug(std::string_view line) { write(Level::Debug, line); }
void info(std::string_view line) { write(Level::Info, line); }
void warning(std::string_view line) { write(Level::Warning, line); }
void error(std::string_view line) { write(Level::Error, line); }

Sink setSink(Sink sink) { return std::exchange(currentSink(), std::move(sink)); }

void setMinimumLevel(Level level) { minimumLevel() = level; }

bool enabled(Level level) { return static_cast<int>(level) >= static_cast<int>(minimumLevel()); }

}  // namespace lumora::log
