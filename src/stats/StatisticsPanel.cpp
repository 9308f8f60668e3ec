/*
 * Builds the statistics panel once, hidden, and afterwards rewrites its texts and chart bars in
 * place. Build creates the objects and keeps handles to them; Refresh reads the recorder's
 * statistics and fills whatever those handles still reach. Refresh runs at the end of Build, on
 * Open, after a press that changes the question state, and from a view component on the panel's
 * root that compares the current figures and language with the last ones it saw. The reset
 * question lives in one flag, which both buttons read to decide what a press means.
 */
#include "stats/StatisticsPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Platform.h"
#include "localization/StatsTexts.h"
#include "localization/Varnel.h"
#include "scene/Art.h"
#include "scene/SceneKit.h"

using engine::GameObject;
using engine::Text;
using engine::TextAlign;
namespace S = lumora::layout::stats;
using namespace lumora::shell;

namespace {

// Redraws the panel when the figures or the language change while it is shown.
class StatisticsView : public engine::Component {
public:
    explicit StatisticsView(StatisticsPanel& panel) : panel_(&panel) {}
    void LateUpdate() override {
        const std::string& language = Varnel::Localization::Language;
        const lumora::save::Statistics& now = panel_->recorder.statistics();
        // shown_ is a copy while `now` refers to the recorder's own data, so a change made
        // anywhere is caught here. The question state is not compared, which is why code that
        // flips asking_ on a visible panel has to call Refresh itself.
        if (language == shownLanguage_ && now == shown_) return;
        shownLanguage_ = language;
        shown_ = now;
        panel_->Refresh();
    }

private:
    StatisticsPanel* panel_;  // the panel and this view both go with the coordinator
    std::string shownLanguage_;
    lumora::save::Statistics shown_;
};

// Keeps the options pop-up's button label in the current language.
class OpenButtonLabel : public engine::Component {
public:
    void LateUpdate() override {
        // Starts out empty, so the first pass writes the label; later passes cost one string
        // comparison until the language changes.
        if (shown_ == Varnel::Localization::Language) return;
        shown_ = Varnel::Localization::Language;
        if (auto* t = gameObject()->GetComponent<Text>()) t->text = lumora::StatsText("stats.button");
    }

private:
    std::string shown_;
};

// Only a missing value gives the dash; a real zero is shown as "0".
std::string orDash(const std::optional<int>& v) { return v ? std::to_string(*v) : "-"; }

// Returns the label rather than the button, because Refresh rewrites the text whenever the
// question comes or goes. The label has no text of its own until then.
Text* makeButton(GameObject* parent, const char* name, engine::Vec2 pos, engine::Color color,
                 std::function<void()> onClick) {
    engine::Image* face = MakePicture(
        name, parent, pos, S::kButtonSize,
        art::Button(static_cast<int>(S::kButtonSize.x), static_cast<int>(S::kButtonSize.y)),
        color);
    face->raycastTarget = true;
    AddClick(face->gameObject(), std::move(onClick));
    return MakeLine("Label", face->gameObject(), {0, 2}, S::kButtonSize - engine::Vec2{40, 10}, 34,
                    engine::Color::White(), TextAlign::MiddleCenter, engine::FontStyle::Bold);
}

}  // namespace

