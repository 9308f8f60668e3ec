#pragma once
// Pointer and key input.
//
// Backends feed raw events with the Feed* functions at any time (canvas
// coordinates, y up); they are queued and handled at the start of the next
// Engine::Frame, in arrival order. One pointer only (mouse or first finger).
//
// Dispatch:
//   - the pointer hits the topmost active object whose rectangle contains it
//     and that has a component with ReceivesPointer() (an Image with
//     raycastTarget, ...), in drawing order: later siblings above earlier ones,
//     children above their parent; rotation and scale are honoured;
//   - each event goes to the nearest object, from the hit object up through its
//     parents, that has a component implementing the event's handler
//     interface, and to every such component on that object;
//   - down: IPointerDownHandler. The receiver becomes the press target and the
//     selected object (Input::Selected); with no receiver the selection clears;
//   - moving dragThreshold (canvas px) or more from the press point while
//     held: IBeginDragHandler then IDragHandler on the nearest drag receiver
//     (from the object hit at press); every further move: IDragHandler;
//   - up: IPointerUpHandler to the press target (wherever the pointer is now);
//     IPointerClickHandler when no drag began and the pointer is still over the
//     object that would get the click; IDropHandler to the object under the
//     pointer and IEndDragHandler to the drag target when a drag was running;
//   - cancel (the backend lost the pointer without the app pausing, e.g. a
//     touch cancelled by the system): ICancelHandler to the press target and
//     IEndDragHandler to the drag target; no up, no click;
//   - pause (engine/Platform.h NotifyPause: focus lost, minimised, sent to the
//     background): handled here in arrival order. The pause handler runs
//     first, with the press and drag still in place (PointerHeld, IsDragging);
//     ending a gesture on pause is its job: by calling its own components (the
//     table hands the dragged card a pointer-up) or by FeedPointerCancel, which
//     when fed from the pause handler is handled at once, as a cancel above.
//     Then the press is dropped without any event (no up, click, drop, cancel
//     or end-drag), so a drag is ended exactly once, by the game's choice; a
//     later up of that press goes nowhere.
//     Objects under the pointer get their exits;
//   - enter/exit: on every pointer event the object under the pointer is
//     compared with the previous one; objects left get IPointerExitHandler,
//     objects entered IPointerEnterHandler (whole parent chains, like nested
//     areas), also while dragging.
#include <functional>
#include <string>
#include <string_view>

#include "engine/Handle.h"
#include "engine/Math.h"

namespace engine {

class GameObject;

struct PointerEventData {
    Vec2 position;       // canvas coordinates now
    Vec2 delta;          // since the previous pointer event
    Vec2 pressPosition;  // where the pointer went down
    bool dragging = false;
    Handle<GameObject> hit;           // object under the pointer (receives the pointer)
    Handle<GameObject> pointerPress;  // receiver of the down
    Handle<GameObject> pointerDrag;   // receiver of the drag
    Handle<GameObject> pointerEnter;  // object the pointer is over
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData&) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData&) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData&) = 0;
};
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData&) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData&) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData&) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData&) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData&) = 0;
};
struct IDropHandler {
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData&) = 0;
};
struct ICancelHandler {
    virtual ~ICancelHandler() = default;
    virtual void OnCancel(PointerEventData&) = 0;
};
// Selection changes (Input::Selected).
struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
struct IDeselectHandler {
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

// Keys the game reacts to. Back is Escape on desktop (Android's back button),
// Home is the Home key (the home button); the arrows, Enter, Space and the two
// letters are the desktop keyboard's play keys (letters only while no text field
// takes the typing).
enum class Key { Back, Home, Left, Right, Up, Down, Enter, Space, D, P, Count };

// Editing keys delivered to the selected object's ITextInputHandler.
enum class EditKey { Backspace, Delete, Left, Right, LineStart, LineEnd, Enter, SelectAll };

struct ITextInputHandler {
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(std::string_view utf8) = 0;
    virtual void OnEditKey(EditKey key) = 0;
};

class Input {
public:
    // --- fed by the backend ---------------------------------------------
    static void FeedPointerDown(Vec2 canvas);
    static void FeedPointerMove(Vec2 canvas);  // with or without a press (hover)
    static void FeedPointerUp(Vec2 canvas);
    static void FeedPointerCancel();
    static void FeedKeyDown(Key key);
    static void FeedKeyUp(Key key);
    static void FeedText(std::string utf8);  // typed text (IME/committed)
    static void FeedEditKey(EditKey key);

    // --- read by the game during a frame -------------------------------
    static bool GetKey(Key key);      // held
    static bool GetKeyDown(Key key);  // went down this frame
    static bool GetKeyUp(Key key);    // released this frame
    static bool PointerHeld();
    static Vec2 PointerPosition();
    static bool IsDragging();

    // The currently selected object (set by a press, cleared by a press on
    // nothing, or set by the game).
    static Handle<GameObject> Selected();
    static void SetSelected(GameObject* object);

    // Topmost object that receives the pointer at a canvas point (nullptr if none).
    static Handle<GameObject> Raycast(Vec2 canvas);

    // A click that no object received (down and up with no down, click or drag
    // receiver, never dragThreshold or more from the press point), at the up's point:
    // the game's way to take clicks on empty places. One receiver; an empty function
    // clears it.
    static void SetUnclaimedClick(std::function<void(const PointerEventData&)> receiver);

    // Distance (canvas px) the pointer must move while held before a drag begins;
    // a press that moves less is a click.
    static void SetDragThreshold(float pixels);
    static float DragThreshold();
};

}  // namespace engine
