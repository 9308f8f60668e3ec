// The stored settings: memory store, JSON file store and its crash safety.
#include "engine/Store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <variant>

#include "engine/JsonFileStore.h"
#include "log/Log.h"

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
        std::string(R"({"Sound": "On"})") + '\0' + "garbage",  // a NUL, then anything
        "{\"Sound\": \"O\xffn\"}",                             // invalid UTF-8
        R"({"Sound": "On"} {"Sound": "Off"})",                 // more after the object
        R"({"Sound": "On", "x": [[[[1, 2]]], ]})",             // broken inside a value
        "{\"x\": " + std::string(5000, '[') + "1" + std::string(5000, ']') + ", }",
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
    std::string text = R"({"a": 1)";
    text += std::string(JsonFileStore::kMaxFileBytes - text.size() - 1, ' ') + "}";
    ASSERT_EQ(text.size(), JsonFileStore::kMaxFileBytes);
    writeRaw(text);
    JsonFileStore s(file());
    EXPECT_EQ(s.GetInt("a"), 1);
    EXPECT_EQ(brokenCopies(), 0);
}

// [10,0,0,...] of exactly `bytes` characters (an even number).
std::string listOfBytes(std::size_t bytes) {
    std::string list = "[10";
    while (list.size() < bytes - 1) list += ",0";
    return list + "]";
}

std::string nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// One entry the store cannot or will not keep costs only that entry: the rest is
// read, one warning names the key, and the file is written again without it, so
// every later change can be saved.
TEST_F(StoreTest, AHostileEntryIsDroppedAndTheRestIsRead) {
    struct Row {
        const char* what;
        std::string value;
        bool kept;
    };
    const std::string longKey(JsonFileStore::kMaxKeyBytes + 1, 'k');
    const Row rows[] = {
        {"80,000 levels deep", nested(80000), false},
        {"one level too deep", nested(JsonFileStore::kMaxForeignDepth + 1), false},
        {"as deep as may be", nested(JsonFileStore::kMaxForeignDepth), true},
        {"a number beyond double", "1e400", false},
        {"such a number inside a list", "[1, 1e400]", false},
        {"a digit string beyond double", std::string(400, '9'), false},
        {"a list too large", listOfBytes(JsonFileStore::kMaxForeignBytes + 2), false},
        {"a list as large as may be", listOfBytes(JsonFileStore::kMaxForeignBytes), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fs::remove_all(dir);
        warnings.clear();
        writeRaw(R"({"Sound": "On", "x": )" + row.value + R"(, "GameLenght": 3})");
        {
            JsonFileStore s(file());
            EXPECT_EQ(s.GetString("Sound"), "On");
            EXPECT_EQ(s.GetInt("GameLenght"), 3);
            EXPECT_FALSE(s.HasKey("x"));
            EXPECT_EQ(brokenCopies(), 0);
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find("\"x\""), std::string::npos) << warnings[0];
            EXPECT_EQ(s.foreignValues().count("x"), row.kept ? 1u : 0u);
            s.SetString("PlayerName", "Ayşe");
            EXPECT_TRUE(s.lastWriteOk());
        }
        std::ifstream in(file(), std::ios::binary);
        const nlohmann::json onDisk = nlohmann::json::parse(in);
        EXPECT_EQ(onDisk.contains("x"), row.kept);
        EXPECT_EQ(onDisk["PlayerName"], "Ayşe");
        EXPECT_EQ(onDisk["GameLenght"], 3);
    }

    // A key longer than any of ours is dropped whatever its value.
    fs::remove_all(dir);
    warnings.clear();
    writeRaw(R"({")" + longKey + R"(": 1, "Sound": "On"})");
    JsonFileStore s(file());
    EXPECT_EQ(s.values().size(), 1u);
    EXPECT_EQ(s.droppedKeys(), std::vector<std::string>{longKey});
    EXPECT_EQ(warnings.size(), 1u);
}

// Found by fuzzing: the store writes its file indented, so a kept value grows on the
// way to the disk, and the next start must not find it too large; and of a repeated
// key the last counts, so when that one is dropped, the earlier one goes too.
TEST_F(StoreTest, WhatALoadKeepsTheNextLoadKeepsToo) {
    std::string wide = "[[0";
    while (wide.size() < JsonFileStore::kMaxForeignBytes - 8) wide += ",0";
    wide += "]]";  // under the limit as written here, over it once indented
    writeRaw(R"({"wide": )" + wide + R"(, "twice": [1], "Sound": "On", "twice": )" +
             nested(JsonFileStore::kMaxForeignDepth + 1) + "}");
    JsonFileStore first(file());
    EXPECT_EQ(first.foreignValues().count("wide"), 1u);
    EXPECT_EQ(first.foreignValues().count("twice"), 0u);
    first.SetString("Sound", "Off");
    ASSERT_TRUE(first.lastWriteOk());
    ASSERT_GT(fs::file_size(file()), JsonFileStore::kMaxForeignBytes);
    JsonFileStore second(file());
    EXPECT_TRUE(second.droppedKeys().empty());
    EXPECT_EQ(second.foreignValues(), first.foreignValues());
    EXPECT_EQ(second.values(), first.values());
}

