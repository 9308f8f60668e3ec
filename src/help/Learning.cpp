/*
 * Runs the help panel, a set of pages to leaf through, and the coach marks, notes set beside parts
 * of the table. LateUpdate drives both: it renews the texts after a change of language, then
 * followTable compares the table with the last frame and ticks off the notes whose move has been
 * made. A note is shown while the marks are on, nothing blocks them, it is not done and due
 * accepts the moment; placeNote then sets it beside the object from targetOf. The controller must
 * be set by then, since due, followTable and targetOf use it unchecked.
 */
#include "help/Learning.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Store.h"
#include "localization/LearningTexts.h"
#include "localization/Varnel.h"
#include "rules/Table.h"
#include "services/ServicesScene.h"
#include "settings/StoredKeys.h"
#include "shell/GameManager.h"
#include "scene/Layout.h"

namespace lumora::help {

namespace H = lumora::layout::help;
using engine::GameObject;
using engine::Vec2;
namespace keys = lumora::settings::keys;

namespace {

// The page keys, in page order: title and text.
constexpr const char* kPageTitles[Learning::kPageCount] = {
    "learn_page_aim", "learn_page_melds", "learn_page_open", "learn_page_add",
    "learn_page_discard", "learn_page_end", "learn_page_match"};
constexpr const char* kPageTexts[Learning::kPageCount] = {
    "learn_text_aim", "learn_text_melds", "learn_text_open", "learn_text_add",
    "learn_text_discard", "learn_text_end", "learn_text_match"};
// In the order of the Mark values, since relabel pairs entry m with note m and LateUpdate casts
// the same m to a Mark.
constexpr const char* kNoteTexts[Learning::kMarkCount] = {
    "learn_coach_deck", "learn_coach_points", "learn_coach_open", "learn_coach_discard"};

void setText(engine::Text* t, const std::string& text) {
    if (t && t->text != text) t->text = text;
}

engine::Text* childText(GameObject* o, std::string_view name) {
    GameObject* child = o ? o->FindDeep(name) : nullptr;
    return child ? child->GetComponent<engine::Text>() : nullptr;
}

struct Box {
    float left, bottom, right, top;
};

// The smallest upright box round the four corners, so a turned object is covered too; o must not
// be null.
Box boxOf(const GameObject* o) {
    Vec2 c[4];
    o->WorldCorners(c);
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const Vec2& p : c) {
        b.left = std::min(b.left, p.x), b.right = std::max(b.right, p.x);
        b.bottom = std::min(b.bottom, p.y), b.top = std::max(b.top, p.y);
    }
    return b;
}

}  // namespace

// --- The panel ------------------------------------------------------------------

bool Learning::panelOpen() const {
    const GameObject* p = panel.Get();
    return p && p->activeSelf();
}

void Learning::OpenPanel(int page) {
    GameObject* p = panel.Get();
    if (!p) return;
    // With the seven pages listed above, a request for page 9 opens the last one, page_ 6.
    page_ = std::clamp(page, 0, kPageCount - 1);
    p->SetActive(true);
    p->SetAsLastSibling();
    relabel();
    showPage();
}

void Learning::ClosePanel() {
    if (GameObject* p = panel.Get()) p->SetActive(false);
}

void Learning::NextPage() {
    if (page_ + 1 >= kPageCount) {
        ClosePanel();
        return;
    }
    ++page_;
    showPage();
}

void Learning::PreviousPage() {
    if (page_ == 0) return;
    --page_;
    showPage();
}

void Learning::showPage() {
    setText(pageTitle.Get(), learning::Text(kPageTitles[page_]));
    setText(pageText.Get(), learning::Text(kPageTexts[page_]));
    setText(pageNumber.Get(), std::to_string(page_ + 1) + " / " + std::to_string(kPageCount));
    setText(nextLabel.Get(),
            learning::Text(page_ + 1 < kPageCount ? "learn_next" : "learn_close"));
    if (GameObject* back = backButton.Get()) back->SetActive(page_ > 0);
    for (int i = 0; i < kPageCount; ++i) {
        if (GameObject* row = pictures[static_cast<size_t>(i)].Get()) row->SetActive(i == page_);
    }
}

