#pragma once
// The whole game scene with its learning part, as the program builds it.
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "help/Learning.h"
#include "shell/GameManager.h"

namespace lumora::testing {

class LearningFixture : public SceneFixture {
protected:
    help::Learning* BuildWithLearning(uint64_t seed, bool coachMarks = true) {
        BuildGame(seed, {.dealAnimation = false});
        learning = help::BuildLearning(*gm(), {.coachMarks = coachMarks});
        // The tests discard whatever card comes first: a 51-point discard must not
        // wait for the hints' question here.
        gm()->hints.warnBeforeDiscard = false;
        Step();
        return learning;
    }
    void Press(const engine::GameObject* o) {
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->activeInHierarchy()) << o->name();
        backend().Click(o->position());
        Step();
    }
    help::Learning* learning = nullptr;
};

}  // namespace lumora::testing
