#pragma once
// The table's start-up: the creation and scene-start steps, the opening card and the
// deal before every hand, the frame step (home and back keys, the pop-up on top, the
// drag highlight), pausing and quitting. The controller's Start, Update and
// OnApplicationPause (what the engine calls) hand over to it.
#include <string>
#include <vector>

#include "engine/Components.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Sprite.h"

class GameManager;
class LogoAnimator;

class StartSequence {
public:
    explicit StartSequence(GameManager& gm) : gm_(gm) {}
    StartSequence(const StartSequence&) = delete;
    StartSequence& operator=(const StartSequence&) = delete;
    StartSequence(StartSequence&&) = delete;
    StartSequence& operator=(StartSequence&&) = delete;

    // --- Start-up, frame loop, pause (src/shell/startup.cpp).
    // The opening card and the deal before every hand; the shell scene turns it on
    // (a bare table starts its hands at once).
    bool animateOnStart = false;
    // Off: the controller does not start the first hand itself (tests call
    // AfterStartAnimation or PlayAfterSplashScreenAnimation when they want).
    bool startOnCreate = true;
    bool isGameStartSequenceRunning = false;  // from the start request to AfterStartAnimation
    // A start asked for (by a splash skipped at once) before the creation step ran: the
    // creation step starts the match after its own set-up, which would otherwise cut the
    // start short or run it a second time.
    bool startRequestedBeforeCreation = false;
    bool creationStepDone = false;
    bool splashScreen = true;           // the logo still to play before the first deal
    bool isGameServicesLoaded = false;  // the first start has finished
    // An unfinished saved match is offered ("continue" or "new match") before it is
    // continued; off, it is continued at once (watched, autoplayed and test runs).
    bool askBeforeContinuing = false;
    engine::SpritePtr backSprite_0;  // the two card backs
    engine::SpritePtr backSprite_1;
    std::string longShuffle = "shuffle";  // the deal's sound
    float startingAnimationLenght = 0.11f;  // seconds per dealt card

    // Creation step and scene-start step, in that order, before the first frame.
    void Start();
    // The frame step: home key, pop-up on top, drag highlight, back key.
    void Update();
    // The application goes to the background (true) or comes back (false).
    void OnApplicationPause(bool pauseStatus);
    void AppQuit();
    void PlayAfterSplashScreenAnimation();
    // The splash hands over to this start-up: it asks whether it has played already
    // and starts the match when it ends.
    void AttachSplash(LogoAnimator& logo);
    void AnimateLastSiblingBeforeAnimateOnStart(bool isSplashPlayed);
    void AnimateOnStartOfGame(engine::GameObject* destroyCard);
    // Plays the start animation, which ends in AfterStartAnimation.
    void PlayStartAnimation();
    // Starts the match (no hand played yet) or the next hand.
    void AfterStartAnimation();
    void SetDefaultFrameRate(int frameRate);
    void ClearTweens();
    void ClearTweenCache();
    void NotificationPermission();
    void CheckAndroidVersionForNotificationPermission();
    // The back key's question; its "Evet" quits.
    void ShowQuitAlert();

private:
    GameManager& gm_;
};