void Learning::relabel() {
    // Remembered so that LateUpdate calls this again once the language differs.
    language_ = Varnel::Localization::Language;
    setText(panelTitle.Get(), learning::Text("learn_title"));
    setText(backLabel.Get(), learning::Text("learn_back"));
    setText(optionsHelpLabel.Get(), learning::Text("learn_title"));
    setText(optionsTipsLabel.Get(), learning::Text("learn_show_tips"));
    for (int m = 0; m < kMarkCount; ++m) {
        GameObject* note = notes[static_cast<size_t>(m)].Get();
        setText(childText(note, "Text"), learning::Text(kNoteTexts[m]));
        setText(childText(note, "OffLabel"), learning::Text("learn_tips_off"));
    }
    if (panelOpen()) showPage();
}

// --- The coach marks --------------------------------------------------------------

void Learning::TurnCoachMarksOff() {
    on_ = false;
    engine::Storage().SetInt(keys::CoachMarks, 0);
    for (auto& note : notes) {
        if (GameObject* n = note.Get()) n->SetActive(false);
    }
}

void Learning::StartCoachMarks() {
    // on_ stays false when coachMarksAllowed is false. The stored setting is left alone here;
    // ShowCoachMarksAgain writes it before calling this.
    on_ = coachMarksAllowed;
    done_.fill(false);
    pointsSeen_ = false;
}

void Learning::ShowCoachMarksAgain() {
    engine::Storage().SetInt(keys::CoachMarks, 1);
    StartCoachMarks();
    if (GameManager* gm = controller.Get()) gm->tableArea.SetWarning(learning::Text("learn_tips_back"));
}

bool Learning::shown(Mark mark) const {
    const GameObject* note = notes[static_cast<size_t>(index(mark))].Get();
    return note && note->activeSelf();
}

// Reasons to hide the notes for now without ticking them off: a note comes back once these are
// gone, if its move is still due.
bool Learning::blocked() const {
    const GameManager* gm = controller.Get();
    if (!gm || panelOpen()) return true;
    if (const GameObject* popUp = gm->frame.popUpPanel.Get(); popUp && popUp->activeSelf())
        return true;
    // The quit question, a service's panel (the leaderboard, an ad, the rating) and the
    // start of a hand (the deal) come first.
    if (GameObject::FindGlobal("Alert") || lumora::services::ServicePanelOpen()) return true;
    return !gm->tableArea.isGameStarted || gm->startup.isGameStartSequenceRunning ||
           !gm->tableArea.canTouchable;
}

bool Learning::due(Mark mark) const {
    const GameManager* gm = controller.Get();
    const lumora::Table& t = gm->table;
    const bool humanTurn = t.in_game_player_turn == lumora::kHumanPlayer &&
                           gm->tableArea.shownTurn == lumora::kHumanPlayer &&
                           t.phase != lumora::Phase::HandOver;
    if (!humanTurn) return false;
    const bool opened = t.playerData_didOpenned[lumora::kHumanPlayer];
    const bool mayDiscard = t.phase == lumora::Phase::MayDiscard && gm->rack.canThrowCard;
    // Which count matters depends on isClickedCiftButton: pairCount against minTotalOpenPair, or
    // else seriCount against minTotalOpen. Reaching the minimum exactly is enough.
    const bool canOpen =
        t.isClickedCiftButton ? gm->rack.rackReading.pairCount >= t.minTotalOpenPair
                              : gm->rack.rackReading.seriCount >= t.minTotalOpen;
    switch (mark) {
        case Mark::Deck:
            return t.phase == lumora::Phase::MayDraw && gm->rack.canPullCard;
        // While the open note is not done, canOpen keeps this note and that one from being due
        // together. The discard note has no such test, so it can stand beside either.
        case Mark::Points:
            // Once the melds reach the minimum the open note says what comes next.
            return mayDiscard && !opened && !t.isClickedCiftButton &&
                   !(canOpen && !done(Mark::Open));
        case Mark::Open:
            return mayDiscard && !opened && canOpen;
        case Mark::Discard:
            return mayDiscard;
    }
    return false;
}

