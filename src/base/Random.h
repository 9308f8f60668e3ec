#pragma once
#include <cstdint>
#include <random>

namespace lumora {

// The game's one random source: integers in a half-open range. Seeded with
// --seed a whole game can be replayed; otherwise it is seeded from the device. Each
// thread has its own (seeded on that thread).
class Random {
public:
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);

    static void Seed(uint64_t seed);
    static void SeedFromDevice();

private:
    static std::mt19937_64& engine();
};

// SplitMix64's mixing step: a well-spread 64-bit value from a counter or a seed, for
// the drivers' own choices, which must leave the game's random source alone.
constexpr uint64_t SplitMix64(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace lumora
