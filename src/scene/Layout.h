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
// What a computer player opened with, on a line just over its name (from the name's
// centre): above is free of the stacks, the banner and the top-right buttons.
inline constexpr engine::Vec2 kOpeningLineOffset{0.0f, 36.0f};
inline constexpr engine::Vec2 kOpeningLineSize{260.0f, 30.0f};
inline constexpr int kOpeningLineFont = 24;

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

// The table's own labels and marks (colours).
inline constexpr engine::Color kLabelColour{0.97f, 0.95f, 0.88f, 1.0f};
inline constexpr engine::Color kBadgeColour{0.10f, 0.12f, 0.10f, 0.85f};
inline constexpr engine::Color kHighlight{1.0f, 0.92f, 0.45f,
                                          0.0f};  // discard area, shown by the hint
// A dimmed choice of the options: this alpha.
inline constexpr float kDimmedAlpha = 100.0f / 255.0f;
// The handedness button not in use: greyed, its label still readable.
inline constexpr engine::Color kHandNotInUse{0.55f, 0.55f, 0.55f, 1.0f};
// A rack row's highlight while a card is held over it.
inline constexpr float kRowHighlightAlpha = 150.0f / 255.0f;
// The match options the table shows as chosen (tinted) or not.
inline constexpr engine::Color kSelectedOption{0.7411765f, 0.64705884f, 0.5176471f, 1.0f};
inline constexpr engine::Color kUnselectedOption{1.0f, 1.0f, 1.0f, 1.0f};

// The rack's own controls on the canvas (same coordinates as above).
namespace rack {
inline constexpr engine::Vec2 kButtonSize{190.0f, 96.0f};
inline constexpr engine::Vec2 kOpenButton{1790.0f, 330.0f};
inline constexpr engine::Vec2 kIsleButton{1790.0f, 214.0f};
inline constexpr engine::Vec2 kSeriButton{130.0f, 330.0f};
inline constexpr engine::Vec2 kCiftButton{130.0f, 214.0f};
inline constexpr engine::Vec2 kButtonLabelInset{16.0f, 8.0f};  // the label keeps off the edge
// The joker-side panel, over the table's middle: the meld between a button for each end.
inline constexpr engine::Vec2 kJokerPanelPos{kCanvasWidth * 0.5f, kCanvasHeight * 0.55f};
inline constexpr engine::Vec2 kJokerPanelSize{1100.0f, 330.0f};
inline constexpr engine::Color kJokerPanelColour{0.05f, 0.1f, 0.08f, 0.92f};
inline constexpr engine::Color kJokerEndColour{1.0f, 0.8f, 0.2f, 1.0f};
inline constexpr float kJokerPanelMargin = 30.0f;  // between the panel's edge and its end buttons
inline constexpr engine::Color kButtonColour{0.12f, 0.35f, 0.22f, 0.95f};
inline constexpr engine::Color kLabelColour{1.0f, 1.0f, 1.0f, 1.0f};
// The row highlight the rack makes when the shell has made none (shown by fading in).
inline constexpr engine::Color kRowHighlightColour{1.0f, 0.95f, 0.6f, 0.0f};
}  // namespace rack

