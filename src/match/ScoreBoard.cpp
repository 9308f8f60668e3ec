/*
 * Builds the score board pop-up once and refills it from a table each time it is opened. Build
 * makes the object tree, adds the component last and hands it the pieces as handles.
 * ShowScoreBoard rewrites names, labels, hand points and totals before it activates the board, and
 * ResumeGame closes it through the slider. All figures come from the table that shownTable picks.
 * Cells are found by child index under their row's name label, so the order in which Build creates
 * them matters.
 */
#include "match/ScoreBoard.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/Store.h"
#include "localization/LearningTexts.h"
#include "localization/LocalizationManager.h"
#include "log/Log.h"
#include "settings/StoredKeys.h"
#include "scene/Art.h"
#include "scene/Effects.h"
#include "match/MatchFlow.h"
#include "scene/Layout.h"
#include "scene/SceneKit.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Text;
using engine::TextAlign;
using engine::Vec2;
using lumora::shell::AddImage;
using lumora::shell::MakeLine;
using lumora::shell::MakeObject;
using lumora::shell::MakePicture;

namespace B = lumora::layout::board;
// Build reads kColumnX once for every column; a list of another length stops the compilation.
static_assert(std::size(B::kColumnX) == ScoreBoardScript::kColumns);

// Takes 1 to 3, so callers that count from 0 add one. Any other number falls to the third key.
std::string botNameKey(int bot) {
    switch (bot) {
        case 1: return lumora::settings::keys::Bot_1_Name;
        case 2: return lumora::settings::keys::Bot_2_Name;
        default: return lumora::settings::keys::Bot_3_Name;
    }
}

// Null is ignored, so the result of a handle's Get() can be passed straight in even when its
// object is gone.
void setText(Text* t, const std::string& s) {
    if (t) t->text = s;
}

}  // namespace

