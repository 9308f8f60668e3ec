// Tweens: values at chosen times, sequences, loops, callbacks, complete/kill.
#include "engine/Tween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Components.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessBackend.h"

using namespace engine;

namespace {

class TweenTest : public ::testing::Test {
protected:
    HeadlessBackend backend;
    GameObject* card = nullptr;
    void SetUp() override {
        card = GameObject::Create("Card");
        card->SetPosition({0, 0});
    }
    float x() const { return card->position().x; }
};

TEST(EaseTest, EndpointsAndShapes) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::OutBack,
                   Ease::InCubic, Ease::OutCubic, Ease::InOutSine}) {
        EXPECT_NEAR(EaseValue(e, 0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(EaseValue(e, 1.0f), 1.0f, 1e-5f);
    }
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InOutQuad, 0.25f), 0.125f);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f);  // overshoots
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndEndsExactly) {
    tween::Move(card, {100, 0}, 1.0f);
    backend.Step(0.5);
    EXPECT_NEAR(x(), 75.0f, 1e-3f);
    backend.Step(0.75);  // overshooting the end lands on it
    EXPECT_FLOAT_EQ(x(), 100.0f);
    EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST_F(TweenTest, DelayReadsStartValueWhenItStarts) {
    bool started = false;
    tween::Move(card, {100, 0}, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] {
        started = true;
    });
    backend.Step(0.25);
    EXPECT_FALSE(started);
    card->SetPosition({50, 0});  // moved before the tween starts: it starts from here
    backend.Step(0.5);           // 0.25 s into the move
    EXPECT_TRUE(started);
    EXPECT_NEAR(x(), 62.5f, 1e-3f);
}

TEST_F(TweenTest, SequenceWithJoinInsertIntervalAndCallbacks) {
    std::string log;
    auto s = tween::NewSequence(card);
    s.Append(tween::MoveX(card, 100, 1.0f).SetEase(Ease::Linear).OnComplete([&] { log += "m1 "; }))
        .Join(tween::Scale(card, 2.0f, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { log += "cb "; })
        .AppendInterval(0.5f)
        .Append(tween::MoveX(card, 0, 1.0f).SetEase(Ease::Linear))
        .Insert(0.25f, tween::Rotate(card, 90, 0.5f).SetEase(Ease::Linear));
    s.OnComplete([&] { log += "done"; });
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

    backend.Step(0.5);
    EXPECT_NEAR(x(), 50, 1e-3);
    EXPECT_NEAR(card->localScale().x, 2.0f, 1e-4);  // joined: ran alongside
    EXPECT_NEAR(card->rotation(), 45, 1e-3);        // inserted at 0.25
    backend.Step(0.5);
    EXPECT_NEAR(x(), 100, 1e-3);
    EXPECT_NEAR(card->rotation(), 90, 1e-3);
    EXPECT_EQ(log, "m1 cb ");
    backend.Step(0.75);  // 0.5 s interval, then 0.25 s into the second move
    EXPECT_NEAR(x(), 75, 1e-3);
    backend.Step(1.0);
    EXPECT_NEAR(x(), 0, 1e-3);
    EXPECT_EQ(log, "m1 cb done");
}

TEST_F(TweenTest, SequenceInsideASequencePlaysItsWholeLength) {
    // The inner sequence is added before it has started: its length comes from its steps.
    auto inner = tween::NewSequence(card);
    inner.Append(tween::MoveX(card, 100, 1.0f).SetEase(Ease::Linear)).AppendInterval(0.5f);
    auto outer = tween::NewSequence(card);
    outer.Append(inner).Append(tween::MoveY(card, 100, 1.0f).SetEase(Ease::Linear));
    EXPECT_FLOAT_EQ(inner.Duration(), 1.5f);
    EXPECT_FLOAT_EQ(outer.Duration(), 2.5f);

    backend.Step(0.5);
    EXPECT_NEAR(x(), 50, 1e-3);
    EXPECT_NEAR(card->position().y, 0, 1e-3);  // waits for the whole inner sequence
    backend.Step(1.5);
    EXPECT_NEAR(x(), 100, 1e-3);
    EXPECT_NEAR(card->position().y, 50, 1e-3);
    backend.Step(1.0);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_NEAR(card->position().y, 100, 1e-3);
}

TEST_F(TweenTest, LeftoverTimeCarriesIntoNextStepWithoutDrift) {
    // 100 steps of 0.1 s in one sequence, driven by frames that never line up
    // with the step boundaries.
    auto s = tween::NewSequence(card);
    for (int i = 1; i <= 100; ++i)
        s.Append(tween::MoveX(card, i * 10.0f, 0.1f).SetEase(Ease::Linear));
    bool done = false;
    s.OnComplete([&] { done = true; });
    backend.Run(5.0);
    EXPECT_NEAR(x(), 500.0f, 0.05f);
    backend.Run(5.0);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(x(), 1000.0f);
}

TEST_F(TweenTest, YoyoLoopsGoBackAndForth) {
    int steps = 0;
    bool done = false;
    tween::MoveX(card, 100, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Yoyo)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { done = true; });
    backend.Step(0.5);
    EXPECT_NEAR(x(), 50, 1e-3);
    backend.Step(0.75);  // 0.25 into the way back
    EXPECT_NEAR(x(), 75, 1e-3);
    EXPECT_EQ(steps, 1);
    backend.Step(1.0);  // 0.25 into the third loop (forward again)
    EXPECT_NEAR(x(), 25, 1e-3);
    backend.Step(1.0);
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(x(), 100);
}

