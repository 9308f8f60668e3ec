/*
 * Gives each save test an empty folder of its own and collects the warnings and errors logged
 * while it runs. SetUp replaces the log sink and TearDown puts the former one back before deleting
 * the folder.
 */
#pragma once
// A fresh folder per test, and the lines the code under test logs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "log/Log.h"

namespace lumora::testing {

class SaveFolderTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    std::vector<std::string> warnings;  // warnings and errors, in order
    log::Sink previous;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's names keep test processes running side by side out of each
        // other's folders.
        dir = std::filesystem::temp_directory_path() /
              ("lumora-save-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" +
               info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The sink captures this, so it must be gone before the fixture is destroyed.
        previous = log::setSink([this](log::Level level, std::string_view line) {
            if (level >= log::Level::Warning) warnings.emplace_back(line);
        });
    }
    void TearDown() override {
        log::setSink(previous);
        std::filesystem::remove_all(dir);
    }
};

// A file that cannot be opened reads as an empty string.
inline std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace lumora::testing
