// The score board on the headless backend: its columns, highlight, names and totals
// as the hand end leaves the table's point tables, and opening and closing it.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/Components.h"
#include "engine/Store.h"
#include "engine/headless/HeadlessBackend.h"
#include "localization/LocalizationManager.h"
#include "localization/Varnel.h"
#include "match/ScoreBoard.h"
#include "scene/Effects.h"
#include "shell/GameManager.h"

namespace {

using engine::Color;

// The tests write hands into a plain table with playHand, let the board draw it and read back the
// texts and colours it shows. The board looks at that table through tableShown, so most tests need
// no match or game manager. Changes to the table appear after ShowScoreBoard or updatePoints is
// called.
class ScoreBoard : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::SetStorage(&store);
        board = ScoreBoardScript::Build();
        board->tableShown = &shown;  // a board with no match shows this table
    }
    // The storage pointer is global and the store belongs to this fixture, so it is cleared before
    // the store is destroyed.
    void TearDown() override { engine::SetStorage(nullptr); }

    // Hand h as the hand end leaves it: penalties in the positive table, the
    // finisher's bonus in the negative one, totals summed.
    void playHand(int h, std::array<int, 4> positive, std::array<int, 4> negative = {}) {
        // Hands count from 1 and index the point tables directly. The totals accumulate, so
        // playing the same hand number twice overwrites its row but adds its points again.
        shown.numOfPlayedGame = h;
        for (int p = 0; p < 4; ++p) {
            shown.playerPointDatas_positive[h][p] = positive[p];
            shown.playerPointDatas_negative[h][p] = negative[p];
            shown.playersTotalPoints[p] += positive[p] + negative[p];
        }
    }

    // Row 0 is the human and rows 1 to 3 are the bots. The label is also the parent of that row's
    // cells.
    engine::Text* row(int p) const {
        return std::array{board->playerName, board->AI_1_Name, board->AI_2_Name,
                          board->AI_3_Name}[p]
            .Get();
    }
    // Children 0 to 2 are the three hand columns and child 3 is the row's total, so c stays below
    // 3 for a hand.
    engine::Text* cell(int p, int c) const {
        return row(p)->gameObject()->GetChild(c)->GetComponent<engine::Text>();
    }
    std::array<std::string, 3> headings() const {
        return {board->turnText_0->text, board->turnText_1->text, board->turnText_2->text};
    }
    std::array<std::string, 3> cells(int p) const {
        return {cell(p, 0)->text, cell(p, 1)->text, cell(p, 2)->text};
    }
    // Which columns carry the highlight, in the headings and in every row.
    std::array<bool, 3> tinted() const {
        // The headings decide the answer, and each cell below is expected to agree with its
        // heading. A column tinted in part therefore fails here, even if the returned array is the
        // one the test wants.
        std::array<bool, 3> out{};
        const std::array heads{board->turnText_0, board->turnText_1, board->turnText_2};
        for (int c = 0; c < 3; ++c) {
            const bool h = heads[c]->color == ScoreBoardScript::kHighlightColor;
            for (int p = 0; p < 4; ++p)
                EXPECT_EQ(cell(p, c)->color == ScoreBoardScript::kHighlightColor, h)
                    << "row " << p << " column " << c;
            out[c] = h;
        }
        return out;
    }
    std::array<std::string, 4> totals() const {
        return {board->totalScoreOfPlayerText->text, board->totalScoreAI_1->text,
                board->totalScoreAI_2->text, board->totalScoreAI_3->text};
    }

    // Declared first and so destroyed last, after the table and the store the board works with.
    engine::HeadlessBackend backend;
    engine::MemoryStore store;
    // Owned by the scene, not by the fixture. It dangles once a test destroys the board, so
    // TearDown does not touch it.
    ScoreBoardScript* board = nullptr;
    lumora::Table shown;
};

TEST_F(ScoreBoard, BuiltHiddenWithFourRowsOfThreeCellsAndATotal) {
    EXPECT_EQ(ScoreBoardScript::instance, board);
    EXPECT_FALSE(board->gameObject()->activeSelf());
    for (int p = 0; p < 4; ++p) {
        // Checked with ASSERT because the next lines go through this pointer.
        ASSERT_TRUE(row(p));
        EXPECT_EQ(row(p)->gameObject()->childCount(), 4);
    }
    EXPECT_EQ(row(0)->gameObject()->GetChild(3)->GetComponent<engine::Text>(),
              board->totalScoreOfPlayerText.Get());
}

