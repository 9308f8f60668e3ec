// Seeded headless runs of the game itself replay exactly, also when the advertising
// configuration comes from a server: the run waits for the reply where the game takes
// it, however slow the wire.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "LoopbackServer.h"

namespace {

struct GameRun {
    int exitCode = -1;
    std::string summary;  // stdout
    std::string log;      // stderr
};

GameRun runGame(const std::string& arguments) {
    // A log file of this run only: a shared name let two test processes (or a run and
    // the one before it) write into each other's log.
    static int runs = 0;
    const std::string logPath = ::testing::TempDir() + "lumora_replay_log_" +
                                std::to_string(::getpid()) + "_" + std::to_string(++runs) + ".txt";
    const std::string command = std::string(LUMORA_BINARY) + " " + arguments + " 2>" + logPath;
    GameRun run;
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return run;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;)
        run.summary.append(buffer, n);
    const int status = ::pclose(out);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream log(logPath);
    std::stringstream text;
    text << log.rdbuf();
    run.log = text.str();
    std::remove(logPath.c_str());
    return run;
}

// Everything but the wall-clock figures (the run's speed, painting times).
std::string played(const GameRun& run) {
    static const std::regex speed(R"(in [0-9.]+ s, [0-9.]+ hands/s)");
    static const std::regex timed(R"(\b[0-9]+ ms\b)");
    std::string out = std::regex_replace(run.summary, speed, "in T") + "--\n";
    std::istringstream lines(run.log);
    for (std::string line; std::getline(lines, line);)
        if (!std::regex_search(line, timed)) out += line + "\n";
    return out;
}

TEST(HeadlessReplay, ASeededRunIsTheSameEveryTimeWithASlowConfigurationServer) {
    // Slower than a whole one-match run: a run that did not wait would never read it.
    LoopbackServer server([](int s, const std::atomic<bool>& stopping) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        LoopbackServer::respond(200, R"({"INTER_Capping": 120})")(s, stopping);
    });
    for (const char* mode : {"--watch", "--autoplay"}) {
        SCOPED_TRACE(mode);
        const std::string arguments = std::string("--headless ") + mode +
                                      " --seed 2 --matches 1 --ad-config-url " +
                                      server.url("/c.json");
        std::string first;
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE("run " + std::to_string(i + 1));
            const GameRun run = runGame(arguments);
            ASSERT_EQ(run.exitCode, 0) << run.summary << run.log;
            EXPECT_NE(run.log.find("Init CMP panel."), std::string::npos)
                << "the served document was read";
            if (i == 0)
                first = played(run);
            else
                EXPECT_EQ(played(run), first);
        }
    }
}

}  // namespace
