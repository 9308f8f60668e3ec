/*
 * Hands out solid-colour sprites for card faces, card backs and the felt, kept in the engine's
 * sprite registry under a prefix plus the file name or design number. The public functions choose
 * name, size and colour, and standIn looks the name up before registering it. An empty file name
 * or a design outside 0..1 gives nullptr.
 */
#include "shell/CardPictures.h"

#include <string>

#include "shell/Layout.h"

namespace lumora::shell {

namespace {

// Plain coloured stand-ins, used until painted card art is registered.
engine::SpritePtr standIn(const std::string& name, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    // Size and colour count only while the name is new, so the two card sizes need different
    // prefixes.
    engine::SpritePtr s = engine::Sprites().Find(name);
    if (!s) s = engine::Sprites().AddSolid(name, w, h, r, g, b);
    return s;
}

}  // namespace

engine::SpritePtr CardPicture(std::string_view cardFileName) {
    if (cardFileName.empty()) return nullptr;
    return standIn("StandIn_" + std::string(cardFileName), static_cast<int>(layout::kCardWidth),
                   static_cast<int>(layout::kCardHeight), 250, 248, 240);
}

engine::SpritePtr SmallCardPicture(std::string_view cardFileName) {
    if (cardFileName.empty()) return nullptr;
    return standIn("StandInSmall_" + std::string(cardFileName),
                   static_cast<int>(layout::kSmallCardWidth),
                   static_cast<int>(layout::kSmallCardHeight), 250, 248, 240);
}

engine::SpritePtr BackPicture(int design) {
    if (design < 0 || design > 1) return nullptr;
    return standIn("StandInBack_" + std::to_string(design), static_cast<int>(layout::kCardWidth),
                   static_cast<int>(layout::kCardHeight), design == 0 ? 170 : 40,
                   design == 0 ? 40 : 70, design == 0 ? 50 : 160);
}

engine::SpritePtr FeltPicture() {
    return standIn("StandInFelt", 16, 9, 24, 110, 60);
}

}  // namespace lumora::shell
