// The saved match as JSON, both ways, and its files: positions of seeded self-play
// read back as they were written; every kind of broken document is refused with its
// reason; the file is written durably and a broken one is moved aside with one line.
#include <fcntl.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "SaveTestSupport.h"
#include "app/modes/SavingSelfPlay.h"
#include "save/SaveFiles.h"
#include "save/SavedMatch.h"

namespace lumora::save {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using lumora::testing::readText;
using lumora::testing::writeText;

// Every 17th step of a few seeded matches, with the options varied.
std::vector<SavedMatch> positions() {
    // The matches are played on the first call; a later call gets a copy of the stored list.
    static const std::vector<SavedMatch> all = [] {
        std::vector<SavedMatch> out;
        // Two runs: seed 30 with length 5 and minimum 51, then seed 40 with length 3, minimum 81,
        // doubling and takeDiscard on.
        for (bool doubling : {false, true}) {
            selfplay::SavingOptions o;
            o.play.seed = doubling ? 40 : 30;
            o.play.matches = 2;
            o.play.length = doubling ? 3 : 5;
            o.play.minimum = doubling ? 81 : 51;
            o.play.doubling = doubling;
            o.play.takeDiscard = doubling;
            selfplay::SavingDriver driver(o);
            driver.afterStep = [&out](const SavedMatch& m) {
                // Takes steps 1, 18, 35 and so on, and also each finished hand, which a fixed
                // stride could step over.
                if (m.step % 17 == 1 || m.table.phase == Phase::HandOver) out.push_back(m);
            };
            // EXPECT and not ASSERT: ASSERT returns without a value, which does not compile in a
            // function that returns one.
            EXPECT_TRUE(driver.run()) << driver.failure();
        }
        return out;
    }();
    return all;
}

// A position in the middle of a computer player's turn: its moves still to come saved.
SavedMatch midTurn() {
    SavedMatch found;
    selfplay::SavingOptions o;
    o.play.seed = 8;
    selfplay::SavingDriver driver(o);
    bool have = false;
    driver.afterStep = [&](const SavedMatch& m) {
        // The first match for these conditions is kept, though the run plays on to its end. The
        // refusal cases rely on them: one edits plannedMoves[1], so two moves must be waiting, and
        // one edits hands[0], so a hand must already be scored.
        if (!have && m.table.in_game_player_turn != 0 && m.plannedMoves.size() >= 2 &&
            m.table.numOfPlayedGame >= 2) {
            found = m;
            have = true;
        }
    };
    EXPECT_TRUE(driver.run());
    EXPECT_TRUE(have);
    return found;
}

TEST(SavedMatch, ReadsBackEveryPositionAsItWasWritten) {
    const std::vector<SavedMatch> all = positions();
    // Without this floor, an empty list would let the loop below pass without checking anything.
    ASSERT_GT(all.size(), 100u);
    for (const SavedMatch& m : all) {
        const std::string text = toJson(m);
        std::string why;
        const std::optional<SavedMatch> back = savedMatchFromJson(text, &why);
        ASSERT_TRUE(back) << "step " << m.step << ": " << why;
        EXPECT_TRUE(back->table == m.table);
        EXPECT_EQ(back->rack, m.rack);
        EXPECT_EQ(back->options, m.options);
        EXPECT_EQ(back->deal(), m.deal());
        // Writing the read match again must give the same text, which also covers fields not
        // compared one by one above, such as the names and the planned moves.
        EXPECT_EQ(toJson(*back), text);
    }
    // The sampled positions need not include a turn with two moves still planned, so one is
    // checked on its own.
    const SavedMatch m = midTurn();
    const auto back = savedMatchFromJson(toJson(m));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->plannedMoves.size(), m.plannedMoves.size());
    EXPECT_EQ(toJson(*back), toJson(m));
}

