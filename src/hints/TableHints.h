#pragma once
// The table's learning aids: the hint button (and "show hints always"), which frames
// the rack cards and table melds the rules name for the player's position, and the
// question before a discard that costs 51 points, which the player may confirm or take
// back. The rules decide everything (rules/Hints.h); this only shows it. It reads the
// rack and the table on screen below it; the rack asks it before a discard through
// the hook the coordinator sets (Rack::holdDiscard).
#include <functional>
#include <string>
#include <vector>

#include "engine/Components.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "rack/Rack.h"
#include "rules/Hints.h"
#include "rules/Table.h"
#include "scene/TableFrame.h"
#include "table/TableArea.h"

class TableHints {
public:
    // `host` is the coordinator component every routine and timer runs on.
    TableHints(engine::Component& host, lumora::Table& table, TableFrame& frame,
               TableArea& tableArea, Rack& rack)
        : host(host), table(table), frame(frame), tableArea(tableArea), rack(rack) {}
    engine::Component& host;
    lumora::Table& table;
    TableFrame& frame;
    TableArea& tableArea;
    Rack& rack;
    TableHints(const TableHints&) = delete;
    TableHints& operator=(const TableHints&) = delete;

    // The two options, read from the store by Build and written by their toggles.
    bool hintsAlways = false;
    bool warnBeforeDiscard = true;

    // The hint button, the hint line, the marks and the warning, on the table built by
    // the shell (after the rack, so the marks lie over its cards).
    void Build();
    // The two option toggles in the options pop-up's content (its centre's coordinates).
    void BuildOptionToggles(engine::GameObject* content);

    // The hint button: shows what the player can do now until the position changes.
    void ShowHints();
    void ClearHints();
    // The hints on show (empty when none are).
    const lumora::hints::Hints& shown() const { return shown_; }
    bool showing() const { return showing_; }
    const std::string& hintLine() const { return line_; }
    // The rack cards and table melds framed now, for the tests.
    int markedCards() const;
    int markedMelds() const;

    // Asked by the rack before the player's discard of `code`: true when the warning is
    // shown instead, and the discard waits for the answer (`discardAnyway` runs on a
    // confirm). False when the discard may go ahead: no cost, the option is off, or the
    // confirmed discard itself.
    bool HoldDiscard(int code, std::function<void()> discardAnyway);
    bool warningOpen() const;
    const lumora::hints::DiscardCheck& warned() const { return warned_; }
    // The hint button's object (null before Build), for the keyboard's focus.
    engine::GameObject* hintButton() const {
        return buttonLabel_ && buttonLabel_->gameObject() ? buttonLabel_->gameObject()->parent() : nullptr;
    }
    // The warning's two buttons.
    void ConfirmDiscard();
    void TakeBackDiscard();

    void SetHintsAlways(bool on);
    void SetWarnBeforeDiscard(bool on);

    // Per frame (the hints' updater): the marks follow their cards, the hints are read
    // again when the position changed, the labels follow the language.
    void Frame();

private:
    struct Mark {
        engine::Handle<engine::GameObject> frame;
        std::vector<engine::Handle<engine::GameObject>> targets;  // framed together
    };
    void addMark(std::vector<engine::Handle<engine::GameObject>> targets, engine::Color colour);
    void placeMarks();
    void relabel();
    std::string positionKey() const;

    engine::Handle<engine::GameObject> root_;
    engine::Handle<engine::GameObject> marksRoot_;
    engine::Handle<engine::Text> buttonLabel_;
    engine::Handle<engine::Text> lineText_;
    engine::Handle<engine::Image> linePlate_;
    engine::Handle<engine::GameObject> warning_;
    engine::Handle<engine::Text> warningTitle_;
    engine::Handle<engine::Text> warningReason_;
    engine::Handle<engine::Text> confirmLabel_;
    engine::Handle<engine::Text> takeBackLabel_;
    engine::Handle<engine::Text> alwaysLabel_;
    engine::Handle<engine::Text> warnLabel_;
    engine::Handle<engine::Image> alwaysMark_;
    engine::Handle<engine::Image> warnMark_;
    std::vector<Mark> marks_;
    lumora::hints::Hints shown_;
    lumora::hints::DiscardCheck warned_;
    int warnedCode_ = lumora::kEmpty;
    std::string line_;
    bool showing_ = false;
    std::string shownKey_;
    std::string language_;
    std::function<void()> discardAnyway_;
    bool confirming_ = false;
};
