// Delayed and repeating calls, and routines on game and real time.
#include "engine/Time.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "engine/headless/HeadlessBackend.h"

using namespace engine;

namespace {

struct Controller : Component {};

class TimeTest : public ::testing::Test {
protected:
    HeadlessBackend backend{0.125};  // exact in binary: no rounding at due times
    GameObject* obj = nullptr;
    Controller* ctl = nullptr;
    void SetUp() override {
        obj = GameObject::Create("GameManager");
        ctl = obj->AddComponent<Controller>();
    }
};

TEST_F(TimeTest, ClocksFollowTimeScale) {
    Time::SetTimeScale(2.0f);
    backend.Step(0.5);
    EXPECT_DOUBLE_EQ(Time::time(), 1.0);
    EXPECT_DOUBLE_EQ(Time::unscaledTime(), 0.5);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.5f);
    EXPECT_EQ(Time::frameCount(), 1);
    Time::SetTimeScale(-3.0f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(TimeTest, InvokeAndRepeatingFireOnGameTimeInOrder) {
    std::vector<std::string> log;
    Invoke(ctl, "PlayBotHand", 0.3f,
           [&] { log.push_back("bot@" + std::to_string(Time::frameCount())); });
    InvokeRepeating(ctl, "Marker", 0.125f, 0.125f, [&] { log.push_back("m"); });
    EXPECT_TRUE(IsInvoking(ctl, "PlayBotHand"));
    backend.Run(0.25);  // frames at 0.125 and 0.25
    EXPECT_EQ(log, (std::vector<std::string>{"m", "m"}));
    backend.Step();  // 0.375: the one-shot (due 0.3) runs before the marker (due 0.375)
    EXPECT_EQ(log, (std::vector<std::string>{"m", "m", "bot@3", "m"}));
    EXPECT_FALSE(IsInvoking(ctl, "PlayBotHand"));
    EXPECT_TRUE(IsInvoking(ctl));

    // One long frame replays every due call of a repeating one (0.5 .. 1.375).
    log.clear();
    backend.Step(1.0);
    EXPECT_EQ(log.size(), 8u);
}

TEST_F(TimeTest, CancelInvokeByNameOwnerAndFromInsideCallback) {
    auto* other = obj->AddComponent<Controller>();
    int a = 0, b = 0, self = 0, otherCalls = 0;
    Invoke(ctl, "A", 0.1f, [&] { ++a; });
    Invoke(ctl, "B", 0.1f, [&] { ++b; });
    Invoke(other, "A", 0.1f, [&] { ++otherCalls; });
    CancelInvoke(ctl, "A");  // only ctl's "A"
    // A repeating call that cancels itself on its third run.
    InvokeRepeating(ctl, "Self", 0.0f, 0.1f, [&] {
        if (++self == 3) CancelInvoke(ctl, "Self");
    });
    // A call that cancels a later one due in the same frame.
    Invoke(ctl, "Killer", 0.5f, [&] { CancelInvoke(other); });
    Invoke(other, "Victim", 0.5f, [&] { ++otherCalls; });
    backend.Run(1.0);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(self, 3);
    EXPECT_EQ(otherCalls, 1);
    EXPECT_FALSE(IsInvoking(ctl));
    EXPECT_FALSE(IsInvoking(other));
}

TEST_F(TimeTest, DestroyedOwnerLosesItsCalls) {
    int calls = 0;
    InvokeRepeating(ctl, "Tick", 0.1f, 0.1f, [&] { ++calls; });
    backend.Run(0.25);
    Destroy(obj);
    backend.Run(1.0);
    EXPECT_EQ(calls, 2);

    // A component removed from a live object takes its calls along.
    GameObject* o = GameObject::Create("Other");
    auto* c = o->AddComponent<Controller>();
    InvokeRepeating(c, "Tick", 0.1f, 0.1f, [&] { ++calls; });
    o->RemoveComponent(c);
    backend.Run(1.0);
    EXPECT_EQ(calls, 2);
}

Routine Waits(std::vector<std::string>& log) {
    log.push_back("start");
    co_await WaitForSeconds{1};
    log.push_back("game@" + std::to_string(Time::time()).substr(0, 3));
    co_await WaitForSecondsRealtime{1};
    log.push_back("real@" + std::to_string(Time::unscaledTime()).substr(0, 3));
    co_await NextFrame{};
    log.push_back("next@" + std::to_string(Time::frameCount()));
}

TEST_F(TimeTest, RoutineWaitsOnGameTimeAndRealTimeWithScaledClock) {
    std::vector<std::string> log;
    Time::SetTimeScale(0.5f);
    RoutineId id = StartCoroutine(ctl, Waits(log));
    EXPECT_EQ(log, std::vector<std::string>{"start"});  // ran up to its first wait at once
    EXPECT_TRUE(IsRunning(id));
    backend.Run(1.875);  // 0.9375 s of game time
    EXPECT_EQ(log.size(), 1u);
    backend.Run(0.125);  // game time 1.0 (real 2.0)
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "game@1.0");
    backend.Run(1.0);  // real time 3.0
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[2], "real@3.0");
    long long frame = Time::frameCount();
    backend.Step();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[3], "next@" + std::to_string(frame + 1));
    EXPECT_FALSE(IsRunning(id));
}

