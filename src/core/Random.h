#pragma once
#include <cstdint>
#include <random>

namespace lumora {

// The game's one random source: integers in a half-open range. Seeded with
// --seed a whole game can be replayed; otherwise it is seeded from the device.
class Random {
public:
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);

    static void Seed(uint64_t seed);
    static void SeedFromDevice();

private:
    static std::mt19937_64& engine();
};

}  // namespace lumora