// Finds moves by comparing this frame's turn, phase and opened flag with those kept from the last
// call. It has to run while the notes are hidden too, or a change would be seen late or missed. A
// negative lastPhase_ counts as no earlier frame, so a hand found already opened is not taken for
// a new opening.
void Learning::followTable() {
    const GameManager* gm = controller.Get();
    const lumora::Table& t = gm->table;
    const int turn = t.in_game_player_turn;
    const int phase = static_cast<int>(t.phase);
    const bool opened = t.playerData_didOpenned[lumora::kHumanPlayer];
    constexpr int kMayDraw = static_cast<int>(lumora::Phase::MayDraw);
    constexpr int kMayDiscard = static_cast<int>(lumora::Phase::MayDiscard);
    const bool wasHumanTurn = lastTurn_ == lumora::kHumanPlayer;
    if (turn == lumora::kHumanPlayer && !wasHumanTurn) pointsSeen_ = false;

    // The match's last hand has ended: the notes are not shown again (until asked for).
    constexpr int kHandOver = static_cast<int>(lumora::Phase::HandOver);
    // Acts on the step into HandOver, not on the frames spent there. With a finishNum of 3, a hand
    // that ends at numOfPlayedGame 2 keeps the notes, and one that ends at 3 turns them off and
    // stores that.
    if (on_ && phase == kHandOver && lastPhase_ >= 0 && lastPhase_ != kHandOver &&
        t.numOfPlayedGame >= t.finishNum) {
        TurnCoachMarksOff();
    }
    // Each note goes with its move: the draw, the opening, the discard.
    if (wasHumanTurn && lastPhase_ == kMayDraw && turn == lumora::kHumanPlayer &&
        phase == kMayDiscard)
        done_[index(Mark::Deck)] = true;
    if (opened && !lastOpened_ && lastPhase_ >= 0) {
        done_[index(Mark::Open)] = true;
        done_[index(Mark::Points)] = true;
    }
    // Leaving MayDiscard counts as the discard, whether the turn passed on or the phase changed
    // with the turn still the player's, as can happen when a hand ends.
    if (wasHumanTurn && lastPhase_ == kMayDiscard &&
        (turn != lumora::kHumanPlayer || phase != kMayDiscard)) {
        done_[index(Mark::Discard)] = true;
        // The points note has been read for a whole turn.
        if (pointsSeen_) done_[index(Mark::Points)] = true;
    }
    lastTurn_ = turn;
    lastPhase_ = phase;
    lastOpened_ = opened;
}

GameObject* Learning::targetOf(Mark mark) const {
    const GameManager* gm = controller.Get();
    switch (mark) {
        case Mark::Deck:
            return gm->tableArea.deck.Get();
        case Mark::Points: {
            engine::Text* label = gm->tableArea.totalScoreText.Get();
            return label ? label->gameObject() : nullptr;
        }
        case Mark::Open: {
            engine::Button* b = gm->rack.openButton.Get();
            return b ? b->gameObject() : nullptr;
        }
        case Mark::Discard:
            return gm->tableArea.throwCardPanel.Get();
    }
    return nullptr;
}

