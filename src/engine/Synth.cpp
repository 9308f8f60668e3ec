#include "engine/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Platform.h"

namespace engine {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// xorshift32: a noise source of our own, apart from the game's random numbers.
class Noise {
public:
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    uint32_t state_ = 0x9e3779b9u;
};

// Mixes into a float buffer; converted to 16 bits at the end.
struct Buffer {
    int rate;
    std::vector<double> data;

    Buffer(int sampleRate, double seconds)
        : rate(sampleRate), data(static_cast<size_t>(seconds * sampleRate), 0.0) {}

    size_t at(double seconds) const { return static_cast<size_t>(seconds * rate); }
};

// A short filtered-noise burst: the snap of a card on felt.
void addFlip(Buffer& b, double start, double length, double gain, Noise& noise) {
    double low = 0.0;
    const size_t from = b.at(start);
    const size_t count = b.at(length);
    for (size_t i = 0; i < count && from + i < b.data.size(); ++i) {
        const double t = static_cast<double>(i) / b.rate;
        const double progress = static_cast<double>(i) / count;
        // The filter opens then closes: a soft "fft" with a brighter middle.
        const double cutoff = 0.08 + 0.35 * std::sin(std::numbers::pi * progress);
        low += cutoff * (noise.next() - low);
        const double envelope = std::min(1.0, t / 0.003) * std::exp(-progress * 4.0);
        b.data[from + i] += gain * envelope * low;
    }
}

// Noise through a slowly opening filter under a soft swell: a card sliding on cloth.
void addSlide(Buffer& b, double start, double length, double gain, Noise& noise) {
    double low = 0.0;
    const size_t from = b.at(start);
    const size_t count = b.at(length);
    for (size_t i = 0; i < count && from + i < b.data.size(); ++i) {
        const double progress = static_cast<double>(i) / count;
        const double cutoff = 0.04 + 0.16 * progress;
        low += cutoff * (noise.next() - low);
        const double envelope = std::pow(std::sin(std::numbers::pi * progress), 1.5);
        b.data[from + i] += gain * envelope * low;
    }
}

// A low, fast-dying knock: a card landing on a pile or the table.
void addThud(Buffer& b, double start, double frequency, double gain) {
    const size_t from = b.at(start);
    const size_t count = b.at(0.08);
    for (size_t i = 0; i < count && from + i < b.data.size(); ++i) {
        const double t = static_cast<double>(i) / b.rate;
        const double envelope = std::min(1.0, t / 0.002) * std::exp(-t * 45.0);
        // The pitch drops a little as it dies, like a body hitting felt.
        const double f = frequency * (1.0 - 0.3 * t / 0.08);
        b.data[from + i] += gain * envelope * std::sin(kTwoPi * f * t);
    }
}

void addTone(Buffer& b, double start, double length, double frequency, double gain, double decay) {
    const size_t from = b.at(start);
    const size_t count = b.at(length);
    for (size_t i = 0; i < count && from + i < b.data.size(); ++i) {
        const double t = static_cast<double>(i) / b.rate;
        const double attack = std::min(1.0, t / 0.005);
        const double release = std::min(1.0, (length - t) / 0.02);
        const double envelope = attack * std::max(0.0, release) * std::exp(-t * decay);
        const double phase = kTwoPi * frequency * t;
        // A fundamental with a quiet octave gives a bell-like, not a beep-like, tone.
        b.data[from + i] += gain * envelope * (std::sin(phase) + 0.3 * std::sin(2.0 * phase));
    }
}

std::vector<int16_t> finish(const Buffer& b) {
    std::vector<int16_t> out(b.data.size());
    double peak = 0.0;
    for (double v : b.data) peak = std::max(peak, std::abs(v));
    const double scale = peak > 0.0 ? 0.8 / peak : 0.0;  // normalise to leave headroom
    for (size_t i = 0; i < out.size(); ++i) {
        // The last 5 ms fade out so no effect ends on a click.
        const size_t left = out.size() - i;
        const double tail = std::min(1.0, static_cast<double>(left) / (0.005 * b.rate));
        out[i] = static_cast<int16_t>(std::lround(b.data[i] * scale * tail * 32767.0));
    }
    return out;
}

}  // namespace

std::vector<int16_t> SynthesizeEffect(std::string_view name, int sampleRate) {
    if (sampleRate <= 0) return {};
    Noise noise;
    if (name == sounds::Click) {
        Buffer b(sampleRate, 0.04);
        addTone(b, 0.0, 0.04, 1800.0, 1.0, 120.0);
        addFlip(b, 0.0, 0.01, 0.5, noise);
        return finish(b);
    }
    if (name == sounds::CardFlip) {
        Buffer b(sampleRate, 0.09);
        addFlip(b, 0.0, 0.09, 1.0, noise);
        return finish(b);
    }
    if (name == sounds::Shuffle) {
        // A riffle: many flips, closer together towards the end.
        Buffer b(sampleRate, 0.75);
        double t = 0.0;
        for (int i = 0; i < 16 && t < 0.68; ++i) {
            addFlip(b, t, 0.06, 0.6 + 0.4 * std::abs(noise.next()), noise);
            t += 0.055 - 0.002 * i;
        }
        return finish(b);
    }
    if (name == sounds::Chime) {
        Buffer b(sampleRate, 0.8);
        addTone(b, 0.0, 0.8, 880.0, 1.0, 5.0);
        addTone(b, 0.0, 0.8, 1318.5, 0.5, 6.0);
        return finish(b);
    }
    if (name == sounds::Draw) {
        Buffer b(sampleRate, 0.16);
        addSlide(b, 0.0, 0.16, 1.0, noise);
        return finish(b);
    }
    if (name == sounds::Discard) {
        // Turned over in the air, then it lands.
        Buffer b(sampleRate, 0.17);
        addFlip(b, 0.0, 0.07, 0.8, noise);
        addThud(b, 0.065, 150.0, 1.0);
        addFlip(b, 0.065, 0.02, 0.3, noise);
        return finish(b);
    }
    if (name == sounds::LayDown) {
        // Three cards put down one after another, each a tap and a knock.
        Buffer b(sampleRate, 0.3);
        for (int i = 0; i < 3; ++i) {
            addFlip(b, 0.07 * i, 0.035, 0.6, noise);
            addThud(b, 0.07 * i + 0.01, 190.0 - 15.0 * i, 0.8);
        }
        return finish(b);
    }
    if (name == sounds::Lose) {
        // G4 E-flat4 D4, then a held C4: falling, in a minor key.
        Buffer b(sampleRate, 1.05);
        const double notes[] = {392.0, 311.13, 293.66};
        for (int i = 0; i < 3; ++i) addTone(b, 0.18 * i, 0.2, notes[i], 1.0, 5.0);
        addTone(b, 0.54, 0.51, 261.63, 1.0, 3.0);
        addTone(b, 0.54, 0.51, 311.13, 0.35, 3.5);
        return finish(b);
    }
    if (name == sounds::WinJingle) {
        // C5 E5 G5, then a held C6 with its fifth.
        Buffer b(sampleRate, 1.1);
        const double notes[] = {523.25, 659.25, 783.99};
        for (int i = 0; i < 3; ++i) addTone(b, 0.14 * i, 0.16, notes[i], 1.0, 6.0);
        addTone(b, 0.42, 0.68, 1046.5, 1.0, 3.0);
        addTone(b, 0.42, 0.68, 1568.0, 0.4, 3.5);
        return finish(b);
    }
    return {};
}

}  // namespace engine
