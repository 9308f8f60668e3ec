#include "match/ScoreBoard.h"

#include <algorithm>
#include <string>

#include "engine/Store.h"
#include "localization/LocalizationManager.h"
#include "log/Log.h"
#include "settings/StoredKeys.h"
#include "shell/Art.h"
#include "shell/Effects.h"
#include "shell/GameManager.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Text;
using engine::TextAlign;
using engine::Vec2;

// Board layout, in the panel's own coordinates (its centre is 0,0, y up).
constexpr Vec2 kPanelSize{1040, 660};
// Below the canvas centre: the hand end's result line and cup stand above the panel
// and must stay under the top seat's cards and name.
constexpr Vec2 kShownPos{0, -90};
constexpr Vec2 kHiddenPos{0, -900};  // below the canvas
constexpr float kTitleY = 270;
constexpr float kHeadingY = 188;
constexpr float kFirstRowY = 110;
constexpr float kRowStep = 76;
constexpr float kNameX = -470;  // left edge of the name column
constexpr Vec2 kNameSize{370, 72};
constexpr float kColumnX[ScoreBoardScript::kColumns] = {-20, 130, 280};
constexpr float kTotalX = 418;
constexpr Vec2 kCellSize{140, 72};
constexpr Vec2 kRoundSize{132, 380};  // a column's decoration: heading and four rows
constexpr float kCoinY = -198;
constexpr float kButtonRowY = -268;
constexpr Vec2 kResumeSize{320, 88};
constexpr int kTitleFont = 46;
constexpr int kTextFont = 38;
constexpr Color kTitleColor{1.0f, 0.86f, 0.45f, 1};
constexpr Color kNameColor{0.92f, 0.92f, 0.95f, 1};
constexpr Color kHumanNameColor{1.0f, 0.86f, 0.45f, 1};
constexpr Color kTotalColor{1.0f, 1.0f, 1.0f, 1};
constexpr Color kRoundColor{1, 1, 1, 0.07f};
constexpr Color kStripeColor{1, 1, 1, 0.045f};
constexpr Color kResumeColor{0.30f, 0.72f, 0.38f, 1};
constexpr float kBackdropAlpha = 160.0f;  // 0..255, as the panel slider takes it

Text* makeText(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, int font,
               TextAlign align, Color color, bool bold = false) {
    GameObject* o = GameObject::Create(name, parent);
    o->SetSize(size);
    o->SetLocalPosition(pos);
    Text* t = o->AddComponent<Text>();
    t->fontSize = font;
    t->alignment = align;
    t->color = color;
    t->wrap = false;
    t->style = bold ? engine::FontStyle::Bold : engine::FontStyle::Normal;
    return t;
}

engine::Image* makeImage(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size,
                         engine::SpritePtr sprite, Color color, bool receivesPointer = false) {
    GameObject* o = GameObject::Create(name, parent);
    o->SetSize(size);
    o->SetLocalPosition(pos);
    auto* img = o->AddComponent<engine::Image>();
    img->sprite = std::move(sprite);
    img->color = color;
    img->raycastTarget = receivesPointer;
    return img;
}

std::string botNameKey(int bot) {
    switch (bot) {
        case 1: return lumora::settings::keys::Bot_1_Name;
        case 2: return lumora::settings::keys::Bot_2_Name;
        default: return lumora::settings::keys::Bot_3_Name;
    }
}

void setText(Text* t, const std::string& s) {
    if (t) t->text = s;
}

}  // namespace