ScoreBoardScript* ScoreBoardScript::Build(GameObject* parent) {
    // The board covers the canvas with a darkening backdrop that also keeps the
    // pointer off the table; the panel slides in over it.
    GameObject* root =
        MakeObject("ScoreBoard", parent, {0, 0}, {engine::kCanvasWidth, engine::kCanvasHeight});
    // The constant runs from 0 to 255 and Color from 0 to 1, hence the division. The slider below
    // takes the same constant undivided.
    AddImage(root, Color{0, 0, 0, B::kBackdropAlpha / 255.0f}, true);  // a plain dark rectangle

    GameObject* panel = MakeObject("ScoreBoardPanel", root, B::kShownPos, B::kPanelSize);
    AddImage(panel, Color::White(), true)->sprite =
        art::Panel(static_cast<int>(B::kPanelSize.x), static_cast<int>(B::kPanelSize.y));

    // Column decorations behind the headings and cells, then row stripes.
    engine::SpritePtr roundSprite =
        art::RoundedRect(static_cast<int>(B::kRoundSize.x), static_cast<int>(B::kRoundSize.y), 14);
    // The middle between the heading and the fourth row, so one picture spans the whole column.
    // With a heading at 200, a first row at 100 and a step of 60, the last row is at -80 and the
    // middle at 60.
    const float roundY = (B::kHeadingY + B::kFirstRowY - 3 * B::kRowStep) / 2;
    GameObject* rounds[kColumns];
    for (int c = 0; c < kColumns; ++c) {
        rounds[c] = MakePicture("round_" + std::to_string(c), panel, {B::kColumnX[c], roundY},
                                B::kRoundSize, roundSprite, B::kRoundColor)
                        ->gameObject();
    }
    // Only rows 0 and 2 get a stripe, which makes the rows alternate.
    for (int r = 0; r < 4; r += 2) {
        MakePicture("Stripe_" + std::to_string(r), panel, {0, B::kFirstRowY - r * B::kRowStep},
                    {B::kPanelSize.x - 60, B::kRowStep - 6}, nullptr, B::kStripeColor);
    }

    Text* title = MakeLine("Title", panel, {0, B::kTitleY}, {900, 70}, B::kTitleFont,
                           B::kTitleColor, TextAlign::MiddleCenter, engine::FontStyle::Bold);
    Text* headings[kColumns];
    for (int c = 0; c < kColumns; ++c) {
        headings[c] = MakeLine("turnText_" + std::to_string(c), panel,
                               {B::kColumnX[c], B::kHeadingY}, B::kCellSize, B::kTextFont,
                               kCellColor, TextAlign::MiddleCenter, engine::FontStyle::Bold);
    }
    Text* totalHeading =
        MakeLine("TotalHeading", panel, {B::kTotalX, B::kHeadingY}, {150, 72}, B::kTextFont,
                 B::kTitleColor, TextAlign::MiddleCenter, engine::FontStyle::Bold);

    // Over the names, in the headings' row: how the match is won.
    Text* rule = MakeLine("LowestWins", panel, {B::kNameX + B::kNameSize.x / 2, B::kHeadingY},
                          B::kNameSize, B::kRuleFont, B::kTitleColor, TextAlign::MiddleLeft);
    // The component keeps no handle to this line. ShowScoreBoard finds it by the name
    // "LowestWins", so the two names must stay the same.
    rule->text = lumora::learning::Text("learn_lowest_wins");

    // Four rows: a name label whose children are the three cells and the total.
    Text* names[4];
    Text* totals[4];
    // kNameX is the left edge while objects are placed by their centre. The cells are children of
    // the name label, so this centre is subtracted from their panel position: a column at 100
    // under a label centred at -300 gets a local x of 400.
    const float nameCx = B::kNameX + B::kNameSize.x / 2;
    for (int r = 0; r < 4; ++r) {
        const float y = B::kFirstRowY - r * B::kRowStep;
        names[r] = MakeLine("ScoreRow_" + std::to_string(r), panel, {nameCx, y}, B::kNameSize,
                            B::kTextFont, r == 0 ? B::kHumanNameColor : B::kNameColor,
                            TextAlign::MiddleLeft,
                            r == 0 ? engine::FontStyle::Bold : engine::FontStyle::Normal);
        // The cells must be created before the total. Later code takes child c as column c and
        // stops at childCount() - 1 to leave the total out: four children give the cells 0 to 2.
        for (int c = 0; c < kColumns; ++c) {
            MakeLine("Cell_" + std::to_string(c), names[r]->gameObject(),
                     {B::kColumnX[c] - nameCx, 0}, B::kCellSize, B::kTextFont, kCellColor);
        }
        totals[r] = MakeLine("Total", names[r]->gameObject(), {B::kTotalX - nameCx, 0}, {150, 72},
                             B::kTextFont, B::kTotalColor, TextAlign::MiddleCenter,
                             engine::FontStyle::Bold);
    }
    // The human's name stays blank until the board is opened and copies it from the table's name
    // label. The others carry a placeholder until a picked or stored name replaces it.
    names[0]->text = "";
    for (int r = 1; r < 4; ++r) names[r]->text = "AI_" + std::to_string(r);

    Text* coins = MakeLine("CoinGained", panel, {0, B::kCoinY}, {600, 60}, B::kTextFont,
                           B::kTitleColor, TextAlign::MiddleCenter, engine::FontStyle::Bold);

    GameObject* buttonRow = MakeObject("ButtonRow", panel, {0, B::kButtonRowY},
                                       {B::kPanelSize.x - 80, B::kResumeSize.y});
    engine::Image* resumeImage = MakePicture(
        "ResumeButton", buttonRow, {0, 0}, B::kResumeSize,
        art::Button(static_cast<int>(B::kResumeSize.x), static_cast<int>(B::kResumeSize.y)),
        B::kResumeColor);
    Text* resumeLabel = MakeLine("Label", resumeImage->gameObject(), {0, 2}, B::kResumeSize, 36,
                                 Color::White(), TextAlign::MiddleCenter, engine::FontStyle::Bold);
    resumeImage->raycastTarget = true;
    resumeLabel->text = LocalizationManager::Localize("textList_6");
    auto* resume = resumeImage->gameObject()->AddComponent<engine::Button>();

    // The board slides like the other pop-ups: in from below, away downwards.
    auto* slider = root->AddComponent<PanelAnimator>();
    // The panel enters from the hidden place and leaves to the same one, so both ends of the slide
    // use kHiddenPos.
    slider->child = panel;
    slider->firstPos = B::kHiddenPos;
    slider->referancePos = B::kShownPos;
    slider->sendDownPosition = B::kHiddenPos;
    slider->panelAnimationTime = kSlideSeconds;
    slider->shadowOpenAlpha = B::kBackdropAlpha;
    // Built at its shown place and moved away here, so that the first opening also slides in.
    panel->SetLocalPosition(B::kHiddenPos);

    // The component last: its start hides the board, which is finished by then.
    ScoreBoardScript* board = root->AddComponent<ScoreBoardScript>();
    // Awake uses none of these fields, so they can be filled after the component is added.
    board->content = panel;
    board->round_0 = rounds[0];
    board->round_1 = rounds[1];
    board->round_2 = rounds[2];
    board->turnText_0 = headings[0];
    board->turnText_1 = headings[1];
    board->turnText_2 = headings[2];
    board->playerName = names[0];
    board->AI_1_Name = names[1];
    board->AI_2_Name = names[2];
    board->AI_3_Name = names[3];
    board->totalScoreOfPlayerText = totals[0];
    board->totalScoreAI_1 = totals[1];
    board->totalScoreAI_2 = totals[2];
    board->totalScoreAI_3 = totals[3];
    board->titleText = title;
    board->coinGainedText = coins;
    board->buttonRow = buttonRow;
    board->resumeButton = resume;
    totalHeading->text = LocalizationManager::Localize("PUAN");
    title->text = LocalizationManager::Localize("textList_16");
    board->totalHeading_ = totalHeading;
    board->resumeLabel_ = resumeLabel;
    // The button holds a handle, not the raw pointer, so a press after the board is destroyed does
    // nothing.
    engine::Handle<ScoreBoardScript> self(board);
    resume->onClick = [self] {
        if (ScoreBoardScript* b = self.Get()) b->ResumeGame();
    };
    return board;
}