// The shell's objects, in canvas units from the canvas centre (y up).
namespace shell {
inline constexpr engine::Vec2 kDealStart{0, 40};  // the middle of the table, where the deal begins
inline constexpr engine::Vec2 kPlayerDealTarget{0, -360};
inline constexpr engine::Vec2 kSeatFallback[4] = {{-560, -330}, {800, 40}, {0, 440}, {-800, 40}};
inline constexpr engine::Vec2 kTurnMarkerSize{272, 72};
inline constexpr engine::Vec2 kRackHighlightPos{0, -400};
// As wide as the rack between the deck and the discard pile, so the deck and the
// pile are not tinted while a card is dragged on the rack.
inline constexpr engine::Vec2 kRackHighlightSize{1290, 300};
// The table's options button (kOptionsButtonPos above), from the centre.
inline constexpr engine::Vec2 kOptionsButtonFromCentre{kOptionsButtonPos.x - kCanvasWidth / 2,
                                                       kOptionsButtonPos.y - kCanvasHeight / 2};
inline constexpr engine::Vec2 kOptionsButtonSize{96, 96};
// Around the score board, which takes the middle of the table.
inline constexpr engine::Vec2 kFireworkPlaces[6] = {{-700, 330}, {-760, 60},   {700, 330},
                                                    {760, 60},   {-640, -250}, {640, -250}};
inline constexpr engine::Vec2 kLogoPos{0, 70};
inline constexpr engine::Vec2 kLogoTitlePos{0, -190};

inline constexpr engine::Color kSplash{0.03f, 0.07f, 0.05f, 1};
inline constexpr engine::Color kTitle{1.0f, 0.87f, 0.55f, 1};  // the logo's title, the points
inline constexpr engine::Color kHighlight{1.0f, 0.9f, 0.55f, 0.10f};
inline constexpr engine::Color kTurnMarker{1, 1, 1, 1};
inline constexpr engine::Color kDealSpot{1.0f, 0.95f, 0.8f, 0.35f};
inline constexpr engine::Color kOptionsButton{0.2f, 0.45f, 0.3f, 1};
}  // namespace shell

// The options pop-up's content, from its centre (y up).
namespace options {
inline constexpr engine::Vec2 kContentSize{1480, 900};
inline constexpr float kFirstChoiceX = -250;
inline constexpr engine::Vec2 kChoiceSize{150, 78};
// Row captions, right-aligned in the column between the panel's frame and the
// first choice, so a long caption shrinks rather than crossing the frame.
inline constexpr float kCaptionLeft = -kContentSize.x / 2 + 50;
inline constexpr float kCaptionRight = kFirstChoiceX - kChoiceSize.x / 2 - 40;
// A button's label keeps clear of the button's rounded edge.
inline constexpr engine::Vec2 kButtonLabelInset{28, 8};
inline constexpr float kChoiceGap = 175;
inline constexpr engine::Vec2 kWideChoiceSize{330, 78};
inline constexpr float kWideChoiceGap = 360;
// The first wide choice's centre: its left edge lines up with the first narrow choice's.
inline constexpr float kWideChoiceX = kFirstChoiceX + kWideChoiceSize.x / 2 - kChoiceSize.x / 2;
inline constexpr float kRowCoins = 370;
inline constexpr float kRowLength = 285;
inline constexpr float kRowMinimum = 200;
inline constexpr float kRowMode = 115;
inline constexpr float kRowSound = 30;
inline constexpr float kRowHand = -55;
inline constexpr float kRowName = -138;
inline constexpr float kRowBots = -220;
inline constexpr float kRowSpeed = -300;
inline constexpr float kRowWarning = -350;
inline constexpr float kRowResume = -402;
inline constexpr engine::Vec2 kLanguagePos{560, 370};
// The column of the options of how the cards look and move, right of the choices:
// four colours, large cards, animations and full screen, from the top; the two hint
// options below them, in the computer players' and the speed's rows.
inline constexpr float kLookColumnX = 560;
inline constexpr engine::Vec2 kLookChoiceSize{300, 78};
inline constexpr float kLookRows[4] = {kRowMinimum, kRowMode, kRowSound, kRowHand};
inline constexpr engine::Vec2 kFieldSize{560, 72};
inline constexpr engine::Vec2 kSliderSize{520, 26};
inline constexpr engine::Vec2 kSliderHandleSize{36, 56};
inline constexpr engine::Vec2 kResumeSize{360, 80};
// The statistics button: the look column's free bottom place, in the resume row.
inline constexpr engine::Vec2 kStatisticsPos{kLookColumnX, kRowName};
inline constexpr float kPanelSlide = 1200;  // content starts below the screen and leaves above
inline constexpr float kShadowAlpha = 170;  // 0..255, as the panel slider takes it

inline constexpr engine::Color kControl{1, 1, 1, 1};  // tinted by the option setters
inline constexpr engine::Color kControlText{0.1f, 0.1f, 0.1f, 1};
inline constexpr engine::Color kCaption{0.95f, 0.93f, 0.86f, 1};
inline constexpr engine::Color kMark{1.0f, 0.82f, 0.3f, 1};
inline constexpr engine::Color kSliderTrack{0.3f, 0.3f, 0.3f, 1};
inline constexpr engine::Color kSliderFill{0.95f, 0.75f, 0.2f, 1};
inline constexpr engine::Color kWarning{1.0f, 0.85f, 0.45f, 1};
}  // namespace options

