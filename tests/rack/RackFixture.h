#pragma once
// A table scene with a hand dealt to the rack exactly as a test wants it, driven
// by pointer events aimed as a person aims: at what is drawn (rack::aim), never at
// the scene's own bookkeeping.
//
// Where the shell has not built a part of the table the rack needs (the arc, the
// deck, the pile, the discard area, the table area), the fixture puts a plain
// stand-in there, so the rack is tested on its own terms.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "LiveTable.h"
#include "RackStage.h"
#include "SceneFixture.h"
#include "app/modes/Aim.h"
#include "engine/Components.h"
#include "engine/Input.h"
#include "engine/Sight.h"
#include "rack/DraggableItem.h"
#include "shell/GameManager.h"

namespace lumora::testing {

class RackFixture : public SceneFixture {
protected:
    using GO = engine::GameObject;
    using V = engine::Vec2;

    void SetUp() override { build(); }

    // A fresh scene and rule state, for a table of cases in one test.
    void Rebuild() {
        backend().engine().Reset();
        build();
    }

    void build() {
        lumora::shell::TableSceneOptions options;
        options.startFirstHand = false;
        scene.random.Seed(11);
        scene.gm = lumora::shell::BuildTableScene(options);
        scene.gm->startup.startOnCreate = false;  // the test deals; no match starts by itself
        Step();
        GameManager* g = gm();
        rack_stage::BuildStandIns(*g);
        if (!g->rack.rackRoot) g->rack.BuildRack();
        g->tableArea.InitDeck();  // the deck is seen, as once a hand has started
        g->tableArea.isGameStarted = true;
        g->tableArea.canTouchable = true;
        lumora::testing::LiveTable().numOfPlayedGame = 1;
        lumora::testing::LiveTable().minTotalOpen = 51;
        lumora::testing::LiveTable().minTotalOpenPair = 5;
        lumora::testing::LivePile().clear();
        g->table.middleCardSetList.clear();
        g->rack.canPullCard = false;
        g->rack.canThrowCard = false;
        g->tableArea.shownTurn = 0;
        g->table.in_game_player_turn = 0;
        g->table.phase = lumora::Phase::MayDraw;  // a hand in play
        // A deck that does not run out in a test: draws come from `nextDraw`.
        g->table.card_index = 40;
        for (auto& h : lumora::testing::LiveTable().playerCards) h.fill(kEmpty);
    }

    // Deals `rows` to the rack (upper, middle, lower), one slot per card in order.
    void Deal(const std::vector<CardList>& rows) {
        rack_stage::Deal(*gm(), rows);
        Run(0.5);
    }

    // The human's turn, before the draw or after it.
    void MyTurnToDraw() {
        SetTurn(0, true, false);
        gm()->tableArea.SetDiscardPileReceivesHits(true);
    }
    void MyTurnDrawn() {
        SetTurn(0, false, true);
        gm()->tableArea.SetDiscardPileReceivesHits(false);
    }
    // The table's turn and phase (drawn: may lay down and discard), and the scene's
    // gestures that follow them.
    void SetTurn(int seat, bool mayDraw, bool drawn) {
        GameManager* g = gm();
        g->table.in_game_player_turn = seat;
        g->table.phase = drawn ? lumora::Phase::MayDiscard : lumora::Phase::MayDraw;
        g->tableArea.shownTurn = seat;
        g->rack.canPullCard = mayDraw;
        g->rack.canThrowCard = drawn;
    }
    void NextDraw(int code) {
        auto& t = gm()->table;
        t.CardsInMainDeck[static_cast<size_t>(t.card_index + 1)] = static_cast<std::int8_t>(code);
    }

    // Melds on the table, with table cards for the drop hit test.
    void Table(const std::vector<std::pair<CardList, int>>& melds) {
        auto& laid = gm()->table.middleCardSetList;
        laid.clear();
        for (const auto& [codes, type] : melds) {
            laid.push_back(MeldOf(codes, type, 1));
            const int m = static_cast<int>(laid.size()) - 1;
            gm()->tableArea.CardSetsToMiddle(m, 1, -1.0f);
        }
        rack_stage::EnsureTableCards(*gm());
        // Shown, as the opening that lays them shows them.
        for (auto& meld : gm()->tableArea.middleSmallCardObjects)
            for (auto& h : meld)
                if (auto* img = h ? h->GetComponent<engine::Image>() : nullptr) img->color.a = 1.0f;
        gm()->rack.UpdateMiddleCardPosition();
        Run(1.0);
    }

    GO* Card(int slot) const { return gm_()->rack.RackCardOfSlot(slot); }
    std::vector<int> RowCodes(int r) { return gm()->rack.ConvertPlayerListToInt(*gm()->rack.RowList(r)); }
    V At(const GO* o) const { return o->position(); }  // where it stands (not where to aim)

