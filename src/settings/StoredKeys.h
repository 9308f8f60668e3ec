#pragma once
#include <string_view>

// Every key the game keeps in the stored settings, with its type and first-run
// default. This is the only persistent format of the game, so keys keep their
// historical spelling ("GameLenght") and are never renamed.
namespace lumora::settings {

enum class StoredType { Int, Float, String };

namespace keys {
// Interface language: "tr", "en", "de", "fr", "es". Absent until chosen.
inline constexpr char Language[] = "Language";
// "On" or "Off"; "On" is written at the first start.
inline constexpr char Sound[] = "Sound";
// The player's display name as typed. Absent until first saved.
inline constexpr char PlayerName[] = "PlayerName";
// Enciphered decimal text of the cumulative points; the enciphered "0" at first start.
inline constexpr char TotalScore[] = "TotalScore";
// "Katlamali" (doubling) or "Katlamasiz".
inline constexpr char GameMode[] = "GameMode";
// Hands in a match: 1, 3, 5 or 7.
inline constexpr char GameLenght[] = "GameLenght";
// Opening minimum: 51, 71, 81 or 101; absent until chosen (the game then uses 51).
inline constexpr char GameFinishCount[] = "GameFinishCount";
// The speed slider's value; absent means 0.
inline constexpr char GameSpeed[] = "GameSpeed";
// "RightHanded" or "LeftHanded".
inline constexpr char HandOfPlayer[] = "HandOfPlayer";
// 1 while the three computer-player names below are valid.
inline constexpr char BotNames[] = "BotNames";
inline constexpr char Bot_1_Name[] = "Bot_1_Name";
inline constexpr char Bot_2_Name[] = "Bot_2_Name";
inline constexpr char Bot_3_Name[] = "Bot_3_Name";
// How the cards look and move: 1 on, 0 or absent off (the first-run look).
inline constexpr char FourColourDeck[] = "FourColourDeck";
inline constexpr char LargeCards[] = "LargeCards";
// Animations: 0 or absent as the speed option sets them, 1 shortened, 2 off.
inline constexpr char Motion[] = "Motion";
// The sound volume 0..1 while "Sound" is "On"; absent means kVolumeOn.
inline constexpr char Volume[] = "Volume";
// 1 while the window is full screen, so the next start opens full screen too.
inline constexpr char FullScreen[] = "FullScreen";
// The computer players' level: "easy", "normal" or "hard"; absent means normal. A
// change applies from the next hand.
inline constexpr char BotLevel[] = "BotLevel";
// One-time markers of the start-up and service steps.
inline constexpr char NotificationsNativePopup[] = "NOTIFICATIONS_NATIVE_POPUP";
inline constexpr char SignedIn[] = "signedIn";
inline constexpr char IsInAppReviewCalled[] = "IS_INAPP_REVIEW_CALLED";
inline constexpr char Rate[] = "Rate";
inline constexpr char RateCounter[] = "RateCounter";
inline constexpr char SplashScreen[] = "SplashScreen";
// 1 while the table shows what can be done without the hint button; absent means 0.
inline constexpr char HintsAlways[] = "HintsAlways";
// 0 once the player turned off the question before a discard that costs 51 points;
// absent (a new player) means 1.
inline constexpr char DiscardWarning[] = "DiscardWarning";
// The first match's coach marks: 0 once that match is over or the player turned them
// off; 1 (asked for again in the options) shows them; absent shows them to a new
// player (no cumulative points yet), not to one who played before they existed.
inline constexpr char CoachMarks[] = "CoachMarks";
}  // namespace keys

// First-run values, written when a key is first needed.
namespace defaults {
inline constexpr char Sound[] = "On";
inline constexpr char SoundOff[] = "Off";
inline constexpr char TotalScorePlain[] = "0";  // stored enciphered
inline constexpr char GameMode[] = "Katlamasiz";
inline constexpr int GameLenght = 5;
inline constexpr int GameFinishCount = 51;  // used, not written, while the key is absent
inline constexpr float GameSpeed = 0.0f;
inline constexpr char HandOfPlayer[] = "RightHanded";
inline constexpr int HintsAlways = 0;
inline constexpr int DiscardWarning = 1;
inline constexpr char BotLevel[] = "normal";  // used, not written, while the key is absent
}  // namespace defaults

struct StoredKey {
    std::string_view name;
    StoredType type;
};

// The full key set, for tools and tests that check the store's contents.
inline constexpr StoredKey kAllKeys[] = {
    {keys::Language, StoredType::String},
    {keys::Sound, StoredType::String},
    {keys::PlayerName, StoredType::String},
    {keys::TotalScore, StoredType::String},
    {keys::GameMode, StoredType::String},
    {keys::GameLenght, StoredType::Int},
    {keys::GameFinishCount, StoredType::Int},
    {keys::GameSpeed, StoredType::Float},
    {keys::HandOfPlayer, StoredType::String},
    {keys::BotNames, StoredType::Int},
    {keys::Bot_1_Name, StoredType::String},
    {keys::Bot_2_Name, StoredType::String},
    {keys::Bot_3_Name, StoredType::String},
    {keys::BotLevel, StoredType::String},
    {keys::NotificationsNativePopup, StoredType::Int},
    {keys::SignedIn, StoredType::String},
    {keys::IsInAppReviewCalled, StoredType::Int},
    {keys::Rate, StoredType::Int},
    {keys::RateCounter, StoredType::Int},
    {keys::SplashScreen, StoredType::Int},
    {keys::HintsAlways, StoredType::Int},
    {keys::DiscardWarning, StoredType::Int},
    {keys::FourColourDeck, StoredType::Int},
    {keys::LargeCards, StoredType::Int},
    {keys::Motion, StoredType::Int},
    {keys::Volume, StoredType::Float},
    {keys::FullScreen, StoredType::Int},
    {keys::CoachMarks, StoredType::Int},
};

// Volume levels of the sound toggle: "on" is half volume, not full.
inline constexpr float kVolumeOn = 0.5f;
inline constexpr float kVolumeOff = 0.0f;

// The levels of the "Motion" option.
inline constexpr int kMotionFull = 0;
inline constexpr int kMotionShort = 1;
inline constexpr int kMotionOff = 2;

}  // namespace lumora::settings
