#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/Platform.h"

struct Mix_Chunk;

namespace engine::sdl {

// Sound through SDL_mixer. Without an audio device (a server, Xvfb, CI) Open() fails
// quietly and every call is a no-op; the volume is still remembered.
class SdlAudio final : public Audio {
public:
    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the device and synthesises the effects; false when there is no device.
    bool Open();
    void Close();
    bool IsOpen() const { return open_; }

    void Play(std::string_view sound) override;
    void SetMasterVolume(float volume) override;
    float MasterVolume() const override { return volume_; }

private:
    void applyVolume();

    bool open_ = false;
    float volume_ = 1.0f;
    std::map<std::string, Mix_Chunk*, std::less<>> chunks_;
};

}  // namespace engine::sdl