// The newest board wins the shared instance pointer, with a warning when another still holds it.
void ScoreBoardScript::Awake() {
    if (instance && instance != this)
        lumora::log::warning("ScoreBoardScript: a second board replaces the first as instance");
    instance = this;
    if (GameObject* o = gameObject()) o->SetActive(false);
}

// Clears the pointer only while it still names this board; an older board destroyed late must not
// wipe out its replacement.
void ScoreBoardScript::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ScoreBoardScript::LateUpdate() {
    // Whatever the table creates later must not cover the open board.
    GameObject* o = gameObject();
    GameObject* parent = o ? o->parent() : nullptr;
    // The index check avoids reordering the siblings on frames where the board is already last.
    if (parent && o->GetSiblingIndex() != parent->childCount() - 1) o->SetAsLastSibling();
}

// A board sliding away is still active but counts as not shown. Without a slider the active flag
// alone decides.
bool ScoreBoardScript::IsShown() const {
    const GameObject* o = gameObject();
    if (!o || o->IsDestroyed() || !o->activeSelf()) return false;
    const PanelAnimator* slider = o->GetComponent<PanelAnimator>();
    return !slider || !slider->closing();
}

// The index is the seat: the human at 0, the computer players at 1 to 3. The point tables and
// totals are read with the same index, so this order must not change.
std::array<Text*, 4> ScoreBoardScript::rows() const {
    return {playerName.Get(), AI_1_Name.Get(), AI_2_Name.Get(), AI_3_Name.Get()};
}

std::array<Text*, 3> ScoreBoardScript::headings() const {
    return {turnText_0.Get(), turnText_1.Get(), turnText_2.Get()};
}

