// Delayed and repeating calls, and routines.
#include <algorithm>

#include "log/Log.h"
#include "engine/EngineState.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Time.h"

namespace engine {

// A component owner dies with the component (removed alone or with its object).
Owner::Owner(const Component* c) : key(c), object(c ? c->SlotOf() : SlotId{}) {}
Owner::Owner(const GameObject* o) : key(o), object(o ? o->SlotOf() : SlotId{}) {}

namespace {
bool ownerAlive(SlotId object) {
    return slots::Resolve(object) != nullptr;
}

void addInvoke(Owner owner, std::string name, double delay, double rate, std::function<void()> fn) {
    if (!owner.key || !ownerAlive(owner.object)) {
        lumora::log::warning("Invoke \"" + name + "\": the owner is gone; nothing scheduled");
        return;
    }
    EngineState& st = State();
    InvokeEntry e{owner.key, owner.object,  std::move(name), st.time.time + std::max(0.0, delay),
                  rate,      std::move(fn), st.invokeSeq++};
    (st.invoking ? st.invokesPending : st.invokes).push_back(std::move(e));
}

template <typename Pred>
void cancelWhere(Pred pred) {
    EngineState& st = State();
    // Only flagged here; the lists are compacted outside the callback loop.
    for (auto& e : st.invokes) {
        if (pred(e)) e.done = true;
    }
    for (auto& e : st.invokesPending) {
        if (pred(e)) e.done = true;
    }
    if (!st.invoking) std::erase_if(st.invokes, [](const InvokeEntry& e) { return e.done; });
    if (!st.invoking) std::erase_if(st.invokesPending, [](const InvokeEntry& e) { return e.done; });
}

template <typename Pred>
bool anyWhere(Pred pred) {
    EngineState& st = State();
    auto live = [&](const InvokeEntry& e) { return !e.done && ownerAlive(e.object) && pred(e); };
    return std::any_of(st.invokes.begin(), st.invokes.end(), live) ||
           std::any_of(st.invokesPending.begin(), st.invokesPending.end(), live);
}
}  // namespace

void Invoke(Owner owner, std::string name, float delay, std::function<void()> fn) {
    addInvoke(owner, std::move(name), delay, 0.0, std::move(fn));
}

void InvokeRepeating(Owner owner, std::string name, float delay, float rate,
                     std::function<void()> fn) {
    if (!(rate > 0.0f)) {
        lumora::log::warning("InvokeRepeating \"" + name +
                             "\": rate must be positive; calling once");
        rate = 0.0f;
    }
    addInvoke(owner, std::move(name), delay, rate, std::move(fn));
}

void CancelInvoke(Owner owner) {
    cancelWhere([&](const InvokeEntry& e) { return e.key == owner.key; });
}

void CancelInvoke(Owner owner, std::string_view name) {
    cancelWhere([&](const InvokeEntry& e) { return e.key == owner.key && e.name == name; });
}

bool IsInvoking(Owner owner) {
    return anyWhere([&](const InvokeEntry& e) { return e.key == owner.key; });
}

bool IsInvoking(Owner owner, std::string_view name) {
    return anyWhere([&](const InvokeEntry& e) { return e.key == owner.key && e.name == name; });
}

void EngineState::RunInvokes() {
    invoking = true;
    const double now = time.time;
    // Earliest due call first, so a long frame replays calls in time order. The
    // due ones go on a heap (earliest on top); a repeating call goes back on while
    // it is due again within this frame. The vector does not move during the loop
    // (new calls go to the pending list), so indices stay valid.
    auto later = [this](size_t a, size_t b) {
        const InvokeEntry& x = invokes[a];
        const InvokeEntry& y = invokes[b];
        return x.due > y.due || (x.due == y.due && x.seq > y.seq);
    };
    std::vector<size_t>& due = dueScratch;
    due.clear();
    for (size_t i = 0; i < invokes.size(); ++i) {
        if (!invokes[i].done && invokes[i].due <= now) due.push_back(i);
    }
    // A repeating call due again stays on top and sinks to its new place: one
    // pass down the heap instead of a pop and a push. (due, seq) is unique, so the
    // order the calls come off the heap is the same either way.
    auto sinkTop = [&due, &later] {
        const size_t n = due.size();
        size_t at = 0;
        for (;;) {
            size_t child = 2 * at + 1;
            if (child >= n) break;
            if (child + 1 < n && later(due[child], due[child + 1])) ++child;
            if (!later(due[at], due[child])) break;
            std::swap(due[at], due[child]);
            at = child;
        }
    };
    auto dropTop = [&due, &later] {
        std::pop_heap(due.begin(), due.end(), later);
        due.pop_back();
    };
    std::make_heap(due.begin(), due.end(), later);
    while (!due.empty()) {
        const size_t i = due.front();
        InvokeEntry& e = invokes[i];
        if (e.done) {
            dropTop();
            continue;
        }
        if (!ownerAlive(e.object)) {
            e.done = true;
            dropTop();
            continue;
        }
        if (e.rate > 0.0) {
            e.due += e.rate;
            if (e.due <= now) {
                sinkTop();
            } else {
                dropTop();
            }
        } else {
            e.done = true;
            dropTop();
        }
        e.fn();
    }
    invoking = false;
    std::erase_if(invokes, [](const InvokeEntry& e) { return e.done || !ownerAlive(e.object); });
    for (auto& e : invokesPending) {
        if (!e.done) invokes.push_back(std::move(e));
    }
    invokesPending.clear();
}

// --- routines ------------------------------------------------------------------

void Routine::promise_type::unhandled_exception() noexcept {
    lumora::log::error("a routine ended with an exception");
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::GameTime;
    h.promise().wakeAt = State().time.time + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::RealTime;
    h.promise().wakeAt = State().time.unscaledTime + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::NextFrame;
    h.promise().wakeAt = static_cast<double>(State().time.frameCount);
}

namespace {
// Resumes one routine; true when it is finished (done, stopped or owner gone).
bool resumeEntry(RoutineEntry& e) {
    e.running = true;
    e.handle.promise().wait = WaitKind::None;
    e.handle.resume();
    e.running = false;
    return e.handle.done() || e.stop || !ownerAlive(e.object);
}

bool isDue(const RoutineEntry& e, const TimeState& t) {
    const auto& p = e.handle.promise();
    switch (p.wait) {
        case WaitKind::GameTime:
            return t.time >= p.wakeAt;
        case WaitKind::RealTime:
            return t.unscaledTime >= p.wakeAt;
        case WaitKind::NextFrame:
            return static_cast<double>(t.frameCount) > p.wakeAt;
        case WaitKind::None:
            return true;
    }
    return true;
}

void destroyEntry(RoutineEntry& e) {
    if (e.handle) e.handle.destroy();
    e.handle = {};
}
}  // namespace

RoutineId StartCoroutine(Owner owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return 0;
    if (!owner.key || !ownerAlive(owner.object)) {
        lumora::log::warning("StartCoroutine: the owner is gone; the routine does not run");
        h.destroy();
        return 0;
    }
    EngineState& st = State();
    RoutineEntry e{st.nextRoutineId++, owner.key, owner.object, h};
    // Runs at once up to its first wait.
    if (resumeEntry(e)) {
        destroyEntry(e);
        return e.id;
    }
    RoutineId id = e.id;
    (st.resuming ? st.routinesPending : st.routines).push_back(e);
    return id;
}

namespace {
template <typename Pred>
void stopWhere(Pred pred) {
    EngineState& st = State();
    for (auto* list : {&st.routines, &st.routinesPending}) {
        for (auto& e : *list) {
            if (!e.handle || !pred(e)) continue;
            e.stop = true;
            // A routine cannot free its own frame while it runs; that happens
            // right after it suspends.
            if (!e.running) destroyEntry(e);
        }
    }
    if (!st.resuming) {
        std::erase_if(st.routines, [](const RoutineEntry& e) { return !e.handle; });
        std::erase_if(st.routinesPending, [](const RoutineEntry& e) { return !e.handle; });
    }
}
}  // namespace

void StopCoroutine(RoutineId id) {
    if (id == 0) return;
    stopWhere([&](const RoutineEntry& e) { return e.id == id; });
}

void StopAllCoroutines(Owner owner) {
    stopWhere([&](const RoutineEntry& e) { return e.key == owner.key; });
}

bool IsRunning(RoutineId id) {
    EngineState& st = State();
    for (auto* list : {&st.routines, &st.routinesPending}) {
        for (auto& e : *list) {
            if (e.id == id && e.handle && !e.stop) return ownerAlive(e.object);
        }
    }
    return false;
}

int RunningCoroutineCount(Owner owner) {
    int n = 0;
    EngineState& st = State();
    for (auto* list : {&st.routines, &st.routinesPending}) {
        for (auto& e : *list) {
            if (e.key == owner.key && e.handle && !e.stop && ownerAlive(e.object)) ++n;
        }
    }
    return n;
}

void EngineState::RunRoutines() {
    resuming = true;
    // By index: entries started meanwhile go to the pending list.
    for (size_t i = 0; i < routines.size(); ++i) {
        RoutineEntry& e = routines[i];
        if (!e.handle) continue;
        if (e.stop || !ownerAlive(e.object)) {
            destroyEntry(e);
            continue;
        }
        if (!isDue(e, time)) continue;
        if (resumeEntry(routines[i])) destroyEntry(routines[i]);
    }
    resuming = false;
    std::erase_if(routines, [](const RoutineEntry& e) { return !e.handle; });
    for (auto& e : routinesPending) {
        if (e.handle) routines.push_back(e);
    }
    routinesPending.clear();
}

void EngineState::EndRoutinesOfDeadOwners() {
    for (auto* list : {&routines, &routinesPending}) {
        for (auto& e : *list) {
            if (e.handle && !e.running && !ownerAlive(e.object)) destroyEntry(e);
        }
        if (!resuming) std::erase_if(*list, [](const RoutineEntry& e) { return !e.handle; });
    }
}

void EngineState::ClearRoutines() {
    for (auto* list : {&routines, &routinesPending}) {
        for (auto& e : *list) {
            if (e.running) {
                e.stop = true;  // freed when it suspends
            } else {
                destroyEntry(e);
            }
        }
        std::erase_if(*list, [](const RoutineEntry& e) { return !e.handle; });
    }
}

}  // namespace engine