// 60,000 entries: the first ones are kept, the rest dropped in a few log lines, and
// the file stays small enough to be saved.
TEST_F(StoreTest, AFileOfManyEntriesKeepsTheFirstAndStaysWritable) {
    std::string text = "{";
    for (int i = 0; i < 60000; ++i)
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text += R"("PlayerName": ")" + std::string(2 * JsonFileStore::kMaxStringBytes, 'n') + "\"}";
    writeRaw(text);
    JsonFileStore s(file());
    EXPECT_EQ(s.values().size(), JsonFileStore::kMaxKeys);
    EXPECT_EQ(s.GetInt("k0", -1), 0);
    EXPECT_EQ(s.GetInt("k1023", -1), 1023);
    EXPECT_FALSE(s.HasKey("k1024"));
    EXPECT_EQ(s.droppedKeys().size(), 60001u - JsonFileStore::kMaxKeys);
    EXPECT_EQ(warnings.size(), JsonFileStore::kMaxNamedDrops + 1u);
    s.SetInt("GameLenght", 7);
    EXPECT_TRUE(s.lastWriteOk());
    EXPECT_LT(fs::file_size(file()), JsonFileStore::kMaxFileBytes / 2);
    EXPECT_EQ(JsonFileStore(file()).values().size(), JsonFileStore::kMaxKeys);
}

// A string longer than any the game keeps is cut, on a character boundary.
TEST_F(StoreTest, ALongStringIsCutToWholeCharacters) {
    std::string name = "a";
    while (name.size() < JsonFileStore::kMaxStringBytes + 10) name += "ş";  // two bytes each
    writeRaw(nlohmann::json{{"PlayerName", name}}.dump());
    JsonFileStore s(file());
    const std::string kept = s.GetString("PlayerName");
    EXPECT_EQ(kept.size(), JsonFileStore::kMaxStringBytes - 1);  // "a" + whole "ş"s
    EXPECT_EQ(kept, name.substr(0, kept.size()));
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(JsonFileStore(file()).GetString("PlayerName"), kept);
}

// A file the game may not read is not the game's to replace: it stays as it is,
// and nothing is written over it this run.
TEST_F(StoreTest, AFileThatCannotBeReadIsLeftAsItIs) {
    const std::string original = R"({"TotalScore": "Qe2/naFLpNjFux4rDIjylQ=="})";
    auto check = [&](const char* what) {
        SCOPED_TRACE(what);
        JsonFileStore s(file());
        EXPECT_TRUE(s.handsOff());
        EXPECT_TRUE(s.values().empty());
        EXPECT_EQ(warnings.size(), 1u);
        s.SetString("TotalScore", "changed");
        EXPECT_EQ(s.GetString("TotalScore"), "changed");  // this run plays on
        EXPECT_FALSE(s.lastWriteOk());
        EXPECT_EQ(brokenCopies(), 0);
        EXPECT_FALSE(fs::exists(fs::path(file()) += ".tmp"));
    };
    // Reading address 0 of our own memory fails with an I/O error, even for root.
    fs::create_directories(dir);
    fs::create_symlink("/proc/self/mem", file());
    check("a read error");
    EXPECT_TRUE(fs::is_symlink(file()));

    if (::geteuid() != 0) {
        fs::remove(file());
        warnings.clear();
        writeRaw(original);
        fs::permissions(file(), fs::perms::none);
        check("no permission to read");
        fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
        std::ifstream in(file(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), original);
    }
}

// A FIFO named like the file would block the start for ever; a folder is no file.
TEST_F(StoreTest, ANonRegularFileIsSetAsideWithoutOpeningIt) {
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "folder");
        fs::remove_all(dir);
        fs::create_directories(dir);
        warnings.clear();
        if (fifo) {
            ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
        } else {
            fs::create_directories(file() / "inside");
        }
        auto opened = std::async(std::launch::async, [this] {
            JsonFileStore s(file());
            s.SetString("Sound", "On");
            return s.lastWriteOk();
        });
        if (opened.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
            // Let the blocked reader go before failing.
            const int fd = ::open(file().c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            opened.wait();
            ADD_FAILURE() << "the store blocked on the FIFO";
            continue;
        }
        EXPECT_TRUE(opened.get());
        EXPECT_EQ(brokenCopies(), 1);
        EXPECT_EQ(warnings.size(), 1u);
        EXPECT_TRUE(fs::is_regular_file(file()));
        EXPECT_EQ(JsonFileStore(file()).GetString("Sound"), "On");
    }
}

// A kill between writing the temp file and renaming it leaves the temp file behind;
// the next start removes it, whatever it is.
TEST_F(StoreTest, AStaleTempFileIsRemovedAtStart) {
    const fs::path tmp = fs::path(file()) += ".tmp";
    writeRaw(R"({"Sound": "Off"})");
    std::ofstream(tmp, std::ios::binary) << R"({"Sound": "On", "half wri)";
    {
        JsonFileStore s(file());
        EXPECT_FALSE(fs::exists(tmp));
        EXPECT_EQ(s.GetString("Sound"), "Off");
    }
    // A FIFO in its place would block the next write.
    ASSERT_EQ(::mkfifo(tmp.c_str(), 0600), 0);
    JsonFileStore s(file());
    EXPECT_FALSE(fs::exists(fs::symlink_status(tmp)));
    ASSERT_EQ(::mkfifo(tmp.c_str(), 0600), 0);  // appears while the game runs
    s.SetString("Sound", "On");
    EXPECT_TRUE(s.lastWriteOk());
    EXPECT_EQ(JsonFileStore(file()).GetString("Sound"), "On");
    EXPECT_TRUE(warnings.empty());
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
