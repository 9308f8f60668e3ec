#pragma once
#include <SDL_audio.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Platform.h"

namespace engine::sdl {

// One effect sounding: its samples (mono) and the next one to play.
struct Voice {
    const std::vector<int16_t>* samples = nullptr;
    size_t next = 0;
};

// Adds the voices' next `frames` samples into `out` (interleaved stereo 16-bit, the same
// sample on both sides) at `volume` 0..1, saturating at the 16-bit range. Voices that
// have played all their samples leave the list.
void MixVoices(std::vector<Voice>& voices, float volume, int16_t* out, int frames);

// Sound through SDL's audio device with a small mixer of its own: the effects are made by
// code and only ever played whole, a few at a time. Without an audio device (a server,
// Xvfb, CI) Open() fails quietly and every call is a no-op; the volume is still
// remembered.
class SdlAudio final : public Audio {
public:
    // Effects sounding at once; one more is dropped.
    static constexpr int kVoices = 16;

    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the device and synthesises the effects; false when there is no device.
    bool Open();
    void Close();
    bool IsOpen() const { return device_ != 0; }

    void Play(std::string_view sound) override;
    void SetMasterVolume(float volume) override;
    float MasterVolume() const override { return volume_; }
    // Effects sounding now.
    int Playing() const;

private:
    static void callback(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    float volume_ = 1.0f;  // read by the device's thread under its lock
    std::map<std::string, std::vector<int16_t>, std::less<>> effects_;
    std::vector<Voice> voices_;  // the device's lock guards it
};

}  // namespace engine::sdl