ScoreBoardScript* ScoreBoardScript::Build(GameObject* parent) {
    // The board covers the canvas with a darkening backdrop that also keeps the
    // pointer off the table; the panel slides in over it.
    GameObject* root = GameObject::Create("ScoreBoard", parent);
    root->SetSize({engine::kCanvasWidth, engine::kCanvasHeight});
    auto* backdrop = root->AddComponent<engine::Image>();  // a plain dark rectangle
    backdrop->color = Color{0, 0, 0, kBackdropAlpha / 255.0f};
    backdrop->raycastTarget = true;

    GameObject* panel = GameObject::Create("ScoreBoardPanel", root);
    panel->SetSize(kPanelSize);
    panel->SetLocalPosition(kShownPos);
    auto* panelImage = panel->AddComponent<engine::Image>();
    panelImage->sprite =
        art::Panel(static_cast<int>(kPanelSize.x), static_cast<int>(kPanelSize.y));
    panelImage->raycastTarget = true;

    // Column decorations behind the headings and cells, then row stripes.
    engine::SpritePtr roundSprite =
        art::RoundedRect(static_cast<int>(kRoundSize.x), static_cast<int>(kRoundSize.y), 14);
    const float roundY = (kHeadingY + kFirstRowY - 3 * kRowStep) / 2;
    GameObject* rounds[kColumns];
    for (int c = 0; c < kColumns; ++c) {
        rounds[c] = makeImage("round_" + std::to_string(c), panel, {kColumnX[c], roundY},
                              kRoundSize, roundSprite, kRoundColor)
                        ->gameObject();
    }
    for (int r = 0; r < 4; r += 2) {
        makeImage("Stripe_" + std::to_string(r), panel, {0, kFirstRowY - r * kRowStep},
                  {kPanelSize.x - 60, kRowStep - 6}, nullptr, kStripeColor);
    }

    Text* title = makeText("Title", panel, {0, kTitleY}, {900, 70}, kTitleFont,
                           TextAlign::MiddleCenter, kTitleColor, true);
    Text* headings[kColumns];
    for (int c = 0; c < kColumns; ++c) {
        headings[c] = makeText("turnText_" + std::to_string(c), panel, {kColumnX[c], kHeadingY},
                               kCellSize, kTextFont, TextAlign::MiddleCenter, kCellColor, true);
    }
    Text* totalHeading = makeText("TotalHeading", panel, {kTotalX, kHeadingY}, {150, 72},
                                  kTextFont, TextAlign::MiddleCenter, kTitleColor, true);

    // Four rows: a name label whose children are the three cells and the total.
    Text* names[4];
    Text* totals[4];
    const float nameCx = kNameX + kNameSize.x / 2;
    for (int r = 0; r < 4; ++r) {
        const float y = kFirstRowY - r * kRowStep;
        names[r] = makeText("ScoreRow_" + std::to_string(r), panel, {nameCx, y}, kNameSize,
                            kTextFont, TextAlign::MiddleLeft, r == 0 ? kHumanNameColor : kNameColor,
                            r == 0);
        for (int c = 0; c < kColumns; ++c) {
            makeText("Cell_" + std::to_string(c), names[r]->gameObject(), {kColumnX[c] - nameCx, 0},
                     kCellSize, kTextFont, TextAlign::MiddleCenter, kCellColor);
        }
        totals[r] = makeText("Total", names[r]->gameObject(), {kTotalX - nameCx, 0}, {150, 72},
                             kTextFont, TextAlign::MiddleCenter, kTotalColor, true);
    }
    names[0]->text = "";
    for (int r = 1; r < 4; ++r) names[r]->text = "AI_" + std::to_string(r);

    Text* coins = makeText("CoinGained", panel, {0, kCoinY}, {600, 60}, kTextFont,
                           TextAlign::MiddleCenter, kTitleColor, true);

    GameObject* buttonRow = GameObject::Create("ButtonRow", panel);
    buttonRow->SetSize({kPanelSize.x - 80, kResumeSize.y});
    buttonRow->SetLocalPosition({0, kButtonRowY});
    engine::Image* resumeImage =
        makeImage("ResumeButton", buttonRow, {0, 0}, kResumeSize,
                  art::Button(static_cast<int>(kResumeSize.x), static_cast<int>(kResumeSize.y)),
                  kResumeColor, true);
    Text* resumeLabel = makeText("Label", resumeImage->gameObject(), {0, 2}, kResumeSize, 36,
                                 TextAlign::MiddleCenter, Color::White(), true);
    resumeLabel->text = LocalizationManager::Localize("textList_6");
    auto* resume = resumeImage->gameObject()->AddComponent<engine::Button>();

    // The board slides like the other pop-ups: in from below, away downwards.
    auto* slider = root->AddComponent<PanelAnimator>();
    slider->child = panel;
    slider->firstPos = kHiddenPos;
    slider->referancePos = kShownPos;
    slider->sendDownPosition = kHiddenPos;
    slider->panelAnimationTime = kSlideSeconds;
    slider->shadowOpenAlpha = kBackdropAlpha;
    panel->SetLocalPosition(kHiddenPos);

    // The component last: its start hides the board, which is finished by then.
    ScoreBoardScript* board = root->AddComponent<ScoreBoardScript>();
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
    engine::Handle<ScoreBoardScript> self(board);
    resume->onClick = [self] {
        if (ScoreBoardScript* b = self.Get()) b->ResumeGame();
    };
    return board;
}

void ScoreBoardScript::Awake() {
    if (instance && instance != this)
        lumora::log::warning("ScoreBoardScript: a second board replaces the first as instance");
    instance = this;
    if (GameObject* o = gameObject()) o->SetActive(false);
}

void ScoreBoardScript::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ScoreBoardScript::LateUpdate() {
    // Whatever the table creates later must not cover the open board.
    GameObject* o = gameObject();
    GameObject* parent = o ? o->parent() : nullptr;
    if (parent && o->GetSiblingIndex() != parent->childCount() - 1) o->SetAsLastSibling();
}

bool ScoreBoardScript::IsShown() const {
    const GameObject* o = gameObject();
    if (!o || o->IsDestroyed() || !o->activeSelf()) return false;
    const PanelAnimator* slider = o->GetComponent<PanelAnimator>();
    return !slider || !slider->closing();
}

std::array<Text*, 4> ScoreBoardScript::rows() const {
    return {playerName.Get(), AI_1_Name.Get(), AI_2_Name.Get(), AI_3_Name.Get()};
}

std::array<Text*, 3> ScoreBoardScript::headings() const {
    return {turnText_0.Get(), turnText_1.Get(), turnText_2.Get()};
}

