// The stored settings: memory store, JSON file store and its crash safety.
#include "engine/Store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <variant>

#include <nlohmann/json.hpp>

#include "log/Log.h"
#include "engine/JsonFileStore.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class StoreTest : public ::testing::Test {
protected:
    fs::path dir;
    std::vector<std::string> warnings;
    lumora::log::Sink previous;

    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("lumora-store-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        previous = lumora::log::setSink([this](lumora::log::Level level, std::string_view line) {
            if (level != lumora::log::Level::Info) warnings.emplace_back(line);
        });
    }
    void TearDown() override {
        lumora::log::setSink(previous);
        fs::remove_all(dir);
    }
    fs::path file() const { return JsonFileStore::PathIn(dir); }
    void writeRaw(const std::string& text) {
        fs::create_directories(dir);
        std::ofstream(file(), std::ios::binary) << text;
    }
    int brokenCopies() const {
        int n = 0;
        for (auto& e : fs::directory_iterator(dir)) {
            if (e.path().filename().string().rfind("settings.json.broken-", 0) == 0) ++n;
        }
        return n;
    }
};

TEST_F(StoreTest, MemoryStoreTypesAndDefaults) {
    MemoryStore s;
    s.SetInt("Sound", 1);
    s.SetFloat("GameSpeed", 0.5f);
    s.SetString("PlayerName", "Ayşe");
    EXPECT_EQ(s.GetInt("Sound"), 1);
    EXPECT_FLOAT_EQ(s.GetFloat("GameSpeed"), 0.5f);
    EXPECT_EQ(s.GetString("PlayerName"), "Ayşe");
    // A value of another type reads as the default; a fraction is no int.
    EXPECT_EQ(s.GetInt("GameSpeed", -1), -1);
    EXPECT_EQ(s.GetString("Sound", "none"), "none");
    EXPECT_FLOAT_EQ(s.GetFloat("PlayerName", 2.0f), 2.0f);
    EXPECT_TRUE(s.HasKey("Sound"));
    s.DeleteKey("Sound");
    EXPECT_FALSE(s.HasKey("Sound"));
    s.DeleteAll();
    EXPECT_TRUE(s.values().empty());

    // The global store is swappable and falls back to the built-in one.
    MemoryStore mine;
    SetStorage(&mine);
    Storage().SetInt("x", 3);
    EXPECT_EQ(mine.GetInt("x"), 3);
    SetStorage(nullptr);
    EXPECT_FALSE(Storage().HasKey("x"));
}

TEST_F(StoreTest, KeysWithAPrefixAreListedInKeyOrder) {
    MemoryStore s;
    for (const char* key : {"Score/b", "Scor", "Score", "Score/a", "Scorf", "A", "Score/"}) s.SetInt(key, 1);
    EXPECT_EQ(s.KeysWithPrefix("Score/"), (std::vector<std::string>{"Score/", "Score/a", "Score/b"}));
    EXPECT_EQ(s.KeysWithPrefix("Scor").size(), 6u);
    EXPECT_TRUE(s.KeysWithPrefix("Z").empty());
    EXPECT_EQ(s.KeysWithPrefix("").size(), 7u);
}

TEST_F(StoreTest, FileRoundTripKeepsTypes) {
    {
        JsonFileStore s(file());
        s.SetInt("Whole", 3);
        s.SetFloat("WholeFloat", 3.0f);  // must not come back as an int
        s.SetFloat("Speed", 0.1f);
        s.SetInt("Min", std::numeric_limits<int>::min());
        s.SetString("Number", "51");  // must not come back as an int
        s.SetString("Name", "Çağrı \"quoted\"\n");
        s.SetString("Gone", "x");
        s.DeleteKey("Gone");
        EXPECT_TRUE(s.lastWriteOk());
    }
    JsonFileStore s(file());
    EXPECT_EQ(s.GetInt("Whole"), 3);
    EXPECT_TRUE(std::holds_alternative<int>(s.values().at("Whole")));
    EXPECT_FLOAT_EQ(s.GetFloat("WholeFloat"), 3.0f);
    EXPECT_TRUE(std::holds_alternative<float>(s.values().at("WholeFloat")));
    EXPECT_EQ(s.GetFloat("Speed"), 0.1f);  // bit-exact
    EXPECT_EQ(s.GetInt("Min"), std::numeric_limits<int>::min());
    EXPECT_EQ(s.GetString("Number"), "51");
    EXPECT_EQ(s.GetInt("Number", -1), -1);
    EXPECT_EQ(s.GetString("Name"), "Çağrı \"quoted\"\n");
    EXPECT_FALSE(s.HasKey("Gone"));
    EXPECT_TRUE(warnings.empty());
    EXPECT_FALSE(fs::exists(fs::path(file()) += ".tmp"));
}

