#include "engine/SoundSource.h"

#include "engine/Platform.h"
#include "engine/Time.h"

void SoundSource::Play() {
    const long long frame = engine::Time::frameCount();
    if (frame == lastPlayedFrame_) return;
    lastPlayedFrame_ = frame;
    if (!clip.empty()) engine::Sound().Play(clip);
}

void SoundSource::PlayDelayed(float seconds) {
    if (seconds <= 0.0f) {
        Play();
        return;
    }
    // Bound to this component: destroying the object cancels the pending play.
    engine::Invoke(this, "PlayDelayed", seconds, [this] { Play(); });
}