TEST_F(ScoreBoard, AfterHandOneOfFive) {
    shown.finishNum = 5;
    playHand(1, {0, 56, 100, 30}, {-100, 0, 0, 0});
    board->ShowScoreBoard();
    // The board has three columns however long the match is. Until hand 3 they stay on hands 1 to
    // 3, and hands not yet played read "0".
    EXPECT_EQ(headings(), (std::array<std::string, 3>{"1", "2", "3"}));
    EXPECT_EQ(tinted(), (std::array{true, false, false}));
    EXPECT_EQ(cells(0), (std::array<std::string, 3>{"-100", "0", "0"}));
    EXPECT_EQ(cells(2), (std::array<std::string, 3>{"100", "0", "0"}));
    EXPECT_EQ(totals(), (std::array<std::string, 4>{"-100", "56", "100", "30"}));
    EXPECT_TRUE(board->round_0->activeSelf() && board->round_1->activeSelf() &&
                board->round_2->activeSelf());
}

TEST_F(ScoreBoard, AfterHandFiveOfSevenShowsTheLastThreeHands) {
    shown.finishNum = 7;
    for (int h = 1; h <= 5; ++h) playHand(h, {h, 10 * h, 100 * h, 7});
    board->ShowScoreBoard();
    // From hand 4 on the columns slide so that the current hand is the last: hand 5 shows 3, 4 and
    // 5.
    EXPECT_EQ(headings(), (std::array<std::string, 3>{"3", "4", "5"}));
    EXPECT_EQ(tinted(), (std::array{false, false, true}));
    EXPECT_EQ(cells(0), (std::array<std::string, 3>{"3", "4", "5"}));
    EXPECT_EQ(cells(1), (std::array<std::string, 3>{"30", "40", "50"}));
    EXPECT_EQ(cells(2), (std::array<std::string, 3>{"300", "400", "500"}));
    // The totals cover the hidden hands too. Row 0 shows 3 + 4 + 5 = 12 in its cells, but its
    // total is 1 + 2 + 3 + 4 + 5 = 15.
    EXPECT_EQ(totals(), (std::array<std::string, 4>{"15", "150", "1500", "35"}));
    EXPECT_EQ(board->totalScoreOfAI_2, 1500);
}

TEST_F(ScoreBoard, AFinishersCellIsTheBonusPlusThatHandsPenalties) {
    shown.finishNum = 3;
    // Bot 2 discarded an addable card (51), then finished with the joker (x2).
    playHand(1, {100, 51 + 0, 66, 200}, {0, 0, 0, 0});
    // Row 2 has both a penalty of 51 and a bonus of -200 in this hand. Its cell shows the sum,
    // -149, and its total is 66 - 149 = -83.
    playHand(2, {40, 80, 51, 200}, {0, 0, -200, 0});
    board->ShowScoreBoard();
    EXPECT_EQ(cells(2), (std::array<std::string, 3>{"66", "-149", "0"}));
    EXPECT_EQ(board->totalScoreAI_2->text, "-83");
}

TEST_F(ScoreBoard, AOneHandMatchShowsOnlyNamesAndTotals) {
    shown.finishNum = 1;
    store.SetString("Bot_1_Name", "Ayşe");
    playHand(1, {0, 35, 100, 12}, {-100, 0, 0, 0});
    board->ShowScoreBoard();
    // The single column would repeat the total, so headings, cells and round markers are all blank
    // or hidden, and no column is highlighted.
    EXPECT_EQ(headings(), (std::array<std::string, 3>{"", "", ""}));
    for (int p = 0; p < 4; ++p) EXPECT_EQ(cells(p), (std::array<std::string, 3>{"", "", ""}));
    EXPECT_FALSE(board->round_0->activeSelf() || board->round_1->activeSelf() ||
                 board->round_2->activeSelf());
    EXPECT_EQ(tinted(), (std::array{false, false, false}));
    EXPECT_EQ(totals(), (std::array<std::string, 4>{"-100", "35", "100", "12"}));
    EXPECT_EQ(row(1)->text, "Ayşe");
}

