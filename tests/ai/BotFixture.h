#pragma once
#include <gtest/gtest.h>

#include "log/Log.h"
#include "../rules/RulesTestSupport.h"

namespace lumora::testing {

// Whole hands of self-play print nothing while they run.
class BotFixture : public ::testing::Test {
protected:
    void SetUp() override { previousSink_ = log::setSink([](log::Level, std::string_view) {}); }
    void TearDown() override { log::setSink(previousSink_); }

private:
    log::Sink previousSink_;
};

}  // namespace lumora::testing
