#pragma once
// The table's small visual components: the splash logo, sliding pop-up panels over a
// darkening backdrop, looping pictures, a back-and-forth slide and the fireworks of a
// won match. Each is driven by a repeating call or by tweens and changes no rule state.
#include <functional>
#include <string>
#include <vector>

#include "engine/Components.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "scene/TableFrame.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

// The splash: plays its frames once per launch, fades out and hands over to the
// start of the match (StartSequence::PlayAfterSplashScreenAnimation).
class LogoAnimator : public engine::Component {
public:
    // Screens this narrow (in pixels) or narrower skip the splash.
    static constexpr int kNarrowScreen = 748;
    static constexpr float kFirstFrameDelay = 0.01f;
    static constexpr float kFrameInterval = 0.04f;
    static constexpr float kFadeDelay = 1.0f;
    static constexpr float kFadeTime = 2.0f;

    std::vector<engine::SpritePtr> animationSprites;
    engine::Handle<engine::Image> childImage;  // where the frames are shown
    engine::Handle<engine::Text> title;        // the name under the logo; fades with it
    std::string splashSound;                   // empty: silent
    bool splashScreenIsActivated = true;
    int i = 0;  // next frame
    // Given by the start-up that the splash hands over to: whether the splash has
    // played already in this run (it then ends at once), and what its end starts.
    std::function<bool()> alreadyPlayed;
    std::function<void()> ended;

    void Start() override;
    // Ends the splash now: starts the match, marks the splash as played, hides the logo.
    void Finish();
    bool finished() const { return finished_; }

private:
    void ShowNextFrame();
    bool finished_ = false;
};

// A pop-up panel: its own image darkens the table behind it while `child` slides in,
// and both go away again when it is sent down.
class PanelAnimator : public engine::Component {
public:
    engine::Handle<engine::GameObject> child;  // the sliding content
    engine::Vec2 firstPos;                     // hidden local position of `child`
    engine::Vec2 referancePos;                 // shown local position
    engine::Vec2 sendDownPosition;             // where SendItDown takes it
    float panelAnimationTime = 0.5f;           // seconds
    engine::Handle<engine::Image> shadow;      // the panel's own image: the backdrop
    float shadowOpenAlpha = 170.0f;            // backdrop alpha when open, 0..255

    void Awake() override;
    // The panel became visible: backdrop fades in, content slides to referancePos.
    void OnEnable() override;
    // The panel was hidden by any means: the content is back at firstPos.
    void OnDisable() override;
    // Closes the panel: backdrop fades out, content slides to sendDownPosition, then
    // the content jumps back to firstPos and the panel is hidden.
    void SendItDown();
    // Closes the panel by sliding the content back to firstPos, then hides it.
    void SendItBackToFirstPos();
    // Whether a close is under way (the panel is still shown until it ends).
    bool closing() const { return closing_; }

private:
    void killTweens();
    void hide();
    bool closing_ = false;
};

// Looping pictures: from 0.1 s after it starts, the next frame every 0.03 s; the last
// frame is never shown (the loop restarts at frame 0 instead).
class SpriteAnimator : public engine::Component {
public:
    static constexpr float kFirstFrameDelay = 0.1f;
    static constexpr float kFrameInterval = 0.03f;

    std::vector<engine::SpritePtr> animationSprites;
    engine::Handle<engine::Image> childImage;
    int i = 0;  // next frame

    void Start() override;
    // A hidden picture is not animated: the repeating call stops while the object is
    // switched off (the seats' turn markers are off most of the time) and resumes
    // from the same frame when it is shown again.
    void OnEnable() override;
    void OnDisable() override;

private:
    void AnimateSprite();
    void schedule();
    bool running_ = false;  // Start has run
};

// Slides its object between where it starts and the far-end marker (moved onto the
// line of motion), easing at both ends, on the time since launch. Its two ends are
// fixed when it starts, so the hint arrow keeps its own tween legs: the arrow moves
// between other markers for each hint and each hand.
class SlideBackFore : public engine::Component {
public:
    enum class AnimationType { Horizontal = 0, Vertical = 1 };

    AnimationType animType = AnimationType::Horizontal;
    engine::Handle<engine::GameObject> farEnd;
    float secondsForOneLength = 1.1f;

    void Start() override;
    void Update() override;

    engine::Vec2 startPosition() const { return start_; }
    engine::Vec2 endPosition() const { return end_; }
    // Where the object is at `seconds` since launch.
    engine::Vec2 PositionAt(double seconds) const;

private:
    engine::Vec2 start_;
    engine::Vec2 end_;
    bool ready_ = false;
};

// One image of a firework burst: plays its frames every 0.07 s; at the end of a burst
// the first image of the firework moves the whole burst to a free position.
class Fireworks : public engine::Component {
public:
    static constexpr float kFirstFrameDelay = 0.01f;
    static constexpr float kFrameInterval = 0.07f;

    std::vector<engine::SpritePtr> animationSprites;
    engine::Handle<engine::Image> childImage;
    int i = 0;  // next frame

    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void ShowNextFrame();
};

// Spawns the fireworks of a won match, `timeForInstantiate` apart, each at its own
// free position and in its own colour. Enabled to start; ResetFireworks clears it.
class FireworksSpawner : public engine::Component {
public:
    static constexpr int kFireworksPerWin = 4;
    static inline FireworksSpawner* instance = nullptr;

    engine::Handle<engine::GameObject> fireworksTemplate;   // three child images with Fireworks
    engine::Handle<engine::GameObject> parentForFireworks;  // the canvas; root when empty
    // The table's frame, whose options pop-up stays above the fireworks (none: no pop-up).
    engine::PartHandle<TableFrame> frame;
    std::vector<engine::Handle<engine::GameObject>> fireworksTransformList;  // free positions
    std::vector<engine::Handle<engine::GameObject>> fireworksTransformListHolder;
    std::vector<engine::Color> fireworksColors;  // free colours
    std::vector<engine::Color> fireWorksColorsHolder;
    int fireworksCount = 0;  // still to spawn
    float timer = 0.0f;
    float timeForInstantiate = 0.6f;

    FireworksSpawner() { instance = this; }
    FireworksSpawner(const FireworksSpawner&) = delete;
    ~FireworksSpawner() override;

    void Update() override;
    // Destroys the fireworks on the table, disables the spawner, refills the free
    // positions and colours and sets up the next win's four fireworks.
    void Reset();
    // One firework now (the spawner's step calls it when the timer is due).
    engine::GameObject* Spawn();
    // Takes a free position uniformly from the whole list (refilled from the
    // fireworks on the table when empty); null when there is none at all.
    engine::GameObject* TakeAnyFreePosition();
};

// Tag of every spawned firework.
inline constexpr char kFireWorksTag[] = "FireWorks";
