#pragma once
// What teaches a new player: the how-to-play panel (short pages with small pictures
// of cards, reached from the table's "?" button and from the options) and the first
// match's coach marks, short notes that point at the deck, the points label, the
// open button and the discard area until the move each one explains is made.
//
// It watches the table model and the scene (whose turn the scene shows, the phase,
// the openings); nothing here makes or refuses a move.
#include <array>
#include <string>

#include "engine/Components.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

class GameManager;

namespace lumora::help {

struct LearningOptions {
    // The coach marks follow the stored choice; off where no person plays seat 0
    // (the watched and autoplayed runs).
    bool coachMarks = true;
};

class Learning : public engine::Component {
  public:
    // --- The how-to-play panel.
    static constexpr int kPageCount = 7;
    void OpenPanel(int page = 0);
    void ClosePanel();
    void NextPage();  // on the last page it closes
    void PreviousPage();
    bool panelOpen() const;
    int page() const { return page_; }
    engine::Handle<engine::GameObject> panel;  // the backdrop with the box, hidden when closed

    // --- The coach marks, in the order a turn meets them.
    enum class Mark { Deck, Points, Open, Discard };
    static constexpr int kMarkCount = 4;
    bool shown(Mark mark) const;  // on screen now
    bool done(Mark mark) const { return done_[index(mark)]; }
    // Stored on: shown in this match (the first one, or asked for again).
    bool coachMarksOn() const { return on_; }
    // A note's "hide tips": every note goes and none comes back until asked for.
    void TurnCoachMarksOff();
    // The options' "show tips": stored on, the notes start again from the first one.
    void ShowCoachMarksAgain();
    // The notes from the first one, for this match (the stored choice is not changed).
    void StartCoachMarks();
    // With no stored choice the first frame decides, once the cumulative points are
    // read: a new player (none yet) sees the notes, a player from before them does not.
    bool decideOnFirstFrame = false;
    std::array<engine::Handle<engine::GameObject>, kMarkCount> notes;

    void LateUpdate() override;

    // Set by BuildLearning.
    engine::Handle<GameManager> controller;
    bool coachMarksAllowed = true;
    // Page content: the title, the text and the pictures' row of each page.
    engine::Handle<engine::Text> pageTitle;
    engine::Handle<engine::Text> pageText;
    engine::Handle<engine::Text> pageNumber;
    engine::Handle<engine::Text> nextLabel;
    engine::Handle<engine::GameObject> backButton;
    std::array<engine::Handle<engine::GameObject>, kPageCount> pictures;
    // The labels that follow the language (rewritten when it changes).
    engine::Handle<engine::Text> panelTitle;
    engine::Handle<engine::Text> backLabel;
    engine::Handle<engine::Text> optionsHelpLabel;
    engine::Handle<engine::Text> optionsTipsLabel;

  private:
    static int index(Mark m) { return static_cast<int>(m); }
    void showPage();
    void relabel();
    void followTable();
    void placeNote(Mark mark, engine::GameObject* target);
    engine::GameObject* targetOf(Mark mark) const;
    bool due(Mark mark) const;
    bool blocked() const;

    int page_ = 0;
    bool on_ = false;
    std::array<bool, kMarkCount> done_{};
    std::string language_;
    // What the table looked like last frame, to see the moves made since.
    int lastTurn_ = -1;
    int lastPhase_ = -1;
    bool lastOpened_ = false;
    bool pointsSeen_ = false;  // the points note was on screen this turn
};

// Builds the "?" button on the table, the panel, the options' how-to-play and
// show-tips buttons and the coach marks on gm's canvas, and sets gm.learning.
// Call it after the game scene is built (shell::BuildGameScene).
Learning* BuildLearning(GameManager& gm, const LearningOptions& options = {});

}  // namespace lumora::help
