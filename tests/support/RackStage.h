/*
 * Completes a GameManager so that the rack can work without the full shell, then puts melds and a
 * hand on it. Missing parts are created under the scene's root or canvas and stored in the
 * manager's own fields, where later code finds them like built ones. BuildStandIns comes first,
 * because EnsureTableCards takes its parent and card size from the table area set there. Deal
 * reaches the hand through LiveTable, so the manager passed in must be the one in the current
 * scene.
 */
#pragma once
// A table for the rack to be tested and measured on: where the shell has not
// built a part the rack needs (the arc, the deck, the pile, the discard area, the
// table area), a plain stand-in goes there; and a hand dealt to the rack exactly
// as the caller wants it. No test framework here: benchmarks use it too.
#include <cmath>
#include <vector>

#include "LiveTable.h"
#include "engine/Components.h"
#include "engine/Engine.h"
#include "rules/Card.h"
#include "shell/GameManager.h"

namespace lumora::rack_stage {

using GO = engine::GameObject;
using V = engine::Vec2;

inline void BuildStandIns(GameManager& g) {
        GO* root = engine::Engine::Current().Root();
        if (!g.frame.canvas) {
            GO* c = GO::Create("Canvas", root);
            c->SetSize({engine::kCanvasWidth, engine::kCanvasHeight});
            c->SetAnchor({0, 0});
            c->SetPivot({0, 0});
            g.frame.canvas = c;
        }
        GO* canvas = g.frame.canvas.Get();
        const float h = g.rack.rackCardSize.y;
        // Samples the upper half of an ellipse, 960 wide to each side and rB high, from left to
        // right. With stepSize 90 the step is 21, which gives 92 points; y is 330 - rB at the left
        // end and 330 in the middle. The capacity check keeps the writes inside the arrays.
        if (g.rack.curve_size == 0) {
            const int a = 1920 / 2;
            const float rB = h * 0.55f;
            const int step = 1920 / g.rack.stepSize;
            g.frame.show_startY = 330.0f;
            for (int b = -a; b < a && g.rack.curve_size < Rack::kCurveCapacity; b += step) {
                const float fb = static_cast<float>(b);
                g.rack.curve_points_x[static_cast<size_t>(g.rack.curve_size)] = static_cast<float>(a) + fb;
                g.rack.curve_points_y[static_cast<size_t>(g.rack.curve_size)] =
                    std::sqrt(1.0f - fb * fb / static_cast<float>(a * a)) * rB +
                    (g.frame.show_startY - rB);
                ++g.rack.curve_size;
            }
            // Rows lie 0.65 of a card height apart, so they overlap: for h = 100 the lines are at
            // 380, 315 and 250.
            g.rack.heightVariable = 0.65f * h;
            g.rack.upperLineY = g.frame.show_startY + 0.5f * h;
            g.rack.middleLineY = g.rack.upperLineY - g.rack.heightVariable;
            g.rack.lowerLineY = g.rack.upperLineY - 2 * g.rack.heightVariable;
        }
        // An area that exists but has no card width yet gets a fourteenth of its width, rounded
        // down: 1300 would give 92.
        if (g.tableArea.openedCards && g.tableArea.smallCardWidth <= 0.0f)
            g.tableArea.smallCardWidth = std::floor(g.tableArea.openedCards->size().x / 14.0f);
        if (!g.tableArea.openedCards) {
            GO* t = GO::Create("OpenedCards", canvas);
            t->SetSize({1300.0f, 420.0f});
            t->SetPivot({0.0f, 1.0f});
            t->SetPosition({260.0f, 900.0f});
            g.tableArea.openedCards = t;
            g.tableArea.smallCardWidth = 1300.0f / 14.0f;
            g.tableArea.smallCardHeight = g.tableArea.smallCardWidth * 1.4f;
        }
        if (!g.tableArea.deck) {
            GO* d = GO::Create("Deck", canvas);
            d->SetSize(g.rack.rackCardSize);
            d->SetPosition({1640.0f, 820.0f});
            d->AddComponent<engine::Image>()->raycastTarget = false;
            g.tableArea.deck = d;
        }
        if (!g.tableArea.throwCardPanel) {
            GO* p = GO::Create("ThrowCardPanel", canvas);
            p->SetSize({300.0f, 300.0f});
            p->SetPosition({1720.0f, 560.0f});
            g.tableArea.throwCardPanel = p;
        }
        if (!g.tableArea.thrownCardImgParent) {
            GO* p = GO::Create("ThrownCards", canvas);
            p->SetSize(g.rack.rackCardSize * 0.6f);
            p->SetPosition({1720.0f, 560.0f});
            g.tableArea.thrownCardImgParent = p;
        }
    }

// Only adds: a meld of four codes with two objects gets the third and fourth, and surplus objects
// stay. The new cards get a size but no picture or place here.
inline void EnsureTableCards(GameManager& gm) {
        GameManager* g = &gm;
        GO* table = g->tableArea.openedCards.Get();
        auto& objs = g->tableArea.middleSmallCardObjects;
        for (size_t m = 0; m < g->table.middleCardSetList.size(); ++m) {
            // One new list is enough, since m rises by one each time.
            if (objs.size() <= m) objs.emplace_back();
            const auto& codes = g->table.middleCardSetList[m].cardNumbers;
            while (objs[m].size() < codes.size()) {
                const size_t p = objs[m].size();
                GO* o = GO::Create("Element_" + std::to_string(m) + "_" + std::to_string(p), table);
                o->SetSize({g->tableArea.smallCardWidth, g->tableArea.smallCardHeight});
                o->SetAnchor({0.0f, 1.0f});
                o->SetPivot({0.0f, 1.0f});
                auto* img = o->AddComponent<engine::Image>();
                img->raycastTarget = false;
                objs[m].emplace_back(o);
            }
        }
    }


// Deals `rows` to the rack (upper, middle, lower), one slot per card in order.
inline void Deal(GameManager& g, const std::vector<CardList>& rows) {
    // The rows are joined into one hand, which must have room for them all; slots past the last
    // card stay kEmpty.
    CardList codes;
    for (const CardList& r : rows) codes.insert(codes.end(), r.begin(), r.end());
    auto& hand = lumora::testing::LiveTable().playerCards[kHumanPlayer];
    hand.fill(kEmpty);
    for (size_t i = 0; i < codes.size(); ++i) hand[i] = codes[i];
    g.match.cardCount = static_cast<int>(codes.size());
    // Cards are created by hand index, so the hand and cardCount are filled before this.
    for (size_t i = 0; i < codes.size(); ++i) g.rack.CreateRackCardObject(static_cast<int>(i));
    g.rack.SortCards();
    // Comes after SortCards so that the caller's rows are the final arrangement. Missing rows
    // count as empty, and a fourth row would be in the hand but not passed on here.
    g.rack.RebuildRows(rows.size() > 0 ? rows[0] : CardList{}, rows.size() > 1 ? rows[1] : CardList{},
                  rows.size() > 2 ? rows[2] : CardList{});
}

}  // namespace lumora::rack_stage
