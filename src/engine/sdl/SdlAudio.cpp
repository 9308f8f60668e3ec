#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#ifdef __linux__
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Synth.h"
#include "log/Log.h"

namespace engine::sdl {
namespace {
constexpr int kSampleRate = 44100;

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

void MixVoices(std::vector<Voice>& voices, float volume, int16_t* out, int frames) {
    const int gain = static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 256.0f));
    for (Voice& v : voices) {
        const auto& samples = *v.samples;
        const size_t n = std::min(static_cast<size_t>(frames), samples.size() - v.next);
        for (size_t i = 0; i < n; ++i) {
            const int s = samples[v.next + i] * gain / 256;
            for (int side = 0; side < 2; ++side) {
                int16_t& o = out[2 * i + side];
                o = static_cast<int16_t>(std::clamp(o + s, -32768, 32767));
            }
        }
        v.next += n;
    }
    std::erase_if(voices, [](const Voice& v) { return v.next >= v.samples->size(); });
}

SdlAudio::~SdlAudio() {
    Close();
}

void SdlAudio::OpenInBackground() {
    settle();
    if (device_) return;
    opened_ = false;
    opener_ = SDL_CreateThread(
        [](void* self) {
            auto* audio = static_cast<SdlAudio*>(self);
            audio->Open();
            audio->opened_ = true;
            return 0;
        },
        "audio-open", this);
    if (!opener_) Open();  // no thread to be had: open here, as before
}

void SdlAudio::Poll() {
    if (opener_) {
        if (!opened_) return;
        settle();
    }
    for (const std::string& sound : pending_) start(sound);
    pending_.clear();
}

bool SdlAudio::Open() {
    if (device_) return true;
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        lumora::log::info(std::string("sound off: ") + SDL_GetError());
        return false;
    }
    // Stereo 16-bit at 44.1 kHz whatever the device does: SDL converts if it must.
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudio::callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!device_) {
        lumora::log::info(std::string("sound off: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    for (std::string_view name : sounds::All) {
        auto samples = SynthesizeEffect(name, kSampleRate);
        if (samples.empty()) {
            lumora::log::warning("sound " + std::string(name) + ": nothing made");
            continue;
        }
        effects_.emplace(std::string(name), std::move(samples));
    }
    voices_.reserve(kVoices);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::Close() {
    settle();
    pending_.clear();
    if (!device_) return;
    SDL_CloseAudioDevice(device_);  // waits for the callback to return
    device_ = 0;
    voices_.clear();
    effects_.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::callback(void* self, Uint8* stream, int bytes) {
    auto* audio = static_cast<SdlAudio*>(self);
    std::memset(stream, 0, static_cast<size_t>(bytes));
    MixVoices(audio->voices_, audio->volume_.load(), reinterpret_cast<int16_t*>(stream),
              bytes / static_cast<int>(2 * sizeof(int16_t)));
}

void SdlAudio::Play(std::string_view sound) {
    Poll();
    if (opener_) {
        // Still opening: played once it is open, a moment late rather than not at all.
        if (static_cast<int>(pending_.size()) < kVoices) pending_.emplace_back(sound);
        return;
    }
    start(sound);
}

void SdlAudio::start(std::string_view sound) {
    if (!device_ || volume_.load() <= 0.0f) return;
    const auto it = effects_.find(sound);
    if (it == effects_.end()) return;
    SDL_LockAudioDevice(device_);
    // Every voice busy: the effect is dropped.
    if (static_cast<int>(voices_.size()) < kVoices) voices_.push_back({&it->second, 0});
    SDL_UnlockAudioDevice(device_);
}

int SdlAudio::Playing() const {
    settle();
    if (!device_) return 0;
    SDL_LockAudioDevice(device_);
    const int n = static_cast<int>(voices_.size());
    SDL_UnlockAudioDevice(device_);
    return n;
}

void SdlAudio::SetMasterVolume(float volume) {
    // Atomic, so it never waits for a device still opening.
    volume_.store(std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f));
}

}  // namespace engine::sdl