// Meant to run once per panel: bars_ is only appended to, so a second run would leave the old bars
// in the list ahead of the new ones.
void StatisticsPanel::Build(GameObject* popUp) {
    GameObject* root = MakeObject("StatisticsPanel", popUp, {0, 0},
                                  {engine::kCanvasWidth, engine::kCanvasHeight});
    // The backdrop keeps presses off the table and the options under it.
    AddImage(root, {0, 0, 0, S::kBackdropAlpha}, true);
    GameObject* panel = MakeObject("Content", root, {0, 0}, S::kPanelSize);
    AddImage(panel, engine::Color::White(), true)->sprite =
        art::Panel(static_cast<int>(S::kPanelSize.x), static_cast<int>(S::kPanelSize.y));

    title_ = MakeLine("Title", panel, {0, S::kTitleY}, {900, 70}, S::kTitleFont,
                      lumora::layout::shell::kTitle, TextAlign::MiddleCenter,
                      engine::FontStyle::Bold);
    // Slots fill downwards, then across: index kRows starts column 1 at the first row again. With
    // 8 rows, index 9 would be column 1, row 1.
    for (int i = 0; i < 2 * S::kRows; ++i) {
        const int column = i / S::kRows;
        const float y = S::kFirstRowY - S::kRowStep * static_cast<float>(i % S::kRows);
        labels_[static_cast<size_t>(i)] =
            MakeLine("Label_" + std::to_string(i), panel, {S::kLabelX[column], y}, S::kLabelSize,
                     S::kFigureFont, S::kLabel, TextAlign::MiddleRight);
        values_[static_cast<size_t>(i)] =
            MakeLine("Value_" + std::to_string(i), panel, {S::kValueX[column], y}, S::kValueSize,
                     S::kFigureFont, S::kValue, TextAlign::MiddleLeft, engine::FontStyle::Bold);
    }

    chartCaption_ = MakeLine("ChartCaption", panel, {S::kChartPos.x, S::kChartCaptionY},
                             {S::kChartSize.x + 40, 50}, 28, S::kLabel);
    GameObject* chart = MakeImage("Chart", panel, S::kChartPos, S::kChartSize, S::kChartBack)
                            ->gameObject();
    // One bar per total that can be kept, made as 1 by 1 placeholders; Refresh gives them their
    // size, place and visibility.
    for (std::size_t i = 0; i < lumora::save::kLastTotalsKept; ++i)
        bars_.push_back(MakeImage("Bar_" + std::to_string(i), chart, {0, 0}, {1, 1}, S::kBar));
    axis_ = MakeImage("ZeroLine", chart, {0, 0}, {S::kChartSize.x, 3}, S::kAxis);
    empty_ = MakeLine("NoMatch", chart, {0, 0}, {S::kChartSize.x - 20, 50}, 26, S::kLabel);

    question_ = MakeLine("Question", panel, {0, S::kQuestionY}, {1100, 56}, 32, S::kQuestion,
                         TextAlign::MiddleCenter, engine::FontStyle::Bold);
    // Both handlers capture this panel, so they are tied to the host through WhileHostAlive
    // instead of being handed over bare.
    resetLabel_ = makeButton(panel, "ResetButton", {S::kResetX, S::kButtonRowY}, S::kReset,
                             WhileHostAlive(host, [this] { PressReset(); }));
    closeLabel_ = makeButton(panel, "CloseButton", {S::kCloseX, S::kButtonRowY}, S::kClose,
                             WhileHostAlive(host, [this] { PressClose(); }));

    root->AddComponent<StatisticsView>(*this);
    root->SetActive(false);
    root_ = root;
    // Comes last because it writes through the handles set above.
    Refresh();
}

void StatisticsPanel::BuildOpenButton(GameObject* content) {
    namespace O = lumora::layout::options;
    GameObject* b = MakeChoiceButton("StatisticsButton", content, O::kStatisticsPos,
                                     O::kLookChoiceSize, WhileHostAlive(host, [this] { Open(); }));
    Text* label = MakeChoiceLabel(b, lumora::StatsText("stats.button"), 30);
    label->gameObject()->AddComponent<OpenButtonLabel>();
    openLabel_ = label;
}

void StatisticsPanel::Open() {
    GameObject* root = root_.Get();
    if (!root) return;
    // A question left unanswered must not survive into a new opening, or the first press on reset
    // would erase the figures at once.
    asking_ = false;
    Refresh();
    root->SetActive(true);
    root->SetAsLastSibling();
}

void StatisticsPanel::Close() {
    // No redraw is needed here, since Open refreshes before the panel is shown again.
    asking_ = false;
    if (GameObject* root = root_.Get()) root->SetActive(false);
}

bool StatisticsPanel::isOpen() const {
    const GameObject* root = root_.Get();
    return root && root->activeSelf();
}

void StatisticsPanel::PressReset() {
    if (asking_) {
        // Cleared before the reset, so the Refresh below shows the emptied figures with the normal
        // button texts.
        asking_ = false;
        recorder.ResetStatistics();
    } else {
        asking_ = true;
    }
    Refresh();
}

void StatisticsPanel::PressClose() {
    // The panel stays open when only the question is taken back; a second press closes it.
    if (asking_) {
        asking_ = false;
        Refresh();
    } else {
        Close();
    }
}

