#pragma once
// The engine: one scene, its clocks, scheduler, routines, tweens, input and
// sprites, and the frame function every backend calls.
//
// FRAME ORDER (Engine::Frame(realDt)), the same for the SDL and headless backends:
//   1. clocks: real time += realDt; game time += realDt * timeScale
//   2. Start() of components attached since the last frame (that are active)
//   3. input: queued key, text and pointer events and pause/resume reports, in
//      arrival order, dispatched to handlers (the pause handler included)
//   4. Update() of every active, enabled, started component (in attach order)
//   5. delayed and repeating calls that are due (game time, in time order)
//   6. routines whose wait is over (game time, real time, next frame)
//   7. tweens (game-time ones by the scaled delta, unscaled ones by realDt)
//   8. LateUpdate() of every active, enabled component
//   9. delayed destroys that are due; then OnDestroy and freeing of everything
//      destroyed during the frame; routines of dead owners end
//  10. per-frame key flags (GetKeyDown/GetKeyUp) cleared
//
// OnEnable / OnDisable are not a step of their own: they run at once, inside
// the call that changes whether a component is active and enabled, so at
// whichever step that call is made (an input handler, an Update, a tween
// callback...):
//   - AddComponent and Instantiate: Awake, then OnEnable if the object is
//     active in the hierarchy (Start still waits for step 2 of a later frame);
//   - SetActive on the object or an ancestor, SetParent under an inactive (or
//     back under an active) parent, SetEnabled on the component: OnEnable or
//     OnDisable for each component of the subtree whose state changed, parents
//     before children, components in attach order;
//   - Destroy and RemoveComponent: OnDisable in step 9 of that frame, just
//     before OnDestroy (the handles read dead from the call on).
// Repeating a state (SetActive(true) on an active object) calls nothing.
//
// FOR A RENDERER: Engine::CollectDrawList() walks the active scene in drawing
// order (parents before children, earlier siblings before later ones) and
// returns one DrawItem per enabled Image and per enabled Text with a non-empty
// string; draw them in that order. Canvas coordinates have y UP, origin at the
// bottom-left of the 1920x1080 canvas (flip for a y-down screen). An item
// carries the world matrix, the rectangle's four corners in canvas
// coordinates, the pivot's canvas position, world rotation and scale, and the
// component to read the sprite/colour or text/size/colour/alignment from.
// Feed input with engine::Input::Feed*, in canvas coordinates.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace engine {

class Image;
class Text;
class SpriteRegistry;
struct EngineState;  // internal subsystems

struct DrawItem {
    const GameObject* object = nullptr;
    const Image* image = nullptr;  // exactly one of image / text is set
    const Text* text = nullptr;
    Affine2 world;          // local (pivot at origin) -> canvas
    Vec2 corners[4];        // canvas: bottom-left, bottom-right, top-right, top-left
    Vec2 position;          // canvas position of the pivot
    float rotation = 0.0f;  // world z rotation, degrees counter-clockwise
    Vec2 scale{1, 1};       // world (lossy) scale
    Vec2 size;              // rectangle size in local units
    Vec2 pivot;             // 0..1
};

// A hash of everything a draw list shows: each item's object and corners, a picture's
// colour, identity and version, a text's string and style. Two lists with the same
// signature draw the same picture, so a backend can skip a frame that changed nothing.
uint64_t DrawListSignature(const std::vector<DrawItem>& items);

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine the free functions (Find, Destroy, Invoke, tween::...) use:
    // the most recently constructed engine still alive, or a built-in default.
    static Engine& Current();

    // One frame (see the order above). realDt in seconds, negative reads as 0.
    void Frame(double realDt);

    // Canvas root: 1920x1080, pivot (0,0). Not destroyable.
    GameObject* Root() const;

    void CollectDrawList(std::vector<DrawItem>& out) const;

    // Window size in pixels (the backend tells; the canvas is letterboxed into it).
    void SetScreenSize(int width, int height);
    int screenWidth() const;
    int screenHeight() const;

    // Destroys every object, call, routine and tween, and resets the clocks and
    // input; sprites stay. Tests use it between cases; call it between frames
    // (objects are freed at once, so no scene code may be running).
    void Reset();

    SpriteRegistry& sprites();
    EngineState& state() { return *state_; }

    // Quit request (the game asks, the backend reads).
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    std::unique_ptr<EngineState> state_;
    Engine* previous_ = nullptr;
    bool quitRequested_ = false;
};

}  // namespace engine
