#pragma once
// The card pictures of the run: every face at rack size and at table-meld size, and
// the two back designs. They are painted by code once per process (the first holder
// pays for it) and registered in the sprite registry of the current engine.
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "scene/CardArt.h"

class AllCardsHolder : public engine::Component {
  public:
    // The live holder; card objects look their pictures up through it.
    static inline AllCardsHolder* instance = nullptr;

    // Picture sizes in canvas pixels. Rack cards and discards (scaled 0.6) use the full
    // size; table melds use the small size at scale 1 when the table's small-card width
    // is kSmallCardWidth, so they are copied 1:1 and stay sharp.
    static constexpr int kCardWidth = 120;
    static constexpr int kCardHeight = 168;
    static constexpr int kSmallCardWidth = 60;
    static constexpr int kSmallCardHeight = 84;
    static constexpr int kBackCount = 2;  // "BackCard_0", "BackCard_1"

    // Registry names of the small pictures: this prefix and the card's file name
    // (the full-size ones are registered under the file name itself).
    static constexpr std::string_view kSmallPrefix = "small_";

    // Full-size faces in card-code order (codes 0..51, then the joker), each named like
    // the card's cardFileName ("karo_1" .. "maca_13", "joker").
    std::vector<engine::SpritePtr> cards_spriteSheet;
    // Small faces in the same order; each picture's name() is kSmallPrefix + file name.
    std::vector<engine::SpritePtr> smallCardsSheet;
    // "BackCard_0" (red) and "BackCard_1" (blue), full size.
    std::array<engine::SpritePtr, kBackCount> backSprites{};

    AllCardsHolder() = default;
    AllCardsHolder(const AllCardsHolder&) = delete;

    // A second holder removes itself and changes nothing; the first becomes instance
    // and fills the sheets.
    void Awake() override;
    void OnDestroy() override;

    // The full-size picture whose name is `cardFileName`; null when there is none.
    engine::SpritePtr Card(std::string_view cardFileName) const;
    // The small picture for `cardFileName` (the plain file name, without the prefix).
    engine::SpritePtr SmallCard(std::string_view cardFileName) const;
    // "BackCard_" + design; null outside 0..kBackCount-1.
    engine::SpritePtr Back(int design) const;

    // The style the faces are drawn in (the stored four-colour and large-card options
    // when the holder wakes). Changing it swaps the sheets, and every image in the scene
    // that shows a face gets the same card's face in the new style at once. The faces
    // of a style other than the default are painted the first time it is wanted.
    const art::FaceStyle& faceStyle() const { return style_; }
    void SetFaceStyle(const art::FaceStyle& style);

    // The holder, made on its own object "AllCardsHolder" under the canvas when there is
    // none yet.
    static AllCardsHolder* Create();

    // Start-up figures of this process: how long painting the card pictures took and
    // the bytes of pixels they hold (both paint them first if nobody has yet).
    static double paintMilliseconds();
    static size_t pixelBytes();

  private:
    struct Sheets {
        std::vector<engine::SpritePtr> full, small;
    };
    Sheets& sheetsOf(const art::FaceStyle& style);

    std::unordered_map<std::string, size_t> index_;  // file name -> sheet position
    art::FaceStyle style_;
    std::vector<std::pair<art::FaceStyle, Sheets>> styles_;  // this engine's copies, by style
};