// Writes every text first and shows the board last, so it does not open with the figures of an
// earlier hand. Nothing happens when the board is destroyed or has no content panel.
void ScoreBoardScript::ShowScoreBoard() {
    GameObject* board = gameObject();
    if (!board || board->IsDestroyed() || !content) return;

    // The table's computer-player labels follow the stored names.
    engine::KeyValueStore& store = engine::Storage();
    // A label keeps its present text when no name is stored for that seat.
    for (int i = 0; i < 3; ++i) {
        const std::string key = botNameKey(i + 1);
        if (Text* label = tableBotNames[i].Get(); label && store.HasKey(key))
            label->text = store.GetString(key);
    }
    // Emptied at each opening, so a gain has to be written after this call to be seen.
    setText(coinGainedText.Get(), "");

    // Labels follow the language chosen since the board was built.
    setText(titleText.Get(), LocalizationManager::Localize("textList_16"));
    setText(totalHeading_.Get(), LocalizationManager::Localize("PUAN"));
    setText(resumeLabel_.Get(), LocalizationManager::Localize("textList_6"));
    if (GameObject* rule = content->FindDeep("LowestWins"))
        setText(rule->GetComponent<Text>(), lumora::learning::Text("learn_lowest_wins"));

    updatePoints();
    UpdateTotalScores();

    // Open: the panel's slider fades the backdrop in and slides the board up when it
    // sees the board shown; one caught closing is turned round at once.
    PanelAnimator* slider = board->GetComponent<PanelAnimator>();
    // A board caught closing is still active, so SetActive(true) alone would change nothing;
    // OnEnable is called by hand to turn the slide round.
    if (board->activeSelf() && slider && slider->closing()) slider->OnEnable();
    board->SetActive(true);
    board->SetAsLastSibling();
    // The callback takes precedence over the direct handle to the options pop-up. With neither
    // set, nothing else is closed.
    if (closeOptionsPanel) {
        closeOptionsPanel();
    } else if (GameObject* options = popUpOptionPanel.Get()) {
        if (auto* optionsSlider = options->GetComponent<PanelAnimator>())
            optionsSlider->SendItDown();
        else
            options->SetActive(false);
    }
}

// Works in a fixed order: row names, then all highlights cleared, then either blank columns for a
// match of one hand or a window of three hands with the current one highlighted. Missing labels
// are skipped throughout, so part of a board can still be filled.
void ScoreBoardScript::updatePoints() {
    const auto rowLabels = rows();
    const auto heads = headings();

    // Row names: the human's from the table's name label, the computer players' from
    // the name picker's labels (or the stored names when there is no picker).
    if (MatchFlow* match = controller.Get()) {
        if (Text* n = match->options.playerNameText.Get()) setText(rowLabels[0], n->text);
    }
    const lumora::Table& shown = shownTable();
    engine::KeyValueStore& store = engine::Storage();
    // Row 0 is the human, hence i + 1 for both the row and the stored key. With neither a picker
    // label nor a stored name, the row keeps its text.
    for (int i = 0; i < 3; ++i) {
        if (Text* picked = pickerBotNames[i].Get()) {
            setText(rowLabels[i + 1], picked->text);
        } else if (const std::string key = botNameKey(i + 1); store.HasKey(key)) {
            setText(rowLabels[i + 1], store.GetString(key));
        }
    }

    // Only the current hand's column is highlighted: earlier highlights (of this or
    // an earlier match) are cleared first.
    for (Text* h : heads)
        if (h) h->color = kCellColor;
    for (int c = 0; c < kColumns; ++c) ChangeColorOfCurrentTurn(c, kCellColor);

    // In a match of one hand the columns would only repeat the total, so they are blanked and
    // their decorations hidden. Texts left from a longer match are cleared here too.
    if (shown.finishNum == 1) {
        for (Text* h : heads) setText(h, "");
        DisableRoundImages(false);
        for (Text* row : rowLabels) {
            // A missing row ends this loop at once, and the last child, the total, is left alone.
            for (int c = 0; row && c < kColumns && c < row->gameObject()->childCount() - 1; ++c) {
                if (auto* cell = row->gameObject()->GetChild(c)->GetComponent<Text>())
                    cell->text = "";
            }
        }
        return;
    }

    DisableRoundImages(true);
    // A hand number outside the tables (nothing played yet, or more hands than a match
    // holds) shows the nearest hands that exist instead of reading past the tables.
    const int n = std::clamp(shown.numOfPlayedGame, 0, lumora::kMaxHandNumber);
    // The columns show hands 1 to 3 until a fourth is played, then the latest three. For n = 2
    // they start at hand 1 and index 1 is current; for n = 5 they show 3, 4 and 5 and index 2 is
    // current. For n = 0 the index is -1 and no column is highlighted.
    const int firstHand = n <= kColumns ? 1 : n - kColumns + 1;
    const int current = n <= kColumns ? n - 1 : kColumns - 1;
    for (int c = 0; c < kColumns; ++c) setText(heads[c], std::to_string(firstHand + c));
    if (current >= 0) {
        if (heads[current]) heads[current]->color = kHighlightColor;
        ChangeColorOfCurrentTurn(current, kHighlightColor);
    }
    // The same index picks the row label and the player's place in the point tables.
    for (int p = 0; p < 4; ++p) {
        Text* row = rowLabels[p];
        if (!row) continue;
        GameObject* o = row->gameObject();
        for (int c = 0; c < kColumns && c < o->childCount() - 1; ++c) {
            const int hand = firstHand + c;
            // A cell is the sum of the two tables' entries for that hand and player: entries of 40
            // and 12 read "52".
            const int value = shown.playerPointDatas_negative[hand][p] +
                              shown.playerPointDatas_positive[hand][p];
            if (auto* cell = o->GetChild(c)->GetComponent<Text>())
                cell->text = std::to_string(value);
        }
    }
}

