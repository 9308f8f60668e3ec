// Where the match-end board stands on the real table: its result line and cup stay
// clear of the seats' labels and cards around it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "SceneFixture.h"
#include "engine/Components.h"
#include "match/ScoreBoard.h"
#include "shell/GameManager.h"

namespace {

// Edges in world coordinates with y growing upwards, so bottom is the smaller y and top the
// larger.
struct Box {
    float left, bottom, right, top;
};

// Starts from the first corner and widens over all four, so the order of the corners does not
// matter. A rotated object gets the upright box that encloses it, which is larger than the object
// itself. The pointer is dereferenced unchecked and must not be null.
Box boxOf(const engine::GameObject* o) {
    engine::Vec2 c[4];
    o->WorldCorners(c);
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const auto& p : c) {
        b.left = std::min(b.left, p.x), b.right = std::max(b.right, p.x);
        b.bottom = std::min(b.bottom, p.y), b.top = std::max(b.top, p.y);
    }
    return b;
}

// The comparisons are strict, so boxes that only share an edge do not overlap: a top of 100
// against a bottom of 100 gives false.
bool overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

using BoardLayout = lumora::testing::SceneFixture;

TEST_F(BoardLayout, TheResultLineAndCupCoverNoSeat) {
    GameManager* gm = BuildGame(7, {.dealAnimation = false});
    ScoreBoardScript* board = ScoreBoardScript::instance;
    ASSERT_NE(board, nullptr);
    board->ShowScoreBoard();
    // No match is played to its end here; the cup and the result line are put up by hand so that
    // both can be measured.
    gm->match.cupImg->gameObject()->SetActive(true);
    gm->match.gameResultText->text = "YOU WIN!";
    // The boxes below are read once, so the slide must be over first, or they would hold positions
    // from the middle of it.
    Run(2.0);  // the board has slid in

    const std::vector<std::pair<std::string, const engine::GameObject*>> seats = {
        {"seat 1 name", gm->tableArea.seats[1].name->gameObject()},
        {"seat 2 name", gm->tableArea.seats[2].name->gameObject()},
        {"seat 3 name", gm->tableArea.seats[3].name->gameObject()},
        {"seat 1 cards", gm->tableArea.seats[1].cardImage->gameObject()},
        {"seat 2 cards", gm->tableArea.seats[2].cardImage->gameObject()},
        {"seat 3 cards", gm->tableArea.seats[3].cardImage->gameObject()},
        {"banner", gm->frame.adImageTransform.Get()},
    };
    // Looked up by name under the result line's parent, so renaming the plate or moving it
    // elsewhere stops the test at the assertion below.
    engine::GameObject* plate =
        gm->match.gameResultText->gameObject()->parent()->Find("GameResultPlate");
    ASSERT_NE(plate, nullptr);
    const Box title = boxOf(gm->match.gameResultText->gameObject());
    const Box cup = boxOf(gm->match.cupImg->gameObject());
    EXPECT_FALSE(overlap(title, cup)) << "the cup stands beside the line";
    for (const auto& [what, o] : seats) {
        SCOPED_TRACE(what);
        const Box b = boxOf(o);
        EXPECT_FALSE(overlap(title, b)) << "result line " << title.bottom << ".." << title.top
                                        << " against " << b.bottom << ".." << b.top;
        EXPECT_FALSE(overlap(cup, b));
        EXPECT_FALSE(overlap(boxOf(plate), b)) << "the plate behind the line";
    }
    EXPECT_FALSE(overlap(boxOf(plate), boxOf(board->content.Get()))) << "the plate stands above the panel";
    // The plate is there for a result only: a board without one shows none.
    EXPECT_GT(plate->GetComponent<engine::Image>()->color.a, 0.0f);
    gm->match.gameResultText->text.clear();
    // The emptied text needs a frame to take effect before the plate's alpha is read again.
    Step();
    EXPECT_EQ(plate->GetComponent<engine::Image>()->color.a, 0.0f);
    // Everything of the board stays on the canvas, its buttons too.
    for (const engine::GameObject* o :
         {gm->match.gameResultText->gameObject(), gm->match.cupImg->gameObject(),
          board->content.Get(), gm->match.newGameButton.Get()}) {
        // Only the vertical limits are compared, and a box exactly on 0 or 1080 still passes.
        const Box b = boxOf(o);
        EXPECT_GE(b.bottom, 0.0f) << o->name();
        EXPECT_LE(b.top, 1080.0f) << o->name();
    }
}

}  // namespace
