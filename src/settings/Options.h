#pragma once
// The player's options as the scene shows them: the sound and its volume, the player's name,
// the game speed and the enciphered cumulative points. The controls that fill its
// handles are built by the scene (scene/PreferenceControls); this class only reads
// and writes the stored values and the handles it was given.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/Components.h"
#include "engine/Handle.h"

namespace lumora {
enum class BotLevel : std::uint8_t;
}

// The animation times the speed option sets, in seconds. They belong to the scene's
// coordinator (everyone reads them); the option only writes them.
struct PlaySpeeds {
    float& openHand;         // between the melds of one opening
    float& turn;             // a turn's pause and a discard's flight
    float& fromCornerToBot;  // a draw flying to a computer player
    float& smallCardMove;    // a card gliding into a meld
};

class Options {
  public:
    // `speeds` are written by SetGameSpeed; `adDebuggerHook` is called (when set)
    // once the player's name is saved as the ad-debugger trigger name.
    Options(PlaySpeeds speeds, const std::function<void()>& adDebuggerHook)
        : speeds_(speeds), adDebuggerHook_(adDebuggerHook) {}
    Options(const Options&) = delete;
    Options& operator=(const Options&) = delete;

    // Two pictures of the sound's state, for a scene that shows it so (the options
    // pop-up shows the volume slider below): the visible one shows the current state.
    engine::Handle<engine::Image> audioOpenGO;
    engine::Handle<engine::Image> audioClosedGO;
    engine::Handle<engine::InputField> inputField;   // the player's name entry
    engine::Handle<engine::Text> playerNameText;     // the name label on the table
    engine::Handle<engine::Slider> gameSpeedSlider;  // 0 is the slowest setting
    engine::Handle<engine::Slider> volumeSlider;     // 0 is silence ("Sound" "Off")
    engine::Handle<engine::Text> coinText;           // label of the cumulative points
    // The frames of the computer players' level choices: easy, normal, hard.
    std::array<engine::Handle<engine::Image>, 3> botLevelMarks;
    std::string totalCoinOfPlayer;                   // the last deciphered "TotalScore"
    int newTotalCoin = 0;                            // the cumulative points

    // Cipher inputs and the ad-debugger trigger name. They start as the build's
    // values; configuration may replace them before the first read.
    static std::string PasswordHash;
    static std::string SaltKey;
    static std::string VIKey;
    static std::string AdDebuggerName;

    void SetAudioOnStartOfTheGame();
    void OpenSound();
    void CloseSound();
    void SavePlayerName();
    void CheckPlayerName();
    void SetGameSpeed();
    // The volume slider: a volume above 0 is stored and turns the sound on, 0 turns
    // it off and keeps the last volume for when it is turned on again.
    void SetVolume();
    // The volume the sound has while it is on (the stored "Volume", else kVolumeOn).
    static float StoredVolume();

    // How the cards look and move, read from the store (absent: the first-run look)
    // and written there. The scene applies them; these only keep them.
    static bool FourColourDeck();
    static void SetFourColourDeck(bool on);
    static bool LargeCards();
    static void SetLargeCards(bool on);
    static bool FullScreen();
    static void SetFullScreen(bool on);
    // kMotionFull, kMotionShort or kMotionOff. Applied by SetGameSpeed: shortened
    // animations take half as long, and with them off every flight and pause is a
    // tenth (a flick); at kMotionFull the speeds are exactly the speed option's. The
    // rack's own glides follow it through shell/Motion.h.
    static int Motion();
    void SetMotion(int level);
    static float MotionScale(int level);
    // The computer players' level: stored (it applies from the next hand) and shown.
    void SetBotLevel(lumora::BotLevel level);
    void ShowBotLevel();
    // The stored level; normal when none is stored or the stored text is no level.
    static lumora::BotLevel StoredBotLevel();
    // Hand setup: puts the stored "GameSpeed" on the slider, then applies it.
    void RestoreGameSpeed();
    void LoadMyPrefs();
    void SaveMyPrefs(std::string_view pointToSave);
    // Empty on failure (unusable cipher inputs, or text that does not decipher).
    static std::string Encrypt(std::string_view plainText);
    static std::string Decrypt(std::string_view encryptedText);
    // The one place the master volume is set from the game's sound toggle.
    static void SetMasterVolume(float volume);

  private:
    void ShowSoundState(bool on);

    PlaySpeeds speeds_;
    const std::function<void()>& adDebuggerHook_;
};
