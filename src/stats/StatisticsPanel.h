#pragma once
// The player's statistics on screen: the figures the match recorder counts (matches
// won and lost, the win rate, hands, best totals, openings, penalties, jokers taken
// back, streaks), a chart of the last 20 matches' totals drawn from plain rectangles,
// and "reset statistics", which asks before it forgets anything. Opened by a button in
// the options pop-up and drawn over it; it shows the figures as they are whenever they or the language
// change. It reads the recorder below it and writes nothing but through it.
#include <array>
#include <string>
#include <vector>

#include "engine/Components.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "match/MatchRecorder.h"
#include "scene/Layout.h"
#include "scene/TableFrame.h"

class StatisticsPanel {
public:
    // `host` is the coordinator component the panel's controls run on.
    StatisticsPanel(engine::Component& host, TableFrame& frame, MatchRecorder& recorder)
        : host(host), frame(frame), recorder(recorder) {}
    engine::Component& host;
    TableFrame& frame;
    MatchRecorder& recorder;
    StatisticsPanel(const StatisticsPanel&) = delete;
    StatisticsPanel& operator=(const StatisticsPanel&) = delete;

    // The panel in the options pop-up (the pop-up's backdrop, `popUp`), over its
    // content and hidden; it goes with the pop-up, which rises above the table.
    void Build(engine::GameObject* popUp);
    // The button that opens it, in the options pop-up's content (its centre's coordinates).
    void BuildOpenButton(engine::GameObject* optionsContent);

    void Open();
    void Close();
    // The reset button: the first press asks, the second (the confirm) resets.
    void PressReset();
    // The close button: while asking it takes the question back, else it closes.
    void PressClose();
    bool isOpen() const;
    bool asking() const { return asking_; }

    // What the panel shows now, label and value, in the order shown (the tests read it).
    struct Figure {
        std::string label;
        std::string value;
    };
    const std::vector<Figure>& figures() const { return figures_; }
    // The chart's bars: one per kept total, oldest first, with its height in panel units
    // (below the zero line when negative).
    const std::vector<float>& barHeights() const { return barHeights_; }
    // Shows the figures and the texts again (the view calls it on a change).
    void Refresh();

private:
    std::vector<Figure> figures_;
    std::vector<float> barHeights_;
    bool asking_ = false;
    engine::Handle<engine::GameObject> root_;
    engine::Handle<engine::Text> title_, chartCaption_, question_, empty_;
    engine::Handle<engine::Text> resetLabel_, closeLabel_, openLabel_;
    std::array<engine::Handle<engine::Text>, 2 * lumora::layout::stats::kRows> labels_, values_;
    std::vector<engine::Handle<engine::Image>> bars_;
    engine::Handle<engine::Image> axis_;
};
