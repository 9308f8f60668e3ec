// Pointer, key and text input: queued by the backend, dispatched in the frame.
#include "engine/Input.h"

#include <algorithm>
#include <utility>

#include "engine/EngineState.h"
#include "engine/GameObject.h"
#include "engine/Platform.h"

namespace engine {

namespace {
InputState& in() {
    return State().input;
}

void push(InputEvent e) {
    in().queue.push_back(std::move(e));
}

// Looks at the component's own enabled flag only. Whether the object is active is settled by the
// walk in hitTest, which never descends into an inactive child.
bool receives(const GameObject* o) {
    for (const auto& c : o->components()) {
        if (c->enabled() && c->ReceivesPointer()) return true;
    }
    return false;
}

bool hitsSelf(const GameObject* o, Vec2 p) { return receives(o) && o->ContainsWorldPoint(p); }

// `o` is active. Children are drawn above their parent, later siblings above
// earlier ones. Most objects are leaves: they are tested here, without a call.
GameObject* hitTest(GameObject* o, Vec2 p) {
    const auto& kids = o->children();
    // Walks backwards so that the topmost sibling wins: with 3 children it visits 2, 1, 0. The
    // test comes before the decrement, so an empty list ends at once instead of wrapping the
    // unsigned index.
    for (size_t i = kids.size(); i-- > 0;) {
        GameObject* c = kids[i].get();
        if (!c->activeSelf()) continue;
        if (c->children().empty()) {
            if (hitsSelf(c, p)) return c;
        } else if (GameObject* g = hitTest(c, p)) {
            return g;
        }
    }
    // The object's own rectangle is tested last and never limits its children: a child that sticks
    // out of its parent can still be hit there.
    return hitsSelf(o, p) ? o : nullptr;
}

// Whether a component handles I: asked of several objects for several interfaces on
// every pointer event, so through GetComponent's memo of the answer per type.
template <typename I>
bool implements(const Component* c) {
    // The const_cast is only there because componentAs takes a non-const pointer; nothing is
    // modified.
    return detail::componentAs<I>(const_cast<Component*>(c)) != nullptr;
}

template <typename I>
bool hasHandler(const GameObject* o) {
    for (const auto& c : o->components()) {
        if (implements<I>(c.get()) && c->IsActiveAndEnabled()) return true;
    }
    return false;
}

// Nearest object from `o` up through its parents with a component implementing I.
template <typename I>
GameObject* handlerFor(GameObject* o) {
    for (; o; o = o->parent()) {
        if (hasHandler<I>(o)) return o;
    }
    return nullptr;
}

// Calls `f` on every active component of `o` implementing I. A snapshot of
// handles first: a handler may add or destroy components.
template <typename I, typename F>
void execute(GameObject* o, F&& f) {
    if (!o) return;
    std::vector<Handle<Component>> targets;
    for (const auto& c : o->components()) {
        // Collects implementers whether or not they are enabled. The state is checked right before
        // each call, so a handler that disables or destroys a later component keeps it from being
        // called.
        if (implements<I>(c.get())) targets.emplace_back(c.get());
    }
    for (auto& h : targets) {
        Component* c = h.Get();
        if (c && c->IsActiveAndEnabled()) f(*dynamic_cast<I*>(c));
    }
}

// Refreshes the one event record shared by all handlers. The delta is not set here; it stays as
// moveTo left it.
void fillData(PointerState& ps, GameObject* hit) {
    PointerEventData& d = ps.data;
    d.position = ps.position;
    d.pressPosition = ps.pressPosition;
    d.dragging = ps.dragging;
    d.hit = hit;
    d.pointerPress = ps.press;
    d.pointerDrag = ps.drag;
    d.pointerEnter = ps.hover;
}

void select(GameObject* o) {
    InputState& st = in();
    GameObject* old = st.selected.Get();
    if (old == o) return;
    // Stored before any handler runs, so OnDeselect already sees the new selection.
    st.selected = o;
    if (old) execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    // OnDeselect may have selected something else or destroyed `o`; then OnSelect for `o` is
    // skipped.
    if (o && st.selected.Get() == o)
        execute<ISelectHandler>(o, [](ISelectHandler& h) { h.OnSelect(); });
}

void updateHover(PointerState& ps, GameObject* hit) {
    std::vector<Handle<GameObject>> chain;
    // From the hit object upwards, leaving out the root, the one object without a parent. For root
    // > panel > button the chain is button, panel.
    for (GameObject* o = hit; o && o->parent(); o = o->parent()) chain.emplace_back(o);
    auto contains = [](const std::vector<Handle<GameObject>>& v, const Handle<GameObject>& h) {
        return std::find(v.begin(), v.end(), h) != v.end();
    };
    std::vector<Handle<GameObject>> old = std::move(ps.hoverChain);
    ps.hoverChain = chain;
    ps.hover = hit;
    fillData(ps, hit);
    // Only the difference between the chains is told. Going from one button to another in the same
    // panel, the first gets an exit and the second an enter, while the panel gets neither. Exits
    // run innermost first, enters outermost first. An object destroyed meanwhile resolves to null,
    // which execute ignores.
    for (auto& h : old) {
        if (!contains(chain, h)) {
            execute<IPointerExitHandler>(h.Get(),
                                         [&](IPointerExitHandler& x) { x.OnPointerExit(ps.data); });
        }
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!contains(old, *it)) {
            execute<IPointerEnterHandler>(
                it->Get(), [&](IPointerEnterHandler& x) { x.OnPointerEnter(ps.data); });
        }
    }
}

void moveTo(PointerState& ps, Vec2 p) {
    // Needs the previous position, so it has to come before the assignment below.
    ps.data.delta = p - ps.position;
    ps.position = p;
}

void onDown(Vec2 p) {
    PointerState& ps = in().pointer;
    if (ps.held) return;  // one pointer: a second press is ignored
    moveTo(ps, p);
    GameObject* hit = Input::Raycast(p);
    updateHover(ps, hit);
    ps.held = true;
    ps.dragging = false;
    ps.eligibleForClick = true;
    ps.movedAway = false;
    ps.pressPosition = p;
    GameObject* press = handlerFor<IPointerDownHandler>(hit);
    ps.click = handlerFor<IPointerClickHandler>(hit);
    ps.drag = handlerFor<IDragHandler>(hit);
    // With no down handler, the click handler counts as the pressed object, so it is the one to be
    // selected and to get a later up or cancel. The down event itself goes to `press` only.
    ps.press = press ? press : ps.click.Get();
    // Pressing where nothing handles down or click clears the selection.
    select(ps.press ? ps.press.Get() : nullptr);
    fillData(ps, hit);
    execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(ps.data); });
}

