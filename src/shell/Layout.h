#pragma once
// Where everything on the table stands: the one place to change the layout.
// Canvas coordinates, 1920x1080, y up, origin at the bottom-left corner. The
// layout is drawn for a right-handed player (closed deck on the left, discard
// pile on the right); ChangeHand mirrors the deck, the pile and the hints.
#include "engine/Math.h"

namespace lumora::layout {

inline constexpr float kCanvasWidth = 1920.0f;
inline constexpr float kCanvasHeight = 1080.0f;

// Card pictures: full size on the rack, discards at kDiscardScale, table melds
// at the small size (the table area is 14 small cards wide, so they draw 1:1).
inline constexpr float kCardWidth = 120.0f;
inline constexpr float kCardHeight = 168.0f;
inline constexpr float kSmallCardWidth = 60.0f;
inline constexpr float kSmallCardHeight = 84.0f;
inline constexpr float kDiscardScale = 0.6f;
inline constexpr float kDeckScale = 0.8f;
inline constexpr float kIndicatorScale = 0.6f;
inline constexpr float kIndicatorRaise = 90.0f;  // indicator sticks out above the deck
inline constexpr float kSeatStackScale = 0.55f;  // a bot's stack of cards

// Rack: the arc's top at the centre (the anchor panel), sinking by
// kReferenceImageHeight * 0.55 towards the edges; rows go down from there.
inline constexpr engine::Vec2 kRackAnchor{960.0f, 380.0f};
inline constexpr float kReferenceImageHeight = 200.0f;
// Scene offset of the upper row line from the anchor (see GetYValuesOfCards).
inline constexpr float kUpperLineOffset = -kCardHeight;

// Table area for melds: top-left corner and size; lines of 13 small cards.
inline constexpr engine::Vec2 kTableTopLeft{540.0f, 895.0f};
inline constexpr engine::Vec2 kTableSize{14.0f * kSmallCardWidth, 425.0f};
// A table whose lines run past the area's bottom widens them to this span (between
// the discard area of either hand, clear of the deck and the indicator), then lays
// them out smaller until they fit, down to kTableMinScale.
inline constexpr float kTableWideLeft = 380.0f;
inline constexpr float kTableWideRight = 1540.0f;
inline constexpr float kTableMinScale = 0.5f;

// Closed deck and discard pile (right-handed); the indicator goes under the deck.
// Both stand above the rack: the ends of its upper row (eight cards, the most a row
// takes by a drag) come up to y 445 near the screen's sides, so the discard area
// begins above that. A card pulled down off the deck reaches the rack's draw line
// on its way, and one dropped low on the discard area has passed the rack.
inline constexpr float kDeckPileY = 585.0f;
inline constexpr engine::Vec2 kDeckPos{250.0f, kDeckPileY};
inline constexpr engine::Vec2 kDiscardPos{1670.0f, kDeckPileY};
inline constexpr engine::Vec2 kDiscardAreaSize{240.0f, 230.0f};
// Left-handed, the two swap and the discard area's highlight follows.
inline constexpr engine::Vec2 kDiscardPosLeftHanded = kDeckPos;

// Hint arrow: the discard loop (pointing at the discard area from the table's side)
// and the draw loop (pointing down at the deck from above the indicator), for
// either hand. Both run above the rack's rows.
inline constexpr float kThrowArrowY = kDeckPileY;
inline constexpr engine::Vec2 kThrowArrowFirst{1450.0f, kThrowArrowY};
inline constexpr engine::Vec2 kThrowArrowRef{1500.0f, kThrowArrowY};
inline constexpr engine::Vec2 kThrowArrowLeftFirst{470.0f, kThrowArrowY};
inline constexpr engine::Vec2 kThrowArrowLeftSecond{420.0f, kThrowArrowY};
inline constexpr engine::Vec2 kPullArrowRight1{250.0f, kDeckPileY + 225.0f};
inline constexpr engine::Vec2 kPullArrowRight2{250.0f, kDeckPileY + 190.0f};
inline constexpr engine::Vec2 kPullArrowLeft1{1670.0f, kDeckPileY + 225.0f};
inline constexpr engine::Vec2 kPullArrowLeft2{1670.0f, kDeckPileY + 190.0f};
inline constexpr float kArrowSize = 96.0f;

// The three computer seats: 1 on the right, 2 across, 3 on the left (turns go
// 0, 1, 2, 3 round the table). The stack's centre; the side seats' names above it
// (below is the deck's and the pile's place, and the draw hint's above the deck),
// seat 2's beside it (it stands under the banner).
inline constexpr engine::Vec2 kSeatPos[4] = {
    {960.0f, 470.0f},  // seat 0: where the human's table cards start (points label)
    {1790.0f, 800.0f},
    {780.0f, 955.0f},
    {130.0f, 800.0f},
};
// The side seats' names sit a little inwards, so the turn marker's glow around them
// stays on the canvas.
inline constexpr engine::Vec2 kSeatNameOffset[4] = {
    {0.0f, 0.0f}, {-16.0f, 68.0f}, {200.0f, 0.0f}, {16.0f, 68.0f}};
inline constexpr engine::Vec2 kSeatNameSize{240.0f, 44.0f};

// The advertising banner's place: top centre, above everything of the table.
inline constexpr engine::Vec2 kBannerPos{960.0f, 1048.0f};
inline constexpr engine::Vec2 kBannerSize{728.0f, 60.0f};

// The human's labels: name and rack points at the bottom-left corner.
inline constexpr engine::Vec2 kPlayerNamePos{150.0f, 130.0f};
inline constexpr engine::Vec2 kPointsLabelPos{150.0f, 80.0f};
// Top-right corner (the options button is in the top-left one).
inline constexpr engine::Vec2 kHandCounterPos{1850.0f, 1040.0f};
inline constexpr engine::Vec2 kOptionsButtonPos{70.0f, 1030.0f};
// The leaderboard button, left of the hand counter.
inline constexpr engine::Vec2 kLeaderboardButtonPos{1640.0f, 1030.0f};
inline constexpr engine::Vec2 kLeaderboardButtonSize{260.0f, 70.0f};

// Warning line (the hand's announcement, a refused move): along the bottom edge,
// under the rack. Melds fill the table from the top, down to the rack, and the
// rack's rows cover the middle of the screen, so the one strip where no card ever
// lies is below the lower row (its cards end above y 63 between x 480 and 1440
// however many it holds). It is also where the player's eyes are while moving cards.
inline constexpr engine::Vec2 kWarningPos{960.0f, 32.0f};
inline constexpr engine::Vec2 kWarningSize{960.0f, 56.0f};
inline constexpr float kWarningBackgroundAlpha = 80.0f / 255.0f;

// Hand end, in the score board panel's coordinates: the result line and cup
// above the panel; the buttons in its button row (second position, or first
// beside the X2 offer).
inline constexpr engine::Vec2 kResultOffset{0.0f, 392.0f};
inline constexpr engine::Vec2 kCupOffset{-420.0f, 392.0f};
// Behind the line and the cup, as tall as the cup; it ends just above the panel.
inline constexpr engine::Vec2 kResultPlateSize{980.0f, 112.0f};
inline constexpr engine::Vec2 kButtonsPos1Offset{-190.0f, 0.0f};
inline constexpr engine::Vec2 kRewardedButtonOffset{190.0f, 0.0f};
inline constexpr engine::Vec2 kButtonSize{320.0f, 88.0f};

}  // namespace lumora::layout
