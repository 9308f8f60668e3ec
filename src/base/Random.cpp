#include "base/Random.h"

namespace lumora {

std::mt19937_64& Random::engine() {
    // One per thread: the self-play tournament plays matches on several threads, each
    // seeding its own; the game itself draws on one thread only.
    thread_local std::mt19937_64 generator{std::random_device{}()};
    return generator;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Rejection sampling by hand rather than std::uniform_int_distribution, whose
    // output differs between standard libraries: a seed must replay the same game
    // on every platform.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t draw;
    do {
        draw = engine()();
    } while (draw >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(draw % span));
}

void Random::Seed(uint64_t seed) { engine().seed(seed); }

void Random::SeedFromDevice() { engine().seed(std::random_device{}()); }

}  // namespace lumora