void onMove(Vec2 p) {
    PointerState& ps = in().pointer;
    moveTo(ps, p);
    GameObject* hit = Input::Raycast(p);
    updateHover(ps, hit);
    if (!ps.held) return;
    // Stays set for the rest of the press, even if the pointer comes back. With a threshold of 10,
    // a press at (100,100) and a move to (106,108) is a distance of exactly 10 and counts.
    if ((p - ps.pressPosition).Length() >= in().dragThreshold) ps.movedAway = true;
    GameObject* drag = ps.drag.Get();
    if (!ps.dragging && drag && (p - ps.pressPosition).Length() >= in().dragThreshold) {
        ps.dragging = true;
        // A drag rules out a click. Without a drag handler this line is never reached, so a click
        // handler still gets its click after a long move.
        ps.eligibleForClick = false;
        fillData(ps, hit);
        execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(ps.data); });
    }
    if (ps.dragging) {
        fillData(ps, hit);
        // The handle is read again because OnBeginDrag may have destroyed the object. The move
        // that starts a drag also delivers its first OnDrag.
        execute<IDragHandler>(ps.drag.Get(), [&](IDragHandler& h) { h.OnDrag(ps.data); });
    }
}

// Sends no events, so callers deliver theirs first, while the press, click and drag handles still
// resolve.
void endPress(PointerState& ps) {
    ps.held = false;
    ps.dragging = false;
    ps.eligibleForClick = false;
    ps.press.Reset();
    ps.click.Reset();
    ps.drag.Reset();
}