TEST_F(ScoreBoard, OnlyTheCurrentHandIsHighlightedAcrossHandsAndMatches) {
    // Highlights from earlier hands, and from the previous match, do not stay behind.
    shown.finishNum = 5;
    playHand(1, {1, 1, 1, 1});
    board->ShowScoreBoard();
    playHand(2, {2, 2, 2, 2});
    board->ShowScoreBoard();
    // The highlight has moved from column 0 to column 1 while the headings stayed at 1, 2, 3, so
    // the old column had to get its plain colour back.
    EXPECT_EQ(tinted(), (std::array{false, true, false}));
    for (int h = 3; h <= 5; ++h) playHand(h, {h, h, h, h});
    board->ShowScoreBoard();
    EXPECT_EQ(tinted(), (std::array{false, false, true}));

    // The highlight was on the last column with headings 3, 4, 5. It has to return to the first
    // one, and the headings to 1, 2, 3, on the same board object.
    shown.StartNewGame(nullptr);  // a new match: hand 1 again
    shown.numOfPlayedGame = 1;
    board->ShowScoreBoard();
    EXPECT_EQ(tinted(), (std::array{true, false, false}));
    EXPECT_EQ(headings(), (std::array<std::string, 3>{"1", "2", "3"}));
}

TEST_F(ScoreBoard, HandNumbersOutsideTheTablesStayInside) {
    shown.finishNum = 7;
    struct Case {
        int numOfPlayedGame;
        std::array<std::string, 3> headings;
        std::array<bool, 3> tinted;
    };
    // The last heading is the hand number held between 3 and 7: 4 gives 2, 3, 4, and 12 gives 5,
    // 6, 7 with the last column lit. Below 1 there is no current hand, so the first three columns
    // show without a highlight.
    for (const Case& c : {Case{0, {"1", "2", "3"}, {false, false, false}},
                          Case{3, {"1", "2", "3"}, {false, false, true}},
                          Case{4, {"2", "3", "4"}, {false, false, true}},
                          Case{7, {"5", "6", "7"}, {false, false, true}},
                          Case{12, {"5", "6", "7"}, {false, false, true}},
                          Case{-2, {"1", "2", "3"}, {false, false, false}}}) {
        SCOPED_TRACE(c.numOfPlayedGame);
        shown.numOfPlayedGame = c.numOfPlayedGame;
        // Called directly, since the columns are worked out the same way whether or not the board
        // is open.
        board->updatePoints();
        EXPECT_EQ(headings(), c.headings);
        EXPECT_EQ(tinted(), c.tinted);
    }
}

TEST_F(ScoreBoard, RowNamesComeFromTheTableAndTheNamePicker) {
    GameManager* gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    engine::Text* nameLabel = engine::GameObject::Create("PlayerName")->AddComponent<engine::Text>();
    nameLabel->text = "Deniz";
    gm->options.playerNameText = nameLabel;
    board->controller = {gm, &gm->match};  // as the scene builder wires it

    std::array<engine::Text*, 3> table{}, picker{};
    for (int i = 0; i < 3; ++i) {
        table[i] = engine::GameObject::Create("AI_Name")->AddComponent<engine::Text>();
        // A marker text that shows which labels were rewritten: the third bot has no stored name,
        // so its label must still read "old".
        table[i]->text = "old";
        board->tableBotNames[i] = table[i];
    }
    // Only the first bot gets a picker label. The other two entries stay null, which makes their
    // rows fall back to the stored names.
    picker[0] = engine::GameObject::Create("Picked")->AddComponent<engine::Text>();
    picker[0]->text = "Kemal";
    board->pickerBotNames[0] = picker[0];
    // Differs from the picker's "Kemal" on purpose: the row on the board takes the picker's text,
    // while the label at the table takes this one.
    store.SetString("Bot_1_Name", "Ayşe");
    store.SetString("Bot_2_Name", "Mehmet");

    shown.finishNum = 3;
    playHand(1, {1, 2, 3, 4});
    board->ShowScoreBoard();
    EXPECT_EQ(row(0)->text, "Deniz");
    EXPECT_EQ(row(1)->text, "Kemal");   // the picker's label wins
    EXPECT_EQ(row(2)->text, "Mehmet");  // no picker label: the stored name
    EXPECT_EQ(row(3)->text, "AI_3");    // nothing stored: left as it was
    EXPECT_EQ(table[0]->text, "Ayşe");  // the table's labels follow the stored names
    EXPECT_EQ(table[1]->text, "Mehmet");
    EXPECT_EQ(table[2]->text, "old");
}

