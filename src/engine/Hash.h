#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace engine {

// A hash over raw bytes, enough to tell one frame's picture from the next: eight bytes
// a step (every step is one-to-one on the state, so a changed word always changes it),
// FNV-1a over the rest. The whole draw list goes through it every frame; the hashes are
// only compared within one process, never stored.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (; n >= 8; b += 8, n -= 8) {
            uint64_t w;
            std::memcpy(&w, b, 8);
            h = (h ^ w) * 0x9E3779B97F4A7C15ull;
            h ^= h >> 29;
        }
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    template <typename T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
};

}  // namespace engine
