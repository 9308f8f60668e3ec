#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#ifdef __linux__
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cmath>

#include "log/Log.h"
#include "engine/sdl/Synth.h"

namespace engine::sdl {
namespace {
constexpr int kSampleRate = 44100;
constexpr int kChannels = 16;  // enough for a shuffle under flips and clicks

#ifdef __linux__
void silentAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// ALSA writes a page of configuration errors to stderr when the machine has no sound
// card (servers, Xvfb, CI). SDL loads ALSA itself; giving the library a silent error
// handler first leaves the one "sound off" line below as the only word about it.
void quietAlsa() {
#ifdef __linux__
    static void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);  // kept loaded
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(&silentAlsaError);
    }
#endif
}
}  // namespace

SdlAudio::~SdlAudio() {
    Close();
}

bool SdlAudio::Open() {
    if (open_) return true;
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        lumora::log::info(std::string("sound off: ") + SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        lumora::log::info(std::string("sound off: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    for (std::string_view name : sounds::All) {
        const auto wav = WavFile(SynthesizeEffect(name, kSampleRate), kSampleRate);
        // The mixer converts the mono file to the device format and owns the copy.
        Mix_Chunk* chunk =
            Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        if (!chunk) {
            lumora::log::warning(std::string("sound ") + std::string(name) + ": " + Mix_GetError());
            continue;
        }
        chunks_.emplace(std::string(name), chunk);
    }
    applyVolume();
    return true;
}

void SdlAudio::Close() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

void SdlAudio::Play(std::string_view sound) {
    if (!open_ || volume_ <= 0.0f) return;
    const auto it = chunks_.find(sound);
    if (it == chunks_.end()) return;
    Mix_PlayChannel(-1, it->second, 0);  // every channel busy: the effect is dropped
}

void SdlAudio::SetMasterVolume(float volume) {
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    applyVolume();
}

void SdlAudio::applyVolume() {
    if (!open_) return;
    Mix_Volume(-1, static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME)));
}

}  // namespace engine::sdl