// Treats the note's position as its centre. With a half width of 150, a gap of 20 and a target
// reaching from 100 to 200 in the left half, x is 200 + 20 + 150 = 370, so the note begins at 220,
// one gap from the target.
void Learning::placeNote(Mark mark, GameObject* target) {
    GameObject* note = notes[static_cast<size_t>(index(mark))].Get();
    if (!note || !target) return;
    // Beside the target, on the side of the table's middle, the arrow between them.
    const Box b = boxOf(target);
    const float cx = (b.left + b.right) / 2;
    const float cy = (b.bottom + b.top) / 2;
    const bool right = cx < engine::kCanvasWidth / 2;
    const float half = H::kNoteSize.x / 2;
    // The table's own hint arrow points at the deck and the discard area while the
    // move is due: the note then leaves its arrow out and keeps clear of the hint's.
    const GameManager* gm = controller.Get();
    const engine::Image* hint = gm->tableArea.throwCardArrow.Get();
    const bool hintShown = (mark == Mark::Deck || mark == Mark::Discard) && hint &&
                           hint->gameObject()->activeInHierarchy() && hint->color.a > 0.05f;
    const float gap = H::kNoteGap + (hintShown && mark == Mark::Discard ? H::kHintArrowRoom : 0.0f);
    float x = right ? b.right + gap + half : b.left - gap - half;
    x = std::clamp(x, half + 10, engine::kCanvasWidth - half - 10);
    // The points label is low on the screen: the note stands a little higher.
    const float lift = mark == Mark::Points ? 40.0f : 0.0f;
    const float y = std::clamp(cy + lift, H::kNoteSize.y / 2 + 10,
                               engine::kCanvasHeight - H::kNoteSize.y / 2 - 10);
    note->SetPosition({x, y});
    if (GameObject* arrow = note->Find("Arrow")) {
        arrow->SetActive(!hintShown);
        // Halfway across the gap, measured from the note's centre. The height cy - y keeps the
        // arrow level with the target when the note was lifted or clamped: after the lift of 40
        // alone, the arrow sits 40 below the note's middle.
        const float ax = right ? -half - H::kNoteGap / 2 : half + H::kNoteGap / 2;
        arrow->SetLocalPosition({ax, cy - y});
        // Unturned, the arrow serves a note on the left of its target; on the right it is turned
        // round to point back.
        arrow->SetLocalRotation(right ? 180.0f : 0.0f);
    }
}

void Learning::LateUpdate() {
    GameManager* gm = controller.Get();
    if (!gm) return;
    if (language_ != Varnel::Localization::Language) relabel();
    // Decided once, in the first frame that has a controller; the marks start here if newTotalCoin
    // is 0.
    if (decideOnFirstFrame) {
        decideOnFirstFrame = false;
        if (gm->options.newTotalCoin == 0) StartCoachMarks();
    }

    if (GameObject* p = panel.Get(); p && p->activeSelf()) {
        // Over the options too, which rise every frame.
        p->SetAsLastSibling();
        if (engine::Input::GetKeyUp(engine::Key::Back)) ClosePanel();
    }

    // Comes before the loop, so a move made since the last frame hides its note in this one.
    followTable();
    const bool hidden = !on_ || blocked();
    bool any = false;
    for (int m = 0; m < kMarkCount; ++m) {
        const Mark mark = static_cast<Mark>(m);
        GameObject* note = notes[static_cast<size_t>(m)].Get();
        if (!note) continue;
        GameObject* target = hidden || done(mark) || !due(mark) ? nullptr : targetOf(mark);
        // A target that is missing or inactive hides the note but leaves it undone.
        const bool show = target && target->activeInHierarchy();
        if (show) placeNote(mark, target);
        if (note->activeSelf() != show) note->SetActive(show);
        if (show && mark == Mark::Points) pointsSeen_ = true;
        any = any || show;
    }
    // Above the rack's cards, which are made as they are dealt.
    if (any) {
        // The first note's parent stands for the whole set, so the notes need a shared parent to
        // rise together.
        if (GameObject* holder = notes[0].Get() ? notes[0]->parent() : nullptr)
            holder->SetAsLastSibling();
    }
}

}  // namespace lumora::help