TEST(SavedMatch, RefusesBrokenDocumentsWithTheirReason) {
    const SavedMatch m = midTurn();
    // Parsed once as the sound document; each case breaks a copy of it, so one case's damage does
    // not reach the next.
    const Json good = Json::parse(toJson(m));
    struct Case {
        const char* what;
        std::function<void(Json&)> change;
        const char* reason;
    };
    // The cases use (turn + 1) % 4 as a seat that is certainly not on turn: 3 gives 0.
    const int turn = m.table.in_game_player_turn;
    // Each case pairs one change with a part of the reason it must give. Some break a single
    // field, such as a name of 65 characters where 64 is the limit. Others leave each field well
    // formed but make two disagree: one more point in totals[0] no longer fits the score board.
    const std::vector<Case> cases = {
        {"version", [](Json& d) { d["version"] = 2; }, "version 2 is not 1"},
        {"no version", [](Json& d) { d.erase("version"); }, "no version"},
        {"missing field", [](Json& d) { d.erase("step"); }, "step is missing"},
        {"unknown field", [](Json& d) { d["score"] = 1; }, "unknown field score"},
        {"wrong type", [](Json& d) { d["seed"] = "seven"; }, "seed is not a whole number"},
        {"negative step", [](Json& d) { d["step"] = -1; }, "out of range"},
        {"option no match has", [](Json& d) { d["options"]["minimum"] = 52; }, "no match is played"},
        {"options and table", [](Json& d) { d["options"]["length"] = 7; }, "options disagree"},
        {"level", [](Json& d) { d["options"]["level"] = 10; }, "out of range"},
        {"names", [](Json& d) { d["botNames"].erase(0); }, "not 3"},
        {"long name", [](Json& d) { d["botNames"][1] = std::string(65, 'a'); }, "longer than 64"},
        {"deal", [](Json& d) { d["deal"] = "#1-1"; }, "is not the table's hand"},
        {"turn", [turn](Json& d) { d["turn"] = (turn + 1) % 4; }, "turn and phase disagree"},
        {"phase", [](Json& d) { d["phase"] = "Thinking"; }, "not one of its names"},
        {"totals", [](Json& d) { d["totals"][0] = d["totals"][0].get<int>() + 1; }, "score board"},
        {"hands", [](Json& d) { d["hands"][0][2] = 999; }, "score board"},
        {"rack", [](Json& d) { d["rack"][0][0] = (d["rack"][0][0].get<int>() + 1) % 52; },
         "rack arrangement"},
        {"rack rows", [](Json& d) { d["rack"].erase(2); }, "not 3"},
        {"planned seat", [turn](Json& d) { d["plannedMoves"][1]["seat"] = (turn + 1) % 4; },
         "not the turn's seat's"},
        {"planned move", [](Json& d) { d["plannedMoves"][0]["type"] = "ReturnDiscard"; },
         "refused by the rules"},
        {"move name", [](Json& d) { d["plannedMoves"][0]["type"] = "Fly"; }, "not one of its names"},
        {"table unreachable",
         [](Json& d) { d["table"]["playerCards"][1][0] = d["table"]["playerCards"][2][0]; },
         "not a position the rules can reach"},
        {"table field", [](Json& d) { d["table"].erase("handEnd"); }, "table: field handEnd"},
    };
    for (const Case& c : cases) {
        Json doc = good;
        c.change(doc);
        std::string why;
        EXPECT_FALSE(savedMatchFromJson(doc.dump(), &why)) << c.what;
        // The reason is checked too, or a case refused for some other fault would pass and leave
        // its own check untested.
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    }
    // Whatever a write cut short leaves, and what is no document at all.
    const std::string text = good.dump();
    // Cuts at 0, 13, 26 and so on, always short of the full length. The object's closing brace is
    // then missing, so no cut can be a whole document. These calls pass no reason string, so that
    // argument must stay optional.
    for (std::size_t cut = 0; cut < text.size(); cut += 13) {
        EXPECT_FALSE(savedMatchFromJson(text.substr(0, cut))) << cut;
    }
    // Most of these are valid JSON, but not a match: the last has the right version and nothing
    // else.
    for (const char* text : {"", "null", "[]", "{}", "\"match\"", "{\"version\":1}"}) {
        std::string why;
        EXPECT_FALSE(savedMatchFromJson(text, &why)) << text;
        EXPECT_FALSE(why.empty());
    }
}

class MatchFileTest : public lumora::testing::SaveFolderTest {};

