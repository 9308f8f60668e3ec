#pragma once
// The one table controller. Its members are grouped by subsystem; each group's
// member functions are defined in that subsystem's folder, so the code for the
// sound toggle is in src/settings/, the rack's in src/rack/, and so on.
#include <functional>
#include <string>
#include <string_view>

#include "engine/Components.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

class GameManager : public engine::Component {
  public:
    // The live controller; every caller reaches the table through it.
    static inline GameManager* instance = nullptr;

    GameManager() { instance = this; }
    GameManager(const GameManager&) = delete;
    ~GameManager() override {
        if (instance == this) instance = nullptr;
    }

    // --- Settings: sound toggle, player name, game speed and the cumulative
    //     points with their stored-value cipher (src/settings/preferences.cpp).

    // The two pictures of the sound toggle: the visible one shows the current state.
    engine::Handle<engine::Image> audioOpenGO;
    engine::Handle<engine::Image> audioClosedGO;
    engine::Handle<engine::InputField> inputField;   // the player's name entry
    engine::Handle<engine::Text> playerNameText;     // the name label on the table
    engine::Handle<engine::Slider> gameSpeedSlider;  // 0 is the slowest setting
    engine::Handle<engine::Text> coinText;           // label of the cumulative points
    std::string totalCoinOfPlayer;                   // the last deciphered "TotalScore"
    int newTotalCoin = 0;                            // the cumulative points

    // Cipher inputs and the ad-debugger trigger name. They start as the build's
    // values; configuration may replace them before the first read.
    static std::string PasswordHash;
    static std::string SaltKey;
    static std::string VIKey;
    static std::string AdDebuggerName;
    // Installed by the advertising controller while it exists; saving the trigger
    // name as the player's name calls it.
    static inline std::function<void()> openAdDebugger;

    void SetAudioOnStartOfTheGame();
    void OpenSound();
    void CloseSound();
    void SavePlayerName();
    void CheckPlayerName();
    void SetGameSpeed();
    // Hand setup: puts the stored "GameSpeed" on the slider, then applies it.
    void RestoreGameSpeed();
    void LoadMyPrefs();
    void SaveMyPrefs(std::string_view pointToSave);
    // Empty on failure (unusable cipher inputs, or text that does not decipher).
    static std::string Encrypt(std::string_view plainText);
    static std::string Decrypt(std::string_view encryptedText);
    // The one place the master volume is set from the game's sound toggle.
    static void SetMasterVolume(float volume);

    // --- Services: the rating prompt (src/services/rate_prompt.cpp). The hand end
    //     sets the winner flag; the rating check reads and clears it.
    bool playerWonLastGame = false;
    bool isPlayerSaidRateLater = false;  // a scene value; nothing sets it
    // The rate prompt's title, message and rate / later / reject button texts.
    std::string RB_Title;
    std::string RB_Message;
    std::string RB_Rate;
    std::string RB_Post;
    std::string RB_Reject;
    // Fills the five texts for the current language.
    void RatePromptDefaults();
    // Waits 0.3 s, then shows the rate prompt with those texts.
    engine::Routine ShowRatePrompt();

    // --- Rack buttons (src/rack/). The arrange-pairs button's label is also
    //     relabelled when the language changes.
    engine::Handle<engine::Text> CiftDizBtnText;
};