void ScoreBoardScript::ShowScoreBoard() {
    GameObject* board = gameObject();
    if (!board || board->IsDestroyed() || !content) return;

    // The table's computer-player labels follow the stored names.
    engine::KeyValueStore& store = engine::Storage();
    for (int i = 0; i < 3; ++i) {
        const std::string key = botNameKey(i + 1);
        if (Text* label = tableBotNames[i].Get(); label && store.HasKey(key))
            label->text = store.GetString(key);
    }
    setText(coinGainedText.Get(), "");

    // Labels follow the language chosen since the board was built.
    setText(titleText.Get(), LocalizationManager::Localize("textList_16"));
    setText(totalHeading_.Get(), LocalizationManager::Localize("PUAN"));
    setText(resumeLabel_.Get(), LocalizationManager::Localize("textList_6"));

    updatePoints();
    UpdateTotalScores();

    // Open: the panel's slider fades the backdrop in and slides the board up when it
    // sees the board shown; one caught closing is turned round at once.
    PanelAnimator* slider = board->GetComponent<PanelAnimator>();
    if (board->activeSelf() && slider && slider->closing()) slider->OnEnable();
    board->SetActive(true);
    board->SetAsLastSibling();
    if (closeOptionsPanel) {
        closeOptionsPanel();
    } else if (GameObject* options = popUpOptionPanel.Get()) {
        if (auto* optionsSlider = options->GetComponent<PanelAnimator>())
            optionsSlider->SendItDown();
        else
            options->SetActive(false);
    }
}

void ScoreBoardScript::updatePoints() {
    const auto rowLabels = rows();
    const auto heads = headings();

    // Row names: the human's from the table's name label, the computer players' from
    // the name picker's labels (or the stored names when there is no picker).
    if (GameManager* gm = GameManager::instance) {
        if (Text* n = gm->playerNameText.Get()) setText(rowLabels[0], n->text);
    }
    engine::KeyValueStore& store = engine::Storage();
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

    if (GameManager::liveTable().finishNum == 1) {
        for (Text* h : heads) setText(h, "");
        DisableRoundImages(false);
        for (Text* row : rowLabels) {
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
    const int n = std::clamp(GameManager::liveTable().numOfPlayedGame, 0, lumora::kMaxHandNumber);
    const int firstHand = n <= kColumns ? 1 : n - kColumns + 1;
    const int current = n <= kColumns ? n - 1 : kColumns - 1;
    for (int c = 0; c < kColumns; ++c) setText(heads[c], std::to_string(firstHand + c));
    if (current >= 0) {
        if (heads[current]) heads[current]->color = kHighlightColor;
        ChangeColorOfCurrentTurn(current, kHighlightColor);
    }
    for (int p = 0; p < 4; ++p) {
        Text* row = rowLabels[p];
        if (!row) continue;
        GameObject* o = row->gameObject();
        for (int c = 0; c < kColumns && c < o->childCount() - 1; ++c) {
            const int hand = firstHand + c;
            const int value = GameManager::liveTable().playerPointDatas_negative[hand][p] +
                              GameManager::liveTable().playerPointDatas_positive[hand][p];
            if (auto* cell = o->GetChild(c)->GetComponent<Text>())
                cell->text = std::to_string(value);
        }
    }
}

void ScoreBoardScript::UpdateTotalScores() {
    totalScoreOfPlayer = GameManager::liveTable().playersTotalPoints[0];
    totalScoreOfAI_1 = GameManager::liveTable().playersTotalPoints[1];
    totalScoreOfAI_2 = GameManager::liveTable().playersTotalPoints[2];
    totalScoreOfAI_3 = GameManager::liveTable().playersTotalPoints[3];
    WriteTheTotalScores();
}

void ScoreBoardScript::WriteTheTotalScores() {
    setText(totalScoreOfPlayerText.Get(), std::to_string(totalScoreOfPlayer));
    setText(totalScoreAI_1.Get(), std::to_string(totalScoreOfAI_1));
    setText(totalScoreAI_2.Get(), std::to_string(totalScoreOfAI_2));
    setText(totalScoreAI_3.Get(), std::to_string(totalScoreOfAI_3));
}

void ScoreBoardScript::DisableRoundImages(bool show) {
    for (const auto* r : {&round_0, &round_1, &round_2})
        if (GameObject* o = r->Get()) o->SetActive(show);
}

void ScoreBoardScript::ChangeColorOfCurrentTurn(int indexOfChild, Color color) {
    for (Text* row : rows()) {
        if (!row) continue;
        GameObject* o = row->gameObject();
        if (indexOfChild < 0 || indexOfChild >= o->childCount() - 1) continue;
        if (auto* cell = o->GetChild(indexOfChild)->GetComponent<Text>()) cell->color = color;
    }
}

void ScoreBoardScript::ResumeGame() {
    GameObject* board = gameObject();
    if (!board || !board->activeSelf()) return;
    if (PanelAnimator* slider = board->GetComponent<PanelAnimator>())
        slider->SendItDown();
    else
        board->SetActive(false);
}
