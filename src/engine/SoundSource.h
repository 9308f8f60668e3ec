#pragma once
// A sound attached to a scene object and played by name through the engine's
// audio. Cloning the object clones the sound, so one source can sound several
// times over itself (the lay-down sound of each meld of an opening).
#include <string>

#include "engine/GameObject.h"

class SoundSource : public engine::Component {
public:
    SoundSource() = default;
    explicit SoundSource(std::string clipName) : clip(std::move(clipName)) {}
    SoundSource(const SoundSource& other) : engine::Component(other), clip(other.clip) {}

    std::string clip;  // name of the effect in the engine's audio

    // Plays at once. Playing the same source twice in one frame restarts it, which
    // sounds like one play, so the second call is dropped.
    void Play();
    // Plays after `seconds` of game time; nothing plays once the object is gone.
    void PlayDelayed(float seconds);

private:
    long long lastPlayedFrame_ = -1;
};
