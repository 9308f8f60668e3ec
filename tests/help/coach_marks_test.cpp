// The first match's coach marks on the whole scene: each note shows when its move is
// due and goes once the move is made; "hide tips" and the stored choice keep them
// away, the options bring them back, and the match after the first shows none.
#include <gtest/gtest.h>

#include "LearningFixture.h"
#include "app/modes/WatchPlayer.h"
#include "engine/Input.h"
#include "rules/Table.h"
#include "settings/Options.h"
#include "settings/StoredKeys.h"
#include "shell/ShellScene.h"

using engine::GameObject;
using lumora::help::Learning;
using Mark = lumora::help::Learning::Mark;
namespace keys = lumora::settings::keys;

namespace {

class CoachMarks : public lumora::testing::LearningFixture {
protected:
    // Plays on until seat 0 is to draw (the computer players move by themselves).
    bool UntilHumanDraws() {
        return RunUntil(
            [&] {
                return gm()->tableArea.shownTurn == 0 && gm()->rack.canPullCard &&
                       gm()->table.phase == lumora::Phase::MayDraw;
            },
            120);
    }
    int AnySlot() const {
        for (int s = 0; s < lumora::kHandSlots; ++s)
            if (gm_()->table.playerCards[0][static_cast<size_t>(s)] != lumora::kEmpty) return s;
        return -1;
    }
    const GameManager* gm_() const { return scene.gm; }
    int ShownCount() const {
        int n = 0;
        for (int m = 0; m < Learning::kMarkCount; ++m) n += learning->shown(static_cast<Mark>(m));
        return n;
    }
};

TEST_F(CoachMarks, EachNoteShowsWhenItsMoveIsDueAndGoesWhenItIsMade) {
    BuildWithLearning(21);
    ASSERT_TRUE(learning->coachMarksOn()) << "a new player's first match";
    ASSERT_TRUE(UntilHumanDraws());
    Step();
    EXPECT_TRUE(learning->shown(Mark::Deck));
    EXPECT_FALSE(learning->shown(Mark::Discard)) << "nothing to discard before the draw";
    // The note is beside the deck, not over it: the deck still takes the press.
    GameObject* deckNote = learning->notes[0].Get();
    EXPECT_FALSE(engine::Input::Raycast(gm()->tableArea.deck->position())->IsChildOf(deckNote));

    ASSERT_TRUE(gm()->match.PlayerDrawFromDeck());
    Step();
    EXPECT_FALSE(learning->shown(Mark::Deck));
    EXPECT_TRUE(learning->done(Mark::Deck));
    EXPECT_TRUE(learning->shown(Mark::Discard));
    const bool canOpen = gm()->rack.rackReading.seriCount >= gm()->table.minTotalOpen;
    EXPECT_EQ(learning->shown(Mark::Points), !canOpen);
    EXPECT_EQ(learning->shown(Mark::Open), canOpen);

    ASSERT_TRUE(gm()->match.PlayerDiscard(AnySlot()));
    Step();
    EXPECT_TRUE(learning->done(Mark::Discard));
    EXPECT_EQ(ShownCount(), 0) << "the computer players' turns show no notes";
    // The next turn's draw needs no note any more.
    ASSERT_TRUE(UntilHumanDraws());
    Step();
    EXPECT_FALSE(learning->shown(Mark::Deck));
}

TEST_F(CoachMarks, HideTipsKeepsThemAwayAndTheOptionsBringThemBack) {
    BuildWithLearning(21);
    ASSERT_TRUE(UntilHumanDraws());
    Step();
    ASSERT_TRUE(learning->shown(Mark::Deck));
    Press(learning->notes[0]->FindDeep("TipsOff"));
    EXPECT_EQ(ShownCount(), 0);
    EXPECT_EQ(store().GetInt(keys::CoachMarks, -1), 0);
    ASSERT_TRUE(gm()->match.PlayerDrawFromDeck());
    Run(0.5);
    EXPECT_EQ(ShownCount(), 0) << "hidden for good";

    // The options' control asks for them again: stored, and shown from the first one.
    lumora::shell::OpenOptionsPanel(*gm());
    Run(0.6);
    Press(gm()->frame.popUpPanel->FindDeep("ShowTipsOption"));
    EXPECT_EQ(store().GetInt(keys::CoachMarks, -1), 1);
    EXPECT_EQ(ShownCount(), 0) << "not over the options";
    gm()->frame.popUpPanel->SetActive(false);
    Step();
    EXPECT_TRUE(learning->shown(Mark::Discard));
}

TEST_F(CoachMarks, NoneWhenStoredOffForAPlayerFromBeforeOrWhereTheComputerPlays) {
    enum Case { StoredOff, EarlierPlayer, Watched };
    for (const Case c : {StoredOff, EarlierPlayer, Watched}) {
        SCOPED_TRACE(c);
        backend().engine().Reset();
        store().DeleteAll();
        if (c == StoredOff) store().SetInt(keys::CoachMarks, 0);
        // Cumulative points from matches played before the notes existed.
        if (c == EarlierPlayer) store().SetString(keys::TotalScore, Options::Encrypt("250"));
        BuildWithLearning(21, /*coachMarks=*/c != Watched);
        EXPECT_FALSE(learning->coachMarksOn());
        ASSERT_TRUE(UntilHumanDraws());
        Run(0.2);
        EXPECT_EQ(ShownCount(), 0);
        EXPECT_FALSE(GameObject::FindGlobal("CoachDeck"));
    }
}

TEST_F(CoachMarks, TheFirstMatchOverTheyAreStoredOff) {
    // A one-hand match played to its end, seat 0 by the computer (its notes would
    // show as for a person: the watch player only makes the moves).
    store().SetInt(keys::GameLenght, 1);
    BuildWithLearning(21);
    gm()->gameObject()->AddComponent<WatchPlayer>(*gm());
    ASSERT_TRUE(RunUntil([&] { return gm()->table.phase == lumora::Phase::HandOver; }, 900));
    Step();
    EXPECT_FALSE(learning->coachMarksOn());
    EXPECT_EQ(store().GetInt(keys::CoachMarks, -1), 0);
    EXPECT_EQ(ShownCount(), 0);
    // The next launch shows none.
    backend().engine().Reset();
    BuildWithLearning(22);
    EXPECT_FALSE(learning->coachMarksOn());
}

TEST_F(CoachMarks, AHandThatIsNotTheMatchsLastKeepsThem) {
    store().SetInt(keys::GameLenght, 3);
    BuildWithLearning(21);
    gm()->gameObject()->AddComponent<WatchPlayer>(*gm());
    ASSERT_TRUE(RunUntil([&] { return gm()->table.phase == lumora::Phase::HandOver; }, 900));
    Step();
    EXPECT_TRUE(learning->coachMarksOn());
    EXPECT_NE(store().GetInt(keys::CoachMarks, -1), 0);
}

}  // namespace