void onUp(Vec2 p) {
    PointerState& ps = in().pointer;
    // Also drops the release that follows a cancel or pause, which has already ended the press.
    if (!ps.held) return;
    moveTo(ps, p);
    GameObject* hit = Input::Raycast(p);
    fillData(ps, hit);
    execute<IPointerUpHandler>(ps.press.Get(),
                               [&](IPointerUpHandler& h) { h.OnPointerUp(ps.data); });
    GameObject* click = ps.click.Get();
    // Compares the handlers, not the hit objects: pressing a button's label and releasing on its
    // icon is still a click on the button.
    if (ps.eligibleForClick && click && handlerFor<IPointerClickHandler>(hit) == click) {
        execute<IPointerClickHandler>(click,
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(ps.data); });
    }
    // `press` already stands in for the click handler, so `click` needs no test of its own.
    const bool unclaimed = ps.eligibleForClick && !ps.movedAway && !ps.press && !ps.drag;
    if (unclaimed && in().unclaimedClick) {
        auto receiver = in().unclaimedClick;  // it may set another receiver
        receiver(ps.data);
    }
    if (ps.dragging) {
        // The drop comes before the end of the drag, so the target can react while the drag data
        // is still filled in.
        execute<IDropHandler>(handlerFor<IDropHandler>(hit),
                              [&](IDropHandler& h) { h.OnDrop(ps.data); });
        execute<IEndDragHandler>(ps.drag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(ps.data); });
    }
    endPress(ps);
    // Casts again because the handlers may have moved or destroyed objects. After endPress, the
    // hover events no longer report a press or drag.
    updateHover(ps, Input::Raycast(p));
}

// Ends a press without up, click or drop. The hover is cleared even when nothing was held.
void onCancel() {
    PointerState& ps = in().pointer;
    if (ps.held) {
        fillData(ps, nullptr);
        execute<ICancelHandler>(ps.press.Get(), [&](ICancelHandler& h) { h.OnCancel(ps.data); });
        if (ps.dragging) {
            execute<IEndDragHandler>(ps.drag.Get(),
                                     [&](IEndDragHandler& h) { h.OnEndDrag(ps.data); });
        }
        endPress(ps);
    }
    updateHover(ps, nullptr);
}

// The application went to the background. The game's pause handler runs first,
// with the press still held, and ends whatever gesture it wants ended (the table
// drops a dragged card as if released). Then the press is let go without any
// event, so nothing is ended a second time: no up, click, drop, cancel or end-drag.
void onPause() {
    InputState& st = in();
    // ProcessInput has swapped the queue out, so whatever is in it now was fed by handlers during
    // this pass. Entries before this index are not the pause handler's and stay for the next
    // frame.
    const size_t before = st.queue.size();
    detail::RunPauseHandler(true);
    // A cancel the handler fed is its way of ending the gesture: handled now, while the
    // press still exists, instead of next frame when it would find nothing to end.
    for (size_t i = before; i < st.queue.size(); ++i) {
        if (st.queue[i].kind == InputEvent::Cancel) {
            st.queue.erase(st.queue.begin() + static_cast<std::ptrdiff_t>(i));
            onCancel();
            // Only the first cancel is taken out; other events the handler fed remain queued.
            break;
        }
    }
    PointerState& ps = st.pointer;
    endPress(ps);
    // Objects that were hovered still get their OnPointerExit.
    updateHover(ps, nullptr);
}

void sendText(const std::string& text) {
    GameObject* sel = in().selected.Get();
    execute<ITextInputHandler>(sel, [&](ITextInputHandler& h) { h.OnTextInput(text); });
}

void sendEdit(EditKey k) {
    GameObject* sel = in().selected.Get();
    execute<ITextInputHandler>(sel, [&](ITextInputHandler& h) { h.OnEditKey(k); });
}
}  // namespace