void StatisticsPanel::Refresh() {
    using lumora::StatsText;
    const lumora::save::Statistics& s = recorder.statistics();
    char rate[32];
    // Rounded to a whole percent: a rate of 66.7 reads "67%".
    std::snprintf(rate, sizeof rate, "%.0f%%", s.winRate());
    // The order here is the order of the slots, and of what figures() returns. A new figure needs
    // a free slot, because the loop below draws no more than labels_ holds; slots left over are
    // blanked.
    figures_ = {
        {StatsText("stats.played"), std::to_string(s.matchesPlayed)},
        {StatsText("stats.won"), std::to_string(s.matchesWon)},
        {StatsText("stats.lost"), std::to_string(s.matchesLost)},
        {StatsText("stats.winRate"), rate},
        {StatsText("stats.streak"), std::to_string(s.currentStreak)},
        {StatsText("stats.longest"), std::to_string(s.longestStreak)},
        {StatsText("stats.bestMatch"), orDash(s.bestMatchTotal)},
        {StatsText("stats.bestHand"), orDash(s.bestHand)},
        {StatsText("stats.hands"), std::to_string(s.handsPlayed)},
        {StatsText("stats.finished"), std::to_string(s.handsFinished)},
        {StatsText("stats.series"), std::to_string(s.openingsSeries)},
        {StatsText("stats.pairs"), std::to_string(s.openingsPairs)},
        {StatsText("stats.highest"), std::to_string(s.highestOpening)},
        {StatsText("stats.penalties"), std::to_string(s.penalties51)},
        {StatsText("stats.jokers"), std::to_string(s.jokersTakenBack)},
    };
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        const bool used = i < figures_.size();
        if (Text* t = labels_[i].Get()) t->text = used ? figures_[i].label : "";
        if (Text* t = values_[i].Get()) t->text = used ? figures_[i].value : "";
    }
    if (Text* t = title_.Get()) t->text = StatsText("stats.title");
    if (Text* t = chartCaption_.Get()) t->text = StatsText("stats.chart");
    if (Text* t = question_.Get()) t->text = asking_ ? StatsText("stats.ask") : "";
    if (Text* t = resetLabel_.Get()) t->text = StatsText(asking_ ? "stats.confirm" : "stats.reset");
    if (Text* t = closeLabel_.Get()) t->text = StatsText(asking_ ? "stats.cancel" : "stats.close");
    if (Text* t = empty_.Get()) t->text = s.lastTotals.empty() ? StatsText("stats.none") : "";

    // The chart: the zero line where the totals' range puts it (a total may be below
    // zero), a bar per match from it, the newest in its own colour.
    const std::vector<int>& totals = s.lastTotals;
    // Starting both at zero keeps the zero line inside the chart even when the totals all have the
    // same sign.
    int high = 0, low = 0;
    for (int v : totals) {
        high = std::max(high, v);
        low = std::min(low, v);
    }
    const float usable = S::kChartSize.y - 20.0f;
    // With no totals, or only zeros, the range is empty; a unit of 0 avoids the division and puts
    // the zero line at the bottom margin.
    const float unit = high > low ? usable / static_cast<float>(high - low) : 0.0f;
    // Positions count from the chart's centre, with 10 units of margin at top and bottom. For a
    // height of 220 and totals 30 and -10, unit is 200 / 40 = 5 and zeroY is -110 + 10 + 50 = -50.
    const float zeroY = -S::kChartSize.y / 2 + 10.0f - static_cast<float>(low) * unit;
    const float slot = S::kChartSize.x / static_cast<float>(lumora::save::kLastTotalsKept);
    barHeights_.clear();
    if (engine::Image* axis = axis_.Get()) {
        axis->gameObject()->SetLocalPosition({0, zeroY});
        axis->gameObject()->SetActive(!totals.empty());
    }
    for (std::size_t i = 0; i < bars_.size(); ++i) {
        engine::Image* bar = bars_[i].Get();
        if (!bar) continue;
        GameObject* o = bar->gameObject();
        // Bars without a total are hidden, not removed, so they can return as more matches are
        // played.
        if (i >= totals.size()) {
            o->SetActive(false);
            continue;
        }
        const float h = static_cast<float>(totals[i]) * unit;
        barHeights_.push_back(h);
        o->SetActive(true);
        const float x = -S::kChartSize.x / 2 + slot * (static_cast<float>(i) + 0.5f);
        // The height is at least 2 so that a total of zero still leaves a visible mark;
        // barHeights_ keeps the exact value.
        o->SetSize({slot - S::kBarGap, std::max(2.0f, std::fabs(h))});
        // A bar is placed by its centre, half its signed height from the zero line. In the example
        // above, 30 gives h = 150 and spans -50 to 100, while -10 gives h = -50 and spans -100 to
        // -50.
        o->SetLocalPosition({x, zeroY + h / 2});
        bar->color = i + 1 == totals.size() ? S::kLastBar : S::kBar;
    }
}
