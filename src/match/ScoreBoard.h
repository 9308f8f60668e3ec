#pragma once
// The score board shown after every hand: for the human and the three computer
// players, the points of up to three hands of the match and the match totals. It
// only reads the table's point tables, which the hand end fills.
#include <array>
#include <functional>

#include "engine/Components.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "scene/Layout.h"

class MatchFlow;
namespace lumora { struct Table; }

class ScoreBoardScript : public engine::Component {
  public:
    // The live board.
    static inline ScoreBoardScript* instance = nullptr;

    static constexpr engine::Color kHighlightColor = lumora::layout::board::kHighlightColor;
    static constexpr engine::Color kCellColor = lumora::layout::board::kCellColor;
    static constexpr int kColumns = 3;

    // The options panel, slid away when the board opens.
    engine::Handle<engine::GameObject> popUpOptionPanel;
    // The match whose table the board shows, given by the scene builder (none for a
    // board built alone, which shows a match not started).
    engine::PartHandle<MatchFlow> controller;
    // The table shown by a board with no match (the art sheet's); none: a match not started.
    const lumora::Table* tableShown = nullptr;
    // The decorations behind the three hand columns.
    engine::Handle<engine::GameObject> round_0, round_1, round_2;

    // Copies of the shown table's playersTotalPoints 0..3.
    int totalScoreOfPlayer = 0;
    int totalScoreOfAI_1 = 0;
    int totalScoreOfAI_2 = 0;
    int totalScoreOfAI_3 = 0;

    // Row name labels. Each has four children: the three hand cells, then the row's
    // total label (which the cell code leaves alone).
    engine::Handle<engine::Text> playerName, AI_1_Name, AI_2_Name, AI_3_Name;
    // Column headings (hand numbers).
    engine::Handle<engine::Text> turnText_0, turnText_1, turnText_2;
    // Total labels of the four rows.
    engine::Handle<engine::Text> totalScoreOfPlayerText, totalScoreAI_1, totalScoreAI_2,
        totalScoreAI_3;

    // --- Wiring to the rest of the table (all optional) --------------------------
    // The table's three computer-player name labels, refreshed from the stored names
    // when the board opens, and the name picker's labels whose texts the rows show.
    // Without a picker label a row shows the stored name.
    std::array<engine::Handle<engine::Text>, 3> tableBotNames{};
    std::array<engine::Handle<engine::Text>, 3> pickerBotNames{};
    // The label of the coins just earned (emptied when the board opens; the match end
    // fills it). The board makes one; the table may point it at its own.
    engine::Handle<engine::Text> coinGainedText;
    // Slides the options panel away; unset, the board sends popUpOptionPanel down (or
    // hides it when it has no slider).
    std::function<void()> closeOptionsPanel;

    // Parts of the board the table adds to: its result line (title), the resume control,
    // and a row under the table where the next-hand and new-match buttons go.
    engine::Handle<engine::Text> titleText;
    engine::Handle<engine::Button> resumeButton;
    engine::Handle<engine::GameObject> buttonRow;
    // The sliding content (the panel) over the board's darkening backdrop.
    engine::Handle<engine::GameObject> content;

    ScoreBoardScript() = default;
    ScoreBoardScript(const ScoreBoardScript&) = delete;

    // Builds the whole board by code as the last child of `parent` (the canvas when
    // null), hidden, and returns its component (which is then `instance`).
    static ScoreBoardScript* Build(engine::GameObject* parent = nullptr);

    void Awake() override;  // registers the instance and hides the board
    void OnDestroy() override;
    void LateUpdate() override;  // keeps the open board above everything

    // Fills and opens the board; nothing when its object is gone.
    void ShowScoreBoard();
    // Names, column headings and hand cells.
    void updatePoints();
    // Copies the four totals and writes them.
    void UpdateTotalScores();
    void WriteTheTotalScores();
    // Shows (true) or hides (false) the three column decorations.
    void DisableRoundImages(bool show);
    // Tints the cell of column `indexOfChild` in all four rows.
    void ChangeColorOfCurrentTurn(int indexOfChild, engine::Color color);
    // The resume control: slides the board away.
    void ResumeGame();

    bool IsShown() const;

    // Seconds the open and close slides take.
    static constexpr float kSlideSeconds = 0.35f;

  private:
    std::array<engine::Text*, 4> rows() const;
    std::array<engine::Text*, 3> headings() const;
    engine::Handle<engine::Text> totalHeading_;  // "PUAN" over the totals
    engine::Handle<engine::Text> resumeLabel_;
    const lumora::Table& shownTable() const;
};
