#pragma once
// Frames of the table's effects, drawn by code and kept in the sprite registry under
// fixed names, so asking twice returns the same pictures.
#include <vector>

#include "engine/Math.h"
#include "engine/Sprite.h"

namespace lumora::shell {

// The splash: a sun rising out of the dark and opening its rays; the last frame holds.
std::vector<engine::SpritePtr> LogoFrames();
// One burst of a firework in white (tinted by the image colour): sparks fly out,
// trail and fade; the last frame is empty.
std::vector<engine::SpritePtr> FireworkFrames();
// A soft glow that breathes around a seat's name while it is that seat's turn.
std::vector<engine::SpritePtr> TurnMarkerFrames();

// A plain card back for the deal when the card pictures are not loaded (design 0 or 1).
engine::SpritePtr PlainCardBack(int design);
// A soft round glow, white, for markers (tinted by the image colour).
engine::SpritePtr SoftSpot(int diameter);

// Colours of the fireworks of one win, all clearly different.
std::vector<engine::Color> FireworkColors();

}  // namespace lumora::shell
