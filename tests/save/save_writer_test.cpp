// The writer beside the frame: a burst of posts ends with the newest text of each file
// on disk, and the statistics are never behind the match at any moment in between.
#include <atomic>
#include <future>
#include <mutex>

#include "SaveTestSupport.h"
#include "save/SaveWriter.h"

namespace lumora::save {
namespace {

namespace fs = std::filesystem;
using lumora::testing::readText;

class SaveWriterTest : public lumora::testing::SaveFolderTest {};

TEST_F(SaveWriterTest, StatisticsAreNeverBehindTheMatch) {
    std::mutex m;
    int statisticsOnDisk = 0;
    int writes = 0;
    int behind = 0;
    engine::DurableSteps steps;
    steps.replaceFile = [&](const char* from, const char* to) {
        const int step = std::stoi(readText(from));
        std::lock_guard<std::mutex> lock(m);
        ++writes;
        if (fs::path(to).filename() == "statistics.json") statisticsOnDisk = step;
        // The statistics posted with the match's step or before it must be on disk.
        if (fs::path(to).filename() == "match.json" && statisticsOnDisk < step / 3 * 3) ++behind;
        return ::rename(from, to);
    };
    {
        SaveWriter writer(steps);
        for (int step = 1; step <= 300; ++step) {
            // As the game saves a step: the statistics first (when it counted), the match.
            if (step % 3 == 0)
                writer.post(dir / "statistics.json", std::to_string(step), "statistics", 0);
            writer.post(dir / "match.json", std::to_string(step), "saved match", 1);
        }
        writer.flush();
        EXPECT_EQ(readText(dir / "match.json"), "300");
        EXPECT_EQ(readText(dir / "statistics.json"), "300");
        EXPECT_EQ(writer.failures(), 0);
        writer.post(dir / "match.json", "301", "saved match", 1);
    }  // what is still waiting is written before the writer goes
    EXPECT_EQ(readText(dir / "match.json"), "301");
    EXPECT_EQ(behind, 0);
    EXPECT_LE(writes, 401);
    EXPECT_TRUE(warnings.empty());
}

// Texts made on the writer's thread: each written text is the newest made when it was
// taken, and a maker a newer post overtook is never run (the frame's copies cost no JSON).
TEST_F(SaveWriterTest, MakesTheTextOnItsThreadAndOnlyTheNewest) {
    std::atomic<int> made{0};
    std::promise<void> posted;
    std::shared_future<void> allPosted = posted.get_future().share();
    engine::DurableSteps steps;
    // The first write waits until every post is made: the writer is behind the burst.
    steps.replaceFile = [allPosted](const char* from, const char* to) {
        allPosted.wait();
        return ::rename(from, to);
    };
    {
        SaveWriter writer(steps);
        for (int step = 1; step <= 500; ++step)
            writer.post(dir / "match.json", [step, &made] {
                ++made;
                return std::to_string(step);
            }, "saved match");
        posted.set_value();
        writer.flush();
        EXPECT_EQ(readText(dir / "match.json"), "500");
    }
    // At most the one taken before the burst's end, and the newest.
    EXPECT_LE(made.load(), 2);
}

TEST_F(SaveWriterTest, CountsAndLogsAFailedWrite) {
    engine::DurableSteps steps;
    steps.syncToDisk = [](int) {
        errno = EIO;
        return -1;
    };
    SaveWriter writer(steps);
    writer.post(dir / "match.json", "1", "saved match");
    writer.flush();
    EXPECT_EQ(writer.failures(), 1);
    EXPECT_FALSE(fs::exists(dir / "match.json"));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("saved match: cannot write"), std::string::npos);
}

}  // namespace
}  // namespace lumora::save