// Prefers the running match's table, then a table set directly in tableShown, and last an
// untouched one, so callers need no null check. The last is static because a reference to it is
// returned.
const lumora::Table& ScoreBoardScript::shownTable() const {
    static const lumora::Table notStarted;
    const MatchFlow* match = controller.Get();
    if (match) return match->table;
    return tableShown ? *tableShown : notStarted;
}

// Takes the totals the table keeps rather than adding up the cells, which show at most three hands
// of a longer match.
void ScoreBoardScript::UpdateTotalScores() {
    const lumora::Table& shown = shownTable();
    totalScoreOfPlayer = shown.playersTotalPoints[0];
    totalScoreOfAI_1 = shown.playersTotalPoints[1];
    totalScoreOfAI_2 = shown.playersTotalPoints[2];
    totalScoreOfAI_3 = shown.playersTotalPoints[3];
    WriteTheTotalScores();
}

// Writes what the four fields hold, so they must be brought up to date first, as UpdateTotalScores
// does.
void ScoreBoardScript::WriteTheTotalScores() {
    setText(totalScoreOfPlayerText.Get(), std::to_string(totalScoreOfPlayer));
    setText(totalScoreAI_1.Get(), std::to_string(totalScoreOfAI_1));
    setText(totalScoreAI_2.Get(), std::to_string(totalScoreOfAI_2));
    setText(totalScoreAI_3.Get(), std::to_string(totalScoreOfAI_3));
}

// The argument goes straight to SetActive: true shows the decorations and false hides them,
// whatever the name suggests.
void ScoreBoardScript::DisableRoundImages(bool show) {
    for (const auto* r : {&round_0, &round_1, &round_2})
        if (GameObject* o = r->Get()) o->SetActive(show);
}

// Colours one column's cell in every row. An index outside the cells is skipped, and as the last
// child is excluded the totals keep their own colour. The heading is not touched; updatePoints
// colours it separately.
void ScoreBoardScript::ChangeColorOfCurrentTurn(int indexOfChild, Color color) {
    for (Text* row : rows()) {
        if (!row) continue;
        GameObject* o = row->gameObject();
        if (indexOfChild < 0 || indexOfChild >= o->childCount() - 1) continue;
        if (auto* cell = o->GetChild(indexOfChild)->GetComponent<Text>()) cell->color = color;
    }
}

// Does nothing when the board is already inactive. With a slider the closing is animated, and
// IsShown turns false as soon as the slider reports it is closing; without one the board is
// switched off at once.
void ScoreBoardScript::ResumeGame() {
    GameObject* board = gameObject();
    if (!board || !board->activeSelf()) return;
    if (PanelAnimator* slider = board->GetComponent<PanelAnimator>())
        slider->SendItDown();
    else
        board->SetActive(false);
}
