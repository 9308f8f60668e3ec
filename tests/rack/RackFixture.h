#pragma once
// A table scene with a hand dealt to the rack exactly as a test wants it, driven
// by pointer events at the canvas positions of the scene objects.
//
// Where the shell has not built a part of the table the rack needs (the arc, the
// deck, the pile, the discard area, the table area), the fixture puts a plain
// stand-in there, so the rack is tested on its own terms.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RackStage.h"
#include "SceneFixture.h"
#include "ai/GameAI.h"
#include "core/GameCore.h"
#include "core/GameLogic.h"
#include "core/GamePlayHelper.h"
#include "engine/Components.h"
#include "engine/Input.h"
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
        GameCore::resetForTests();
        GameLogic::resetForTests();
        GamePlayHelper::resetForTests();
        GameAI::resetForTests();
        build();
    }

    void build() {
        lumora::shell::TableSceneOptions options;
        options.startFirstHand = false;
        scene.random.Seed(11);
        scene.gm = lumora::shell::BuildTableScene(options);
        scene.gm->startOnCreate = false;  // the test deals; no match starts by itself
        Step();
        GameManager* g = gm();
        rack_stage::BuildStandIns(*g);
        if (!g->rackRoot) g->BuildRack();
        g->isGameStarted = true;
        g->canTouchable = true;
        GameCore::numOfPlayedGame = 1;
        GameCore::minTotalOpen = 51;
        GameCore::minTotalOpenPair = 5;
        GameCore::droppedCards.clear();
        GameCore::middleCardSetList.clear();
        GameCore::canPullCard = false;
        GameCore::canThrowCard = false;
        GameLogic::in_game_player_turn = 0;
        // A deck that does not run out in a test: draws come from `nextDraw`.
        GameLogic::card_index = 40;
        for (auto& h : GameLogic::playerCards) h.fill(kEmpty);
    }

    // Deals `rows` to the rack (upper, middle, lower), one slot per card in order.
    void Deal(const std::vector<CardList>& rows) {
        rack_stage::Deal(*gm(), rows);
        Run(0.5);
    }

    // The human's turn, before the draw or after it.
    void MyTurnToDraw() {
        GameLogic::in_game_player_turn = 0;
        GameCore::canPullCard = true;
        GameCore::canThrowCard = false;
        gm()->SetDiscardPileReceivesHits(true);
    }
    void MyTurnDrawn() {
        GameLogic::in_game_player_turn = 0;
        GameCore::canPullCard = false;
        GameCore::canThrowCard = true;
        gm()->SetDiscardPileReceivesHits(false);
    }
    void NextDraw(int code) { GameLogic::CardsInMainDeck[static_cast<size_t>(GameLogic::card_index + 1)] = code; }

    // Melds on the table, with table cards for the drop hit test.
    void Table(const std::vector<std::pair<CardList, int>>& melds) {
        GameCore::middleCardSetList.clear();
        for (const auto& [codes, type] : melds) {
            GameCore::middleCardSetList.emplace_back(codes, type, true);
            const int m = static_cast<int>(GameCore::middleCardSetList.size()) - 1;
            gm()->CardSetsToMiddle(m, 1, -1.0f);
        }
        rack_stage::EnsureTableCards(*gm());
        gm()->UpdateMiddleCardPosition();
        Run(1.0);
    }

    GO* Card(int slot) const { return gm_()->RackCardOfSlot(slot); }
    std::vector<int> RowCodes(int r) { return gm()->ConvertPlayerListToInt(*gm()->RowList(r)); }
    V At(const GO* o) const { return o->position(); }
    V DeckAt() const { return gm_()->pullCardDFromDeckScript->gameObject()->position(); }
    V PileAt() const { return gm_()->pullCardFromThrownCards->gameObject()->position(); }
    // In the discard area, below the pile's own touch image.
    V DiscardAt() const { return gm_()->throwCardPanel->position() + V{0.0f, -110.0f}; }
    // Where the pointer goes so that the lifted card stands on meld m's first card.
    V PointerOverMeld(int m) const {
        GO* first = gm_()->middleSmallCardObjects[static_cast<size_t>(m)][0].Get();
        engine::Vec2 c[4];
        first->WorldCorners(c);
        const float lift = 0.7f * gm_()->rackCardSize.y * gm_()->scaleY;
        return {c[3].x + (c[1].x - c[0].x) * 0.5f, c[3].y - (c[3].y - c[0].y) * 0.5f - lift};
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
    void Press(engine::Button* b) {
        Down(b->gameObject()->position());
        Up(b->gameObject()->position());
        Run(0.1);
    }

    int Messages(const std::string& key) const {
        auto it = gm_()->rackMessages.find(key);
        return it == gm_()->rackMessages.end() ? 0 : it->second;
    }
    void ExpectRecordsAgree() const { EXPECT_EQ(gm_()->CheckRackRecords(), ""); }
    // Every card of row r stands at its place on the arc.
    void ExpectRowLaidOut(int r) const {
        const GameManager* g = gm_();
        const auto& row = *g->RowList(r);
        const int n = static_cast<int>(row.size());
        const int d = n > g->cardSize - 2 ? 9 : 10;
        for (int k = 0; k < n; ++k) {
            const auto p = g->GetCardPosition(k * d + g->curve_size / 2 - (d * (n - 1)) / 2);
            EXPECT_NEAR(row[static_cast<size_t>(k)]->position().x, p[0], 0.5f) << "row " << r << " card " << k;
            EXPECT_NEAR(row[static_cast<size_t>(k)]->position().y, p[1] - r * g->heightVariable, 0.5f)
                << "row " << r << " card " << k;
        }
    }

private:
    GameManager* gm_() const { return const_cast<RackFixture*>(this)->gm(); }

};

}  // namespace lumora::testing