TEST_F(TweenTest, EndlessRestartAndYoyoSequence) {
    auto restart = tween::MoveX(card, 100, 1.0f).SetEase(Ease::Linear).SetLoops(-1);
    backend.Run(10.25);
    EXPECT_NEAR(x(), 25, 0.1);
    EXPECT_TRUE(restart.IsActive());
    restart.Kill();

    // A back-and-forth sequence plays its steps backwards on the way back.
    card->SetPosition({0, 0});
    auto s = tween::NewSequence(card);
    s.Append(tween::MoveX(card, 100, 1.0f).SetEase(Ease::Linear))
        .Append(tween::MoveY(card, 100, 1.0f).SetEase(Ease::Linear))
        .SetLoops(-1, LoopType::Yoyo);
    backend.Step(1.5);
    EXPECT_NEAR(x(), 100, 1e-3);
    EXPECT_NEAR(card->position().y, 50, 1e-3);
    backend.Step(1.0);  // 0.5 s into the way back: the y step unwinds first
    EXPECT_NEAR(card->position().y, 50, 1e-3);
    EXPECT_NEAR(x(), 100, 1e-3);
    backend.Step(0.75);  // 1.25 s back: y done, x unwinding
    EXPECT_NEAR(x(), 75, 1e-3);
    EXPECT_NEAR(card->position().y, 0, 1e-3);
}

