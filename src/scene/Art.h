#pragma once
// The table's own art, painted by code: the felt, buttons, panels, a highlight frame
// and icons. Each helper registers its picture in the current engine's sprite
// registry under the name it documents and returns it; the pixels are painted once
// per process and only copied for a later engine (tests make many).
//
// Pictures meant to be tinted (buttons, icons, the highlight) are painted in white
// and greys, so an Image's colour gives them any hue.
#include <string>

#include "engine/Sprite.h"

namespace art {

// "Felt": the table, a soft radial green with a little noise. Opaque, so it is drawn
// without blending; kFeltWidth x kFeltHeight, stretched over the 1920x1080 canvas.
inline constexpr int kFeltWidth = 960;
inline constexpr int kFeltHeight = 540;
engine::SpritePtr Felt();

// "Button_<w>x<h>" / "ButtonPressed_<w>x<h>": a rounded button with a soft top light;
// the pressed one is darker and lit from below. White-based, tint with Image::color.
engine::SpritePtr Button(int width, int height, bool pressed = false);

// "Backdrop": black at alpha 0.6, a few pixels, stretched behind pop-ups.
engine::SpritePtr Backdrop();

// "Panel_<w>x<h>": a dark card panel with rounded corners and a light border.
engine::SpritePtr Panel(int width, int height);

// "Rounded_<w>x<h>_<r>": a plain white rounded rectangle, to tint (cells, decorations).
engine::SpritePtr RoundedRect(int width, int height, int radius);

// "Highlight_<w>x<h>": a rounded frame with a soft glow, transparent inside.
engine::SpritePtr HighlightFrame(int width, int height);

enum class Icon { SoundOn, SoundOff, Options, Arrow, Leaderboard, Trophy };
// "Icon_SoundOn", "Icon_SoundOff", "Icon_Options", "Icon_Arrow" (pointing right),
// "Icon_Leaderboard", "Icon_Trophy": white on transparent, kIconSize square.
inline constexpr int kIconSize = 96;
engine::SpritePtr IconSprite(Icon icon);
std::string IconName(Icon icon);

// "AddOnMark": the mark of a rack card that a table meld would take. A green disc
// with a white plus, a dark rim and a soft shadow, so it stands out on a white card
// as well as on red or black pips, a court picture or the joker. Full colour, not
// for tinting; kAddOnMarkSize square.
inline constexpr int kAddOnMarkSize = 46;
engine::SpritePtr AddOnMark();

// "CupWin" (gold) and "CupLose" (grey, tipped over): the result cups of a hand end.
inline constexpr int kCupSize = 160;
engine::SpritePtr CupWin();
engine::SpritePtr CupLose();

// Registers the fixed-size pictures above (felt, backdrop, icons, cups).
void RegisterStandardArt();

// What painting the pictures of this file has cost the process so far.
double PaintMilliseconds();
size_t PaintedBytes();

}  // namespace art