// The language button and the column of spare labels, from the canvas centre.
namespace language {
inline constexpr int kFlagWidth = 96;
inline constexpr int kFlagHeight = 64;
inline constexpr engine::Vec2 kButtonPos{840, 460};  // top-right corner of the canvas
inline constexpr engine::Vec2 kButtonSize{96, 64};
inline constexpr engine::Vec2 kSpareColumnStart{-940, 500};  // left edge of the column
inline constexpr float kSpareRowHeight = 40.0f;
inline constexpr engine::Vec2 kSpareLabelSize{480, 38};
inline constexpr int kSpareFont = 18;
}  // namespace language

// The score board, in the panel's own coordinates (its centre is 0,0, y up).
namespace board {
inline constexpr engine::Vec2 kPanelSize{1040, 660};
// Below the canvas centre: the hand end's result line and cup stand above the panel
// and must stay under the top seat's cards and name.
inline constexpr engine::Vec2 kShownPos{0, -90};
inline constexpr engine::Vec2 kHiddenPos{0, -900};  // below the canvas
inline constexpr float kTitleY = 270;
inline constexpr float kHeadingY = 188;
inline constexpr float kFirstRowY = 110;
inline constexpr float kRowStep = 76;
inline constexpr float kNameX = -470;  // left edge of the name column
inline constexpr engine::Vec2 kNameSize{370, 72};
inline constexpr float kColumnX[3] = {-20, 130, 280};
inline constexpr float kTotalX = 418;
inline constexpr engine::Vec2 kCellSize{140, 72};
inline constexpr engine::Vec2 kRoundSize{132, 380};  // a column's decoration: heading and four rows
inline constexpr float kCoinY = -198;
inline constexpr float kButtonRowY = -268;
inline constexpr engine::Vec2 kResumeSize{320, 88};
inline constexpr int kTitleFont = 46;
inline constexpr int kTextFont = 38;
inline constexpr int kRuleFont = 28;  // "lowest total wins", over the names
inline constexpr engine::Color kTitleColor{1.0f, 0.86f, 0.45f, 1};
inline constexpr engine::Color kNameColor{0.92f, 0.92f, 0.95f, 1};
inline constexpr engine::Color kHumanNameColor{1.0f, 0.86f, 0.45f, 1};
inline constexpr engine::Color kTotalColor{1.0f, 1.0f, 1.0f, 1};
inline constexpr engine::Color kRoundColor{1, 1, 1, 0.07f};
inline constexpr engine::Color kStripeColor{1, 1, 1, 0.045f};
inline constexpr engine::Color kResumeColor{0.30f, 0.72f, 0.38f, 1};
inline constexpr float kBackdropAlpha = 160.0f;  // 0..255, as the panel slider takes it
// Tint of the current hand's column, and of the other cells and headings.
inline constexpr engine::Color kHighlightColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
inline constexpr engine::Color kCellColor{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace board

// The question box (SceneAlerts), from its centre.
namespace alert {
inline constexpr engine::Vec2 kBoxSize{820, 380};
inline constexpr engine::Vec2 kButtonSize{280, 86};
inline constexpr float kButtonY = -110;
inline constexpr float kButtonX = 170;
inline constexpr engine::Color kBackdrop{0, 0, 0, 0.55f};
inline constexpr engine::Color kBox{0.96f, 0.94f, 0.89f, 1};
inline constexpr engine::Color kInk{0.12f, 0.12f, 0.12f, 1};
inline constexpr engine::Color kPositive{0.16f, 0.5f, 0.28f, 1};
inline constexpr engine::Color kNegative{0.55f, 0.55f, 0.55f, 1};
}  // namespace alert

// The services' panels (sign-in, leaderboard, house ads, consent), from their centres.
namespace services {
inline constexpr engine::Color kShade{0.0f, 0.0f, 0.0f, 0.72f};
inline constexpr engine::Color kCard{0.98f, 0.96f, 0.90f, 1.0f};
inline constexpr engine::Color kInk{0.12f, 0.12f, 0.14f, 1.0f};
inline constexpr engine::Color kAccent{0.85f, 0.18f, 0.16f, 1.0f};
inline constexpr engine::Color kButton{0.16f, 0.45f, 0.28f, 1.0f};
inline constexpr engine::Color kButtonGrey{0.45f, 0.45f, 0.48f, 1.0f};
inline constexpr engine::Color kWhite = engine::Color::White();
inline constexpr engine::Color kFelt{0.06f, 0.36f, 0.22f, 1.0f};  // the house ads' poster
inline constexpr engine::Color kGold{0.96f, 0.78f, 0.25f, 1.0f};
// The line under the sign-in button that says why to sign in.
inline constexpr engine::Vec2 kLoginHintSize{420.0f, 56.0f};
inline constexpr float kLoginHintGap = 6.0f;
inline constexpr int kLoginHintFont = 22;
}  // namespace services

// The hint button and line, and the warning before a 51-point discard (canvas, y up).
namespace hints {
inline constexpr engine::Vec2 kButtonPos{130.0f, 446.0f};
inline constexpr engine::Vec2 kLinePos{960.0f, 515.0f};
inline constexpr engine::Vec2 kLineSize{1100.0f, 52.0f};
inline constexpr engine::Vec2 kWarningPos{960.0f, 560.0f};
inline constexpr engine::Vec2 kWarningSize{1040.0f, 400.0f};
inline constexpr engine::Vec2 kWarningButtonSize{420.0f, 96.0f};
}  // namespace hints
// The how-to-play panel, from the canvas centre, and the first match's coach marks.
namespace help {
inline constexpr char kPanelName[] = "HowToPlay";  // active while the panel is open
// The table's "?" button, right of the options button (top-left corner).
inline constexpr engine::Vec2 kButtonFromCentre{kOptionsButtonPos.x + 106 - kCanvasWidth / 2,
                                                kOptionsButtonPos.y - kCanvasHeight / 2};
inline constexpr engine::Vec2 kButtonSize{96, 96};
inline constexpr int kButtonFont = 60;
inline constexpr engine::Vec2 kBoxSize{1440, 880};
inline constexpr float kTitleY = 380;
inline constexpr engine::Vec2 kTitleSize{1000, 70};
inline constexpr int kTitleFont = 46;
inline constexpr float kPageTitleY = 300;
inline constexpr engine::Vec2 kPageTitleSize{1240, 60};
inline constexpr int kPageTitleFont = 40;
// The page's text on the left, its card pictures on the right.
inline constexpr engine::Vec2 kBodyPos{-250, 30};
inline constexpr engine::Vec2 kBodySize{840, 440};
inline constexpr int kBodyFont = 34;
inline constexpr float kPicturesX = 440;
inline constexpr float kPictureTopY = 175;  // the first row of cards
inline constexpr float kPictureRowStep = 182;
inline constexpr float kPictureScale = 0.72f;  // of a rack card (kCardWidth x kCardHeight)
inline constexpr float kPictureGap = 8;
inline constexpr engine::Vec2 kCaptionSize{200, 44};
inline constexpr int kCaptionFont = 30;
// Page buttons along the bottom, the page number between them, the close cross.
inline constexpr float kButtonRowY = -355;
inline constexpr engine::Vec2 kPageButtonSize{300, 84};
inline constexpr float kPageButtonX = 480;
inline constexpr engine::Vec2 kPageNumberSize{200, 60};
inline constexpr engine::Vec2 kClosePos{660, 380};
inline constexpr engine::Vec2 kCloseSize{76, 76};
inline constexpr engine::Vec2 kButtonLabelInset{36, 12};
// The options pop-up's two buttons, either side of resume (its content's coordinates).
inline constexpr engine::Vec2 kOptionsButtonSize{300, 80};
inline constexpr float kOptionsButtonX = 420;
inline constexpr int kOptionsButtonFont = 28;
// A coach mark: a note beside what it points at, with an arrow between.
inline constexpr engine::Vec2 kNoteSize{380, 132};
inline constexpr float kNoteGap = 70;  // between the target's edge and the note
inline constexpr float kHintArrowRoom = 130;  // more, where the table's hint arrow bobs
inline constexpr engine::Vec2 kNoteTextSize{340, 78};
inline constexpr int kNoteFont = 27;
inline constexpr engine::Vec2 kNoteOffButtonSize{200, 36};
inline constexpr int kNoteOffFont = 22;
inline constexpr float kNoteArrowSize = 56;

inline constexpr engine::Color kBackdrop{0, 0, 0, 0.62f};
inline constexpr engine::Color kTitle{1.0f, 0.86f, 0.45f, 1};
inline constexpr engine::Color kText{0.95f, 0.93f, 0.86f, 1};
inline constexpr engine::Color kButton{0.16f, 0.45f, 0.28f, 1};
inline constexpr engine::Color kButtonText{1, 1, 1, 1};
inline constexpr engine::Color kNote{0.99f, 0.92f, 0.60f, 0.97f};
inline constexpr engine::Color kNoteInk{0.14f, 0.11f, 0.05f, 1};
inline constexpr engine::Color kNoteOff{0.35f, 0.27f, 0.10f, 1};
}  // namespace help

// The statistics panel over the canvas, in its own coordinates (its centre is 0,0, y
// up): the figures in two columns of label and value on the left, the chart of the
// last matches' totals on the right, the reset and close buttons below.
namespace stats {
inline constexpr engine::Vec2 kPanelSize{1480, 900};
inline constexpr float kTitleY = 380;
inline constexpr int kTitleFont = 50;
inline constexpr float kFirstRowY = 280;
inline constexpr float kRowStep = 66;
inline constexpr int kRows = 8;  // figures per column
inline constexpr float kLabelX[2] = {-460, -40};  // a label's centre; right-aligned
inline constexpr engine::Vec2 kLabelSize{300, 56};
inline constexpr float kValueX[2] = {-230, 190};  // a value's centre; left-aligned
inline constexpr engine::Vec2 kValueSize{130, 56};
inline constexpr int kFigureFont = 30;
inline constexpr engine::Vec2 kChartPos{480, 60};
inline constexpr engine::Vec2 kChartSize{440, 360};
inline constexpr float kChartCaptionY = 270;  // above the chart, in the panel
inline constexpr float kBarGap = 6;
inline constexpr float kQuestionY = -250;
inline constexpr float kButtonRowY = -340;
inline constexpr float kResetX = -260;
inline constexpr float kCloseX = 260;
inline constexpr engine::Vec2 kButtonSize{400, 84};
inline constexpr engine::Color kLabel{0.92f, 0.92f, 0.95f, 1};
inline constexpr engine::Color kValue{1.0f, 0.87f, 0.55f, 1};
inline constexpr engine::Color kChartBack{1, 1, 1, 0.07f};
inline constexpr engine::Color kAxis{1, 1, 1, 0.5f};
inline constexpr engine::Color kBar{0.95f, 0.75f, 0.2f, 1};
inline constexpr engine::Color kLastBar{0.45f, 0.85f, 0.45f, 1};
inline constexpr engine::Color kQuestion{1.0f, 0.85f, 0.45f, 1};
inline constexpr engine::Color kReset{0.85f, 0.35f, 0.30f, 1};
inline constexpr engine::Color kClose{0.30f, 0.72f, 0.38f, 1};
inline constexpr float kBackdropAlpha = 0.65f;
}  // namespace stats

}  // namespace lumora::layout
