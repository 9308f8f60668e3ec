// Log levels: debug lines stay out unless asked for.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "log/Log.h"

namespace log = lumora::log;

// Swaps in a sink that records each line with its level, then logs at Info and at Debug level to
// compare what gets through.
TEST(Log, DebugLinesAreWrittenOnlyWhenTheDebugLevelIsOn) {
    std::vector<std::pair<log::Level, std::string>> lines;
    log::Sink previous = log::setSink(
        [&](log::Level level, std::string_view line) { lines.emplace_back(level, std::string(line)); });

    log::setMinimumLevel(log::Level::Info);
    log::debug("thinking");
    log::info("event");
    EXPECT_FALSE(log::debugEnabled());
    EXPECT_TRUE(log::enabled(log::Level::Warning));
    // ASSERT stops the test here, so lines[0] is never read from an empty vector.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].second, "event");

    log::setMinimumLevel(log::Level::Debug);
    EXPECT_TRUE(log::debugEnabled());
    log::debug("thinking");
    // The vector is not cleared between phases: one earlier entry plus this debug line makes two.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], std::make_pair(log::Level::Debug, std::string("thinking")));

    log::setMinimumLevel(log::Level::Info);
    log::setSink(std::move(previous));
}