    // Aims, from what is drawn now.
    V Aim(const GO* card) const {
        const auto p = rack::aim::Card(engine::Sight(), card);
        EXPECT_TRUE(p.has_value()) << (card ? card->name() : "no card") << " is not seen";
        return p.value_or(V{-1.0f, -1.0f});
    }
    // A point in row r's band at x (the middle of its height there).
    V InRow(int r, float x, const GO* except = nullptr) const {
        const auto p = rack::aim::InRow(engine::Sight(), *gm_(), r, x, except);
        EXPECT_TRUE(p.has_value()) << "row " << r << " is not seen at x " << x;
        return p.value_or(V{x, -1.0f});
    }
    std::optional<rack::aim::Band> BandOf(int r, float x, const GO* except = nullptr) const {
        return rack::aim::RowBand(engine::Sight(), *gm_(), r, x, except);
    }
    V Seen(const GO* o) const {
        const auto p = rack::aim::Object(engine::Sight(), o);
        EXPECT_TRUE(p.has_value()) << (o ? o->name() : "nothing") << " is not seen";
        return p.value_or(V{-1.0f, -1.0f});
    }
    V DeckAt() const { return Seen(gm_()->tableArea.deck.Get()); }
    // The top of the discard pile (the area's outline while the pile is empty).
    V PileAt() const {
        const auto p = rack::aim::Pile(engine::Sight(), *gm_());
        EXPECT_TRUE(p.has_value()) << "the pile is not seen";
        return p.value_or(V{-1.0f, -1.0f});
    }
    V DiscardAt() const { return PileAt(); }
    // The middle of meld m as drawn.
    V PointerOverMeld(int m) const {
        const auto p = rack::aim::Meld(engine::Sight(), *gm_(), m);
        EXPECT_TRUE(p.has_value()) << "meld " << m << " is not seen";
        return p.value_or(V{-1.0f, -1.0f});
    }

    void Down(V p) { backend().PointerDown(p), Step(); }
    void Move(V p) { backend().PointerMove(p), Step(); }
    void Up(V p) { backend().PointerUp(p), Step(); }
    // Down at `from`, moves in `steps` to `to`, up there; then the animations settle.
    void DragTo(V from, V to, int steps = 12, bool release = true) {
        Down(from);
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            Move({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        }
        if (release) {
            Up(to);
            Run(0.6);
        }
    }
    // Down at the first point, through the others, up at the last.
    void DragPath(const std::vector<V>& points, int stepsPerLeg = 8) {
        Down(points.front());
        for (size_t i = 1; i < points.size(); ++i)
            for (int k = 1; k <= stepsPerLeg; ++k) {
                const float t = static_cast<float>(k) / static_cast<float>(stepsPerLeg);
                Move({points[i - 1].x + (points[i].x - points[i - 1].x) * t,
                      points[i - 1].y + (points[i].y - points[i - 1].y) * t});
            }
        Up(points.back());
        Run(0.6);
    }
    // As a hand moves: `steps` moves spread over `seconds` (a flick is 8 in 0.5 s).
    void Gesture(V from, V to, int steps, double seconds, bool release = true) {
        Down(from);
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            backend().PointerMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            Run(seconds / steps);
        }
        if (release) {
            Up(to);
            Run(0.6);
        }
    }
    void Flick(V from, V to, bool release = true) { Gesture(from, to, 8, 0.5, release); }
    void Slide(V from, V to, bool release = true) { Gesture(from, to, 40, 2.0, release); }
    void Press(engine::Button* b) {
        const V at = Seen(b->gameObject());
        Down(at);
        Up(at);
        Run(0.1);
    }

    int Messages(const std::string& key) const {
        auto it = gm_()->rack.rackMessages.find(key);
        return it == gm_()->rack.rackMessages.end() ? 0 : it->second;
    }
    void ExpectRecordsAgree() const { EXPECT_EQ(gm_()->rack.CheckRackRecords(), ""); }
    // Every card of row r stands at its place on the arc.
    void ExpectRowLaidOut(int r) const {
        const GameManager* g = gm_();
        const auto& row = *g->rack.RowList(r);
        const int n = static_cast<int>(row.size());
        const int d = n > g->rack.cardSize - 2 ? 9 : 10;
        for (int k = 0; k < n; ++k) {
            const auto p = g->rack.GetCardPosition(k * d + g->rack.curve_size / 2 - (d * (n - 1)) / 2);
            EXPECT_NEAR(row[static_cast<size_t>(k)]->position().x, p[0], 0.5f) << "row " << r << " card " << k;
            EXPECT_NEAR(row[static_cast<size_t>(k)]->position().y, p[1] - r * g->rack.heightVariable, 0.5f)
                << "row " << r << " card " << k;
        }
    }

private:
    GameManager* gm_() const { return const_cast<RackFixture*>(this)->gm(); }

};

}  // namespace lumora::testing
