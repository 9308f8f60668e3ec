#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// The game's sound effects, made by code: mono 16-bit samples at `sampleRate`.
// Unknown names give no samples. Deterministic (own noise source, so playing a sound
// never moves the game's seeded random sequence).
std::vector<int16_t> SynthesizeEffect(std::string_view name, int sampleRate);

}  // namespace engine