TEST_F(MatchFileTest, WritesDurablyAndReadsBack) {
    MatchFile file(dir);
    // An empty folder is the normal first start: Missing, and no warning, as the count at the end
    // of this test shows.
    EXPECT_EQ(file.load().state, LoadState::Missing);
    std::vector<std::string> steps;
    // Both hooks note the step and then do the real call, so the order is recorded while the file
    // is truly written.
    file.steps.syncToDisk = [&](int fd) {
        struct stat st {};
        ::fstat(fd, &st);
        // The file and its folder are synced through the same hook, and the descriptor's type
        // tells them apart.
        steps.push_back(S_ISDIR(st.st_mode) ? "sync folder" : "sync file");
        return ::fsync(fd);
    };
    file.steps.replaceFile = [&](const char* from, const char* to) {
        steps.push_back("rename " + fs::path(from).filename().string() + " to " +
                        fs::path(to).filename().string());
        return ::rename(from, to);
    };
    const SavedMatch m = midTurn();
    ASSERT_TRUE(file.save(m));
    // The order is what makes the write durable. The temp file is synced before the rename, so
    // match.json cannot come to name contents that are not yet on disk; the folder is synced after
    // it, so the rename itself survives a power cut.
    EXPECT_EQ(steps, (std::vector<std::string>{"sync file", "rename match.json.tmp to match.json",
                                               "sync folder"}));
    const Loaded<SavedMatch> loaded = file.load();
    ASSERT_EQ(loaded.state, LoadState::Loaded) << loaded.reason;
    EXPECT_EQ(toJson(*loaded.value), toJson(m));

    // A write whose flush fails leaves the last good file as it was.
    const std::string before = readText(file.path());
    // Fails as fsync does, with -1 and the cause in errno.
    file.steps.syncToDisk = [](int) {
        errno = EIO;
        return -1;
    };
    SavedMatch later = m;
    // A different step gives a different text, so the comparison with before would show it if the
    // failed save had replaced the file.
    later.step += 1;
    EXPECT_FALSE(file.save(later));
    EXPECT_EQ(readText(file.path()), before);
    EXPECT_FALSE(fs::exists(dir / "match.json.tmp"));
    EXPECT_TRUE(warnings.size() == 1 && warnings[0].find("cannot write") != std::string::npos);
}

TEST_F(MatchFileTest, SetsABrokenFileAsideWithOneLine) {
    MatchFile file(dir);
    const SavedMatch m = midTurn();
    Json doc = Json::parse(toJson(m));
    // Seat 1's first card becomes a copy of seat 2's: still sound JSON, but the cards no longer
    // add up.
    doc["table"]["playerCards"][1][0] = doc["table"]["playerCards"][2][0];
    const std::vector<std::string> broken = {
        "{\"version\":1,\"id\":",  // cut short
        "\x01\x02 not json",
        doc.dump(),  // readable, but no position the rules can reach
    };
    for (const std::string& text : broken) {
        // Each round starts with an empty folder and no warnings, so the broken copy and the
        // single line checked below belong to this round's load.
        fs::remove_all(dir);
        fs::create_directories(dir);
        warnings.clear();
        writeText(file.path(), text);
        const Loaded<SavedMatch> loaded = file.load();
        EXPECT_EQ(loaded.state, LoadState::SetAside);
        EXPECT_FALSE(loaded.value);
        EXPECT_FALSE(fs::exists(file.path()));
        ASSERT_FALSE(loaded.brokenCopy.empty());
        EXPECT_EQ(readText(loaded.brokenCopy), text);  // kept whole for a look
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("set aside"), std::string::npos) << warnings[0];
        // The logged line carries the same reason that the caller gets.
        EXPECT_NE(warnings[0].find(loaded.reason), std::string::npos);
        // The next start finds no match, and the settings beside it are not touched.
        EXPECT_EQ(file.load().state, LoadState::Missing);
    }
    // Not a regular file: never opened (a FIFO would block the start).
    ASSERT_EQ(::mkfifo(file.path().c_str(), 0600), 0);
    // mkfifo fails on a path that exists, so it depends on the last round having moved its file
    // away.
    EXPECT_EQ(file.load().state, LoadState::SetAside);
    EXPECT_FALSE(fs::exists(file.path()));
    // A write cut short leaves a temp file; the next load clears it.
    writeText(dir / "match.json.tmp", "{\"ver");
    // The leftover temp file does not count as a match: the load reports Missing rather than
    // SetAside.
    EXPECT_EQ(file.load().state, LoadState::Missing);
    EXPECT_FALSE(fs::exists(dir / "match.json.tmp"));
}

}  // namespace
}  // namespace lumora::save