// Starts, from its first Update, a routine that waits for the next frame.
struct StartsInUpdate : Component {
    long long startedIn = -1, resumedIn = -1;
    static Routine WaitOneFrame(StartsInUpdate* self) {
        co_await NextFrame{};
        self->resumedIn = Time::frameCount();
    }
    void Update() override {
        if (startedIn >= 0) return;
        startedIn = Time::frameCount();
        StartCoroutine(this, WaitOneFrame(this));
    }
};

TEST_F(TimeTest, RoutineStartedInUpdateWaitingOneFrameResumesInTheNextFrame) {
    // Routines resume after Update in the same frame: this one must not resume there.
    auto* c = obj->AddComponent<StartsInUpdate>();
    backend.Step();
    ASSERT_GE(c->startedIn, 0);
    EXPECT_EQ(c->resumedIn, -1);
    backend.Step();
    EXPECT_EQ(c->resumedIn, c->startedIn + 1);
}

// Counts live frames so leaks and double frees show up in the test (and under ASan).
struct Probe {
    int* alive;
    explicit Probe(int* a) : alive(a) { ++*alive; }
    ~Probe() { --*alive; }
};

Routine Forever(int* alive, int* ticks) {
    Probe p(alive);
    for (;;) {
        ++*ticks;
        co_await WaitForSeconds{0.1};
    }
}

TEST_F(TimeTest, RoutinesStopByIdByOwnerAndWithTheirOwner) {
    int alive = 0, t1 = 0, t2 = 0, t3 = 0;
    auto* other = obj->AddComponent<Controller>();
    RoutineId a = StartCoroutine(ctl, Forever(&alive, &t1));
    StartCoroutine(ctl, Forever(&alive, &t2));
    StartCoroutine(other, Forever(&alive, &t3));
    EXPECT_EQ(alive, 3);
    EXPECT_EQ(RunningCoroutineCount(ctl), 2);
    backend.Run(0.2);
    StopCoroutine(a);
    EXPECT_EQ(alive, 2);  // its frame and locals are gone at once
    StopAllCoroutines(ctl);
    EXPECT_EQ(alive, 1);
    int before = t3;
    backend.Run(0.2);
    EXPECT_GT(t3, before);
    Owner otherOwner = other;  // keeps no pointer: usable after the object is gone
    Destroy(obj);
    backend.Step();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(RunningCoroutineCount(otherOwner), 0);
}

Routine StopsItself(Controller* owner, int* alive, int* after) {
    Probe p(alive);
    co_await NextFrame{};
    StopAllCoroutines(owner);  // its own frame must survive until it suspends
    ++*after;
    co_await NextFrame{};
    ++*after;  // never reached
}

Routine DestroysOwner(GameObject* owner, int* alive) {
    Probe p(alive);
    co_await NextFrame{};
    Destroy(owner);
    co_await WaitForSeconds{10};
}

TEST_F(TimeTest, RoutineStoppingItselfOrDestroyingItsOwnerEndsSafely) {
    int alive = 0, after = 0;
    StartCoroutine(ctl, StopsItself(ctl, &alive, &after));
    backend.Step();
    EXPECT_EQ(after, 1);
    EXPECT_EQ(alive, 0);
    backend.Step();
    EXPECT_EQ(after, 1);

    StartCoroutine(ctl, DestroysOwner(obj, &alive));
    EXPECT_EQ(alive, 1);
    backend.Step();
    EXPECT_EQ(alive, 0);
}

TEST_F(TimeTest, ResetFreesSuspendedRoutines) {
    int alive = 0, ticks = 0;
    StartCoroutine(ctl, Forever(&alive, &ticks));
    backend.engine().Reset();
    EXPECT_EQ(alive, 0);
}

}  // namespace
