#pragma once
// Screenshots as PNG files, written with zlib alone: the window needs no image library.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::sdl {

// The PNG file of an RGBA picture (rows top first, width * height * 4 bytes); empty when
// the sizes do not match the pixels or compression fails.
std::vector<uint8_t> EncodePng(const uint8_t* rgba, int width, int height);

// Writes EncodePng's file to `path`; false when it could not be made or written.
bool WritePng(const std::string& path, const uint8_t* rgba, int width, int height);

}  // namespace engine::sdl