TEST_F(ScoreBoard, TextsFollowTheLanguage) {
    store.SetString("Language", "en");
    // The board was built in SetUp, before this language was chosen, so its texts have to be
    // translated afterwards and not just at the build.
    Varnel::Localization::Language = "en";
    engine::GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
    board->ShowScoreBoard();
    EXPECT_EQ(board->titleText->text, "SCORE TABLE");
    EXPECT_EQ(board->resumeButton->gameObject()->GetChild(0)->GetComponent<engine::Text>()->text,
              "CONTINUE");
}

TEST_F(ScoreBoard, OpensOnTopAndTheResumeControlSlidesItAway) {
    // The options pop-up is open when the hand ends: it slides away.
    engine::GameObject* options = engine::GameObject::Create("PopUpPanel");
    options->AddComponent<engine::Image>();
    options->AddComponent<PanelAnimator>()->panelAnimationTime = 0.3f;
    // One frame for the new panel's components to start before the board has to slide it away.
    backend.Step();
    board->popUpOptionPanel = options;
    board->coinGainedText->text = "+40";
    shown.finishNum = 3;
    playHand(1, {5, 5, 5, 5});
    board->ShowScoreBoard();
    EXPECT_TRUE(board->IsShown());
    EXPECT_EQ(board->coinGainedText->text, "");

    // Something the table makes later does not cover the open board.
    engine::GameObject::Create("LateCard");
    // The new object may land after the board among the canvas's children, where it would be drawn
    // over it. Within a frame the board is the last child again.
    backend.Step();
    engine::GameObject* canvas = board->gameObject()->parent();
    EXPECT_EQ(board->gameObject()->GetSiblingIndex(), canvas->childCount() - 1);

    backend.Run(ScoreBoardScript::kSlideSeconds + 0.1);  // slid in
    EXPECT_FALSE(options->activeSelf());
    // Read after the slide has ended, so the click lands on the button at rest and the position
    // can be compared when the board is opened again.
    const engine::Vec2 resume = board->resumeButton->gameObject()->position();
    backend.Click(resume);
    // IsShown turns false with the click, but the object is switched off after the slide, hence
    // the run before the next check.
    EXPECT_FALSE(board->IsShown());
    backend.Run(ScoreBoardScript::kSlideSeconds + 0.1);
    EXPECT_FALSE(board->gameObject()->activeSelf());

    // Opened again, it comes back whole.
    board->ShowScoreBoard();
    backend.Run(ScoreBoardScript::kSlideSeconds + 0.1);
    EXPECT_TRUE(board->gameObject()->activeSelf());
    // Sliding out and in again must end at the same height, or the board would drift with each
    // opening.
    EXPECT_NEAR(board->resumeButton->gameObject()->position().y, resume.y, 0.5f);
}

TEST_F(ScoreBoard, ReopeningWhileItClosesKeepsItOpen) {
    board->ShowScoreBoard();
    backend.Run(0.5);
    board->ResumeGame();
    // One frame into the closing slide. The second run then lasts past the point where that slide
    // would have switched the board off, so a leftover ending would hide the reopened board.
    backend.Step();
    board->ShowScoreBoard();
    backend.Run(1.0);
    EXPECT_TRUE(board->IsShown());
    EXPECT_TRUE(board->gameObject()->activeSelf());
}

TEST_F(ScoreBoard, ADestroyedBoardLeavesNoInstance) {
    engine::Destroy(board->gameObject());
    // Destruction takes effect with the frame, so the instance is checked after a step.
    backend.Step();
    EXPECT_EQ(ScoreBoardScript::instance, nullptr);
}

}  // namespace
