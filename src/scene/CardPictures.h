#pragma once
// The pictures the table shows, looked up by name. One place, so the table does
// not care whether a picture is painted art or a stand-in.
#include <string_view>

#include "engine/Sprite.h"

namespace lumora::shell {

// Full-size face by Card.cardFileName ("joker", "karo_1" .. "maca_13"); null
// when there is none (the image then stays empty).
engine::SpritePtr CardPicture(std::string_view cardFileName);
// The small face of a table meld card.
engine::SpritePtr SmallCardPicture(std::string_view cardFileName);
// Card back 0 or 1, full size.
engine::SpritePtr BackPicture(int design);
// The table felt, stretched over the canvas.
engine::SpritePtr FeltPicture();

}  // namespace lumora::shell