void EngineState::ProcessInput() {
    // Events fed while handling these wait for the next frame.
    std::vector<InputEvent> events;
    events.swap(input.queue);
    for (auto& e : events) {
        // Used by the key cases only; other events carry the default key.
        int k = static_cast<int>(e.key);
        switch (e.kind) {
            case InputEvent::Down:
                onDown(e.p);
                break;
            case InputEvent::Move:
                onMove(e.p);
                break;
            case InputEvent::Up:
                onUp(e.p);
                break;
            case InputEvent::Cancel:
                onCancel();
                break;
            case InputEvent::KeyDown:
                // A repeated KeyDown while the key is held does not count as a new press. Down and
                // up within one pass set both keyDown and keyUp and leave keyHeld false.
                if (!input.keyHeld[k]) input.keyDown[k] = true;
                input.keyHeld[k] = true;
                break;
            case InputEvent::KeyUp:
                if (input.keyHeld[k]) input.keyUp[k] = true;
                input.keyHeld[k] = false;
                break;
            case InputEvent::Text:
                sendText(e.text);
                break;
            case InputEvent::Edit:
                sendEdit(e.edit);
                break;
            case InputEvent::Pause:
                onPause();
                break;
            case InputEvent::Resume:
                detail::RunPauseHandler(false);
                break;
        }
    }
}

namespace {
InputEvent event(InputEvent::Kind kind, Vec2 p = {}, Key key = Key::Back) {
    InputEvent e;
    e.kind = kind;
    e.p = p;
    e.key = key;
    return e;
}
}  // namespace

// Only queues: hover, press and PointerPosition change when ProcessInput handles the event.
void Input::FeedPointerDown(Vec2 canvas) {
    push(event(InputEvent::Down, canvas));
}
void Input::FeedPointerMove(Vec2 canvas) {
    push(event(InputEvent::Move, canvas));
}
void Input::FeedPointerUp(Vec2 canvas) {
    push(event(InputEvent::Up, canvas));
}
void Input::FeedPointerCancel() {
    push(event(InputEvent::Cancel));
}

void QueuePauseEvent(bool paused) {
    push(event(paused ? InputEvent::Pause : InputEvent::Resume));
}
void Input::FeedKeyDown(Key key) {
    push(event(InputEvent::KeyDown, {}, key));
}
void Input::FeedKeyUp(Key key) {
    push(event(InputEvent::KeyUp, {}, key));
}
void Input::FeedText(std::string utf8) {
    InputEvent e = event(InputEvent::Text);
    e.text = std::move(utf8);
    push(std::move(e));
}
void Input::FeedEditKey(EditKey key) {
    InputEvent e = event(InputEvent::Edit);
    e.edit = key;
    push(std::move(e));
}

bool Input::GetKey(Key key) {
    return in().keyHeld[static_cast<int>(key)];
}
bool Input::GetKeyDown(Key key) {
    return in().keyDown[static_cast<int>(key)];
}
bool Input::GetKeyUp(Key key) {
    return in().keyUp[static_cast<int>(key)];
}
bool Input::PointerHeld() {
    return in().pointer.held;
}
Vec2 Input::PointerPosition() {
    return in().pointer.position;
}
bool Input::IsDragging() {
    return in().pointer.dragging;
}
Handle<GameObject> Input::Selected() {
    // Builds a fresh handle from the resolved pointer, so a destroyed selection comes back as a
    // null handle.
    return in().selected.Get();
}
void Input::SetSelected(GameObject* object) {
    // Not queued: OnDeselect and OnSelect run inside this call.
    select(object);
}
Handle<GameObject> Input::Raycast(Vec2 canvas) {
    GameObject* root = Engine::Current().Root();
    // hitTest expects an active object and checks only the children, so the root is checked here.
    return root->activeSelf() ? hitTest(root, canvas) : nullptr;
}
void Input::SetUnclaimedClick(std::function<void(const PointerEventData&)> receiver) {
    // An empty function switches the callback off, as onUp tests it before calling.
    in().unclaimedClick = std::move(receiver);
}
void Input::SetDragThreshold(float pixels) {
    // At 0 any move event during a press starts a drag, even one that covers no distance, since
    // the comparison is >=.
    in().dragThreshold = std::max(0.0f, pixels);
}
float Input::DragThreshold() {
    return in().dragThreshold;
}

}  // namespace engine