TEST_F(TweenTest, RestartLoopOfSequenceReplaysStepsFromTheirStartValues) {
    int calls = 0, loops = 0;
    auto s = tween::NewSequence(card);
    s.Append(tween::MoveX(card, 100, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++calls; })
        .Append(tween::MoveX(card, 200, 0.5f).SetEase(Ease::Linear))
        .SetLoops(3)
        .OnStepComplete([&] { ++loops; });
    backend.Step(1.25);  // second loop, 0.25 s in: back near the very start
    EXPECT_NEAR(x(), 50, 1e-3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(loops, 1);
    backend.Step(0.5);  // second loop 0.75 s in
    EXPECT_NEAR(x(), 150, 1e-3);
    EXPECT_EQ(calls, 2);
    // Completing runs what is left, callbacks included, and lands on the end.
    s.Complete();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(loops, 3);
    EXPECT_FLOAT_EQ(x(), 200);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, CompleteJumpsToEndWithCallbacksKillDoesNot) {
    int completes = 0;
    auto* img = card->AddComponent<Image>();
    tween::Move(card, {100, 100}, 1.0f).OnComplete([&] { ++completes; });
    tween::Fade(img, 0.0f, 2.0f).OnComplete([&] { ++completes; });
    backend.Step(0.1);
    EXPECT_EQ(tween::Complete(card), 2);  // both are bound to the card's object
    EXPECT_EQ(completes, 2);
    EXPECT_FLOAT_EQ(x(), 100);
    EXPECT_FLOAT_EQ(img->color.a, 0.0f);

    bool killed = false;
    tween::Move(card, {0, 0}, 1.0f).OnComplete([&] { ++completes; }).OnKill([&] { killed = true; });
    backend.Step(0.5);
    float frozen = x();
    EXPECT_EQ(tween::Kill(card), 1);
    EXPECT_TRUE(killed);
    backend.Step(1.0);
    EXPECT_EQ(completes, 2);
    EXPECT_FLOAT_EQ(x(), frozen);
    EXPECT_FALSE(tween::IsTweening(card));
}

TEST_F(TweenTest, AKilledTweenNeverCompletesAndACompletedOneIsNotReportedKilled) {
    std::string log;
    auto finished = tween::MoveX(card, 100, 1.0f)
                        .OnComplete([&] { log += "complete "; })
                        .OnKill([&] { log += "kill "; });
    finished.Kill(/*complete=*/true);
    EXPECT_EQ(log, "complete ");
    EXPECT_FLOAT_EQ(x(), 100);

    // Killed by its own update on the frame it reaches the end.
    log.clear();
    TweenHandle self;
    self = tween::MoveX(card, 0, 0.5f)
               .OnUpdate([&] {
                   if (x() == 0) self.Kill();
               })
               .OnStepComplete([&] { log += "step "; })
               .OnComplete([&] { log += "complete "; })
               .OnKill([&] { log += "kill "; });
    backend.Step(1.0);
    EXPECT_EQ(log, "kill ");
}

TEST_F(TweenTest, CompletionOrderFollowsTimeAndCreationOrder) {
    std::string log;
    tween::MoveX(card, 1, 0.3f).OnComplete([&] { log += "b"; });
    tween::MoveY(card, 1, 0.1f).OnComplete([&] { log += "a"; });
    tween::Scale(card, 2, 0.3f).OnComplete([&] { log += "c"; });
    backend.Step(0.2);
    EXPECT_EQ(log, "a");
    backend.Step(0.2);
    EXPECT_EQ(log, "abc");
}

TEST_F(TweenTest, DestroyingTargetKillsItsTweens) {
    bool completed = false;
    auto* img = card->AddComponent<Image>();
    auto move = tween::Move(card, {100, 0}, 1.0f).OnComplete([&] { completed = true; });
    auto fade = tween::Fade(img, 0, 1.0f);
    // A sequence step on the card: the rest of the sequence still plays.
    GameObject* other = GameObject::Create("Other");
    other->SetPosition({0, 0});
    bool seqDone = false, stepDone = false;
    auto s = tween::NewSequence(other);
    s.Append(tween::MoveX(card, 50, 0.5f).OnComplete([&] { stepDone = true; }))
        .Join(tween::MoveX(other, 50, 0.5f))
        .OnComplete([&] { seqDone = true; });
    backend.Step(0.25);
    Destroy(card);
    backend.Step(0.5);  // the card's memory is gone after this frame; nothing may touch it
    backend.Step(1.0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_FALSE(stepDone);  // the card's own step died with it
    EXPECT_TRUE(seqDone);
    EXPECT_FLOAT_EQ(other->position().x, 50);
}

TEST_F(TweenTest, RotationTakesTheShortWayUnlessAskedForTheNumbers) {
    // Same angle modulo 360.
    auto sameAngle = [](float a, float b) {
        float d = std::fmod(std::fabs(a - b), 360.0f);
        return std::min(d, 360.0f - d) < 1e-3f;
    };
    struct Case {
        float from, to;
        RotateMode mode;
        float halfway;
    } cases[] = {
        {180, -11, RotateMode::Shortest, 264.5f},  // a card turning to its tilt
        {10, 350, RotateMode::Shortest, 0},
        {350, 10, RotateMode::Shortest, 0},
        {-170, 170, RotateMode::Shortest, 180},
        {0, 180, RotateMode::Shortest, 90},
        {0, 360, RotateMode::Numeric, 180},  // a whole turn on purpose
        {180, -11, RotateMode::Numeric, 84.5f},
    };
    GameObject* parent = GameObject::Create("Parent");
    parent->SetLocalRotation(30);
    GameObject* child = GameObject::Create("Child", parent);
    for (const Case& c : cases) {
        card->SetRotation(c.from);
        tween::Rotate(card, c.to, 1.0f, c.mode).SetEase(Ease::Linear);
        child->SetLocalRotation(c.from);
        tween::LocalRotate(child, c.to, 1.0f, c.mode).SetEase(Ease::Linear);
        backend.Step(0.5);
        EXPECT_TRUE(sameAngle(card->rotation(), c.halfway))
            << c.from << " to " << c.to << ": " << card->rotation();
        EXPECT_TRUE(sameAngle(child->localRotation(), c.halfway)) << child->localRotation();
        backend.Step(0.5);
        EXPECT_FLOAT_EQ(card->rotation(), c.to);  // the angle asked for, not one 360 away
        EXPECT_FLOAT_EQ(child->localRotation(), c.to);
    }
}

TEST_F(TweenTest, SequenceIsBoundToItsObject) {
    // A flight: its landing callback must not run once the card is gone.
    bool landed = false, done = false;
    auto flight = tween::NewSequence(card);
    flight.Append(tween::MoveX(card, 100, 1.0f))
        .AppendCallback([&] { landed = true; })
        .OnComplete([&] { done = true; });
    backend.Step(0.5);
    Destroy(card);
    backend.Run(2.0);
    EXPECT_FALSE(flight.IsActive());
    EXPECT_FALSE(landed);
    EXPECT_FALSE(done);

    // A looping hint arrow: killing or completing the arrow's tweens reaches its sequence.
    GameObject* arrow = GameObject::Create("Arrow");
    auto bob = tween::NewSequence(arrow);
    bob.Append(tween::MoveY(arrow, 50, 0.5f)).Append(tween::MoveY(arrow, 0, 0.5f)).SetLoops(-1);
    backend.Step(0.25);
    EXPECT_TRUE(tween::IsTweening(arrow));
    EXPECT_EQ(tween::Kill(arrow), 1);
    EXPECT_FALSE(bob.IsActive());
    const float y = arrow->position().y;
    backend.Step(0.5);
    EXPECT_FLOAT_EQ(arrow->position().y, y);

    int ends = 0;
    auto pulse = tween::NewSequence(arrow);
    pulse.Append(tween::Scale(arrow, 2.0f, 1.0f)).OnComplete([&] { ++ends; });
    EXPECT_EQ(tween::Complete(arrow), 1);
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(arrow->localScale().x, 2.0f);

    // A callback that destroys the sequence's object stops the rest of it.
    bool after = false;
    auto chain = tween::NewSequence(arrow);
    chain.AppendCallback([&] { Destroy(arrow); }).AppendCallback([&] { after = true; });
    backend.Step(0.1);
    EXPECT_FALSE(after);
}

TEST_F(TweenTest, RemovingTheAnimatedComponentKillsItsFade) {
    auto* img = card->AddComponent<Image>();
    auto fade = tween::Fade(img, 0, 1.0f);
    auto move = tween::MoveX(card, 100, 1.0f);
    backend.Step(0.25);
    card->RemoveComponent(img);  // the object lives on
    backend.Step(0.25);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_TRUE(move.IsActive());
}

TEST_F(TweenTest, TweensMadeInCallbacksStartNextFrame) {
    // A chain through completion callbacks; each link starts from where the last ended.
    int links = 0;
    std::function<void()> next = [&] {
        if (++links < 3) tween::MoveX(card, x() + 10, 0.1f).OnComplete(next);
    };
    tween::MoveX(card, 10, 0.1f).OnComplete(next);
    backend.Run(1.0);
    EXPECT_EQ(links, 3);
    EXPECT_FLOAT_EQ(x(), 30);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTimeScaleAndKillAllStopsEverything) {
    Time::SetTimeScale(0.0f);
    tween::MoveX(card, 100, 1.0f).SetEase(Ease::Linear).SetUnscaled();
    tween::MoveY(card, 100, 1.0f).SetEase(Ease::Linear);
    backend.Step(0.5);
    EXPECT_NEAR(x(), 50, 1e-3);
    EXPECT_FLOAT_EQ(card->position().y, 0);
    tween::KillAll();
    EXPECT_EQ(tween::ActiveCount(), 0);
    backend.Step(0.5);
    EXPECT_NEAR(x(), 50, 1e-3);
}

TEST_F(TweenTest, CapacityIsRoomNotALimit) {
    tween::SetCapacity(2, 1);
    for (int i = 0; i < 10; ++i) tween::Float(0, 1, 1.0f, [](float) {});
    EXPECT_EQ(tween::ActiveCount(), 10);
    backend.Step(2.0);
    tween::ClearCache();
    EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST_F(TweenTest, GenericFloatAndSequenceRefusesStepsOnceStarted) {
    float v = -1;
    tween::Float(10, 20, 1.0f, [&](float f) { v = f; }).SetEase(Ease::Linear);
    auto s = tween::NewSequence(card);
    s.AppendInterval(1.0f);
    backend.Step(0.5);
    EXPECT_NEAR(v, 15, 1e-4);
    auto late = tween::MoveX(card, 100, 0.1f);
    s.Append(late);  // refused: the sequence runs already
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    backend.Step(0.2);
    EXPECT_FLOAT_EQ(x(), 100);  // still ran on its own
}

}  // namespace