TEST_F(StoreTest, UnreadableFilesAreKeptAsideAndStoreStartsEmpty) {
    const std::string cases[] = {
        R"({"Sound": 1, "Name": "Ay)",  // truncated
        "\x01\x02garbage\xff",          // garbage
        "",                             // empty
        "[1, 2, 3]",                    // JSON, but not an object
        // well-formed, but one byte over the size limit
        R"({"a": ")" + std::string(JsonFileStore::kMaxFileBytes - 8, 'x') + R"("})",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        fs::remove_all(dir);
        warnings.clear();
        writeRaw(text);
        JsonFileStore s(file());
        EXPECT_TRUE(s.values().empty());
        EXPECT_EQ(brokenCopies(), 1);
        ASSERT_FALSE(s.brokenCopy().empty());
        std::ifstream kept(s.brokenCopy(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}),
                  text);  // kept byte for byte
        EXPECT_EQ(warnings.size(), 1u);
        // The store works on: the next write makes a good file.
        s.SetInt("Sound", 0);
        EXPECT_EQ(JsonFileStore(file()).GetInt("Sound", 7), 0);
    }
}

TEST_F(StoreTest, AChangeThatWouldOutgrowTheLimitLeavesTheLastGoodFile) {
    JsonFileStore s(file());
    s.SetString("TotalScore", "Qe2/naFLpNjFux4rDIjylQ==");
    s.SetString("PlayerName", std::string(JsonFileStore::kMaxFileBytes, 'a'));
    EXPECT_FALSE(s.lastWriteOk());
    EXPECT_FALSE(warnings.empty());
    JsonFileStore again(file());
    EXPECT_EQ(again.GetString("TotalScore"), "Qe2/naFLpNjFux4rDIjylQ==");
    EXPECT_FALSE(again.HasKey("PlayerName"));
    EXPECT_EQ(brokenCopies(), 0);
}

TEST_F(StoreTest, FileAtTheSizeLimitIsRead) {
    const std::string text =
        R"({"a": ")" + std::string(JsonFileStore::kMaxFileBytes - 9, 'x') + R"("})";
    ASSERT_EQ(text.size(), JsonFileStore::kMaxFileBytes);
    writeRaw(text);
    JsonFileStore s(file());
    EXPECT_EQ(s.GetString("a").size(), JsonFileStore::kMaxFileBytes - 9);
    EXPECT_EQ(brokenCopies(), 0);
}

// Hand-written numbers read as the number they are, whichever of int or float the
// game asks for; a fraction or a value outside the int range is no int.
TEST_F(StoreTest, NumbersReadAcrossIntAndFloat) {
    writeRaw(R"({"DemoVolume": 0, "Loud": 1, "Len": 5.0, "Neg": -3.0, "Half": 2.5,
                "Huge": 3e9, "Text": "7"})");
    JsonFileStore s(file());
    struct Row {
        const char* key;
        float asFloat;
        int asInt;  // -99: the default
    };
    const Row rows[] = {
        {"DemoVolume", 0.0f, 0}, {"Loud", 1.0f, 1}, {"Len", 5.0f, 5},   {"Neg", -3.0f, -3},
        {"Half", 2.5f, -99},     {"Huge", 3e9f, -99}, {"Text", -99.0f, -99},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(s.GetFloat(r.key, -99.0f), r.asFloat) << r.key;
        EXPECT_EQ(s.GetInt(r.key, -99), r.asInt) << r.key;
    }
    EXPECT_TRUE(warnings.empty());
}

TEST_F(StoreTest, ValuesOfUnknownTypeReadAsAbsentAndSurviveRewrites) {
    const nlohmann::json foreign = nlohmann::json::parse(
        R"({"flag": true, "nothing": null, "list": [1, "a", {"b": false}], "obj": {"a": 1},
            "big": 99999999999, "vast": 1e300})");
    nlohmann::json doc = foreign;
    doc["ok"] = 2;
    writeRaw(doc.dump());
    const auto onDisk = [this] {
        std::ifstream in(file(), std::ios::binary);
        return nlohmann::json::parse(in);
    };

    JsonFileStore s(file());
    EXPECT_EQ(s.GetInt("ok"), 2);
    for (const auto& [key, value] : foreign.items()) {
        EXPECT_FALSE(s.HasKey(key)) << key;
        EXPECT_EQ(s.GetInt(key, -1), -1) << key;
    }
    EXPECT_EQ(brokenCopies(), 0);
    EXPECT_EQ(warnings.size(), foreign.size());

    s.SetInt("ok", 3);
    nlohmann::json expected = foreign;
    expected["ok"] = 3;
    EXPECT_EQ(onDisk(), expected);

    // The game's own write or delete of such a key replaces it.
    s.SetString("flag", "on");
    s.DeleteKey("nothing");
    expected["flag"] = "on";
    expected.erase("nothing");
    EXPECT_EQ(onDisk(), expected);
    EXPECT_EQ(JsonFileStore(file()).GetString("flag"), "on");

    s.DeleteAll();
    EXPECT_EQ(onDisk(), nlohmann::json::object());
}

