#pragma once
#include <SDL_audio.h>
#include <SDL_thread.h>

#include <atomic>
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
    // The same on a thread of its own: opening a device can take a tenth of a second,
    // which the first picture need not wait for. Effects played meanwhile start once it
    // is open (see Poll); IsOpen, Playing and Close wait for it.
    void OpenInBackground();
    // Once a background open has finished, starts the effects played while it ran.
    // Call once per frame.
    void Poll();
    void Close();
    bool IsOpen() const {
        settle();
        return device_ != 0;
    }

    void Play(std::string_view sound) override;
    void SetMasterVolume(float volume) override;
    float MasterVolume() const override { return volume_.load(); }
    // Effects sounding now.
    int Playing() const;

private:
    static void callback(void* self, Uint8* stream, int bytes);
    // Waits for a background open, if one runs.
    void settle() const {
        if (opener_) SDL_WaitThread(opener_, nullptr);
        opener_ = nullptr;
    }
    void start(std::string_view sound);

    // A background open that was started and not yet waited for. An SDL thread, not a
    // std::thread: SDL frees what it keeps per thread (its error text) only for its own.
    mutable SDL_Thread* opener_ = nullptr;
    std::atomic<bool> opened_{false};   // the background open has finished
    std::vector<std::string> pending_;  // played while it ran
    SDL_AudioDeviceID device_ = 0;
    std::atomic<float> volume_ = 1.0f;  // read by the device's thread
    std::map<std::string, std::vector<int16_t>, std::less<>> effects_;
    std::vector<Voice> voices_;  // the device's lock guards it
};

}  // namespace engine::sdl