TEST_F(StoreTest, WriteFailureIsLoggedNotThrown) {
    fs::create_directories(dir);
    // The data folder's place is taken by a plain file: nothing can be written.
    std::ofstream(dir / "blocked") << "x";
    JsonFileStore s(dir / "blocked" / JsonFileStore::kFileName);
    EXPECT_NO_THROW(s.SetInt("Sound", 1));
    EXPECT_FALSE(s.lastWriteOk());
    EXPECT_EQ(s.GetInt("Sound"), 1);  // the value stays for this run
    EXPECT_FALSE(warnings.empty());
}

// Records the durable-write steps in order; can make the file's flush fail.
class RecordingStore : public JsonFileStore {
public:
    using JsonFileStore::JsonFileStore;
    std::vector<std::string> steps;
    bool failFileSync = false;

protected:
    int syncToDisk(int fd) override {
        struct stat st {};
        ::fstat(fd, &st);
        if (S_ISDIR(st.st_mode)) {
            steps.push_back("sync folder");
        } else {
            steps.push_back("sync file of " + std::to_string(st.st_size) + " bytes");
            if (failFileSync) {
                errno = EIO;
                return -1;
            }
        }
        return JsonFileStore::syncToDisk(fd);
    }
    int replaceFile(const char* from, const char* to) override {
        steps.push_back("rename " + fs::path(from).filename().string() + " to " +
                        fs::path(to).filename().string());
        return JsonFileStore::replaceFile(from, to);
    }
};

TEST_F(StoreTest, EveryWriteIsOnDiskBeforeItReplacesTheFile) {
    RecordingStore s(file());
    s.SetString("PlayerName", "Ayşe");
    const auto size = fs::file_size(file());
    EXPECT_EQ(s.steps, (std::vector<std::string>{
                           "sync file of " + std::to_string(size) + " bytes",
                           "rename settings.json.tmp to settings.json", "sync folder"}));

    // A flush that fails is a failed write: the old file stays as it was.
    s.steps.clear();
    s.failFileSync = true;
    s.SetString("PlayerName", "Mehmet");
    EXPECT_FALSE(s.lastWriteOk());
    EXPECT_EQ(s.steps.size(), 1u);
    EXPECT_EQ(JsonFileStore(file()).GetString("PlayerName"), "Ayşe");
    EXPECT_FALSE(fs::exists(fs::path(file()) += ".tmp"));
    EXPECT_FALSE(warnings.empty());
}

TEST_F(StoreTest, SettingTheValueTheFileHoldsWritesNothingUnlessTheLastWriteFailed) {
    RecordingStore s(file());
    s.SetInt("GameLenght", 5);
    s.SetFloat("GameSpeed", 0.5f);
    s.steps.clear();
    s.SetInt("GameLenght", 5);
    s.SetFloat("GameSpeed", 0.5f);
    EXPECT_TRUE(s.steps.empty());

    // Another type is another value.
    s.SetFloat("GameLenght", 5.0f);
    EXPECT_EQ(s.steps.size(), 3u);
    EXPECT_EQ(JsonFileStore(file()).GetFloat("GameLenght"), 5.0f);

    // A value that did not reach the disk is written again when it is set again.
    s.failFileSync = true;
    s.SetString("PlayerName", "Ayşe");
    s.failFileSync = false;
    s.steps.clear();
    s.SetString("PlayerName", "Ayşe");
    EXPECT_TRUE(s.lastWriteOk());
    EXPECT_EQ(JsonFileStore(file()).GetString("PlayerName"), "Ayşe");
}

// A child process writes a stream of changes and is killed at a random moment;
// every time the file left behind must read back whole.
TEST_F(StoreTest, KilledWriterAlwaysLeavesAReadableFile) {
    std::mt19937 rng(12345);
    constexpr int kRounds = 12;
    {
        // Every key exists before the first kill, so a writer killed between its first
        // and second change (a slow start on a busy machine) still leaves all of them.
        JsonFileStore s(file());
        s.SetInt("Counter", -1);
        s.SetString("Padding", "");
        s.SetFloat("Half", 0.0f);
    }
    for (int round = 0; round < kRounds; ++round) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            JsonFileStore s(file());
            std::string padding(2000, 'p');
            for (int i = 0;; ++i) {
                s.SetInt("Counter", i);
                s.SetString("Padding", padding + std::to_string(i));
                s.SetFloat("Half", i * 0.5f);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + rng() % 20000));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        ASSERT_TRUE(fs::exists(file())) << "round " << round;
        JsonFileStore s(file());
        EXPECT_EQ(brokenCopies(), 0) << "round " << round;
        ASSERT_TRUE(s.HasKey("Counter")) << "round " << round;
        EXPECT_TRUE(s.HasKey("Padding"));
    }
    EXPECT_TRUE(warnings.empty());
}

}  // namespace
