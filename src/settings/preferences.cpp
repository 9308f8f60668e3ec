// GameManager's settings group: the sound toggle, the player's name, the game
// speed and the enciphered cumulative points.
#include <charconv>

#include "log/Log.h"
#include "engine/Platform.h"
#include "engine/Store.h"
#include "settings/CipherSettings.h"
#include "settings/PlayerName.h"
#include "settings/StoredKeys.h"
#include "settings/StoredValueCipher.h"
#include "shell/GameManager.h"

namespace keys = lumora::settings::keys;
namespace defaults = lumora::settings::defaults;

std::string GameManager::PasswordHash = lumora::settings::BuildCipherInputs().passwordHash;
std::string GameManager::SaltKey = lumora::settings::BuildCipherInputs().saltKey;
std::string GameManager::VIKey = lumora::settings::BuildCipherInputs().viKey;
std::string GameManager::AdDebuggerName = lumora::settings::BuildAdDebuggerName();

namespace {

lumora::settings::CipherInputs currentCipherInputs() {
    return {GameManager::PasswordHash, GameManager::SaltKey, GameManager::VIKey};
}

// Shown = white at full alpha, hidden = white at alpha 0 (the object stays active).
void showImage(const engine::Handle<engine::Image>& image, bool visible) {
    if (engine::Image* img = image.Get()) {
        img->color = engine::Color::White();
        img->color.a = visible ? 1.0f : 0.0f;
    }
}

// A whole decimal 32-bit integer with an optional sign, nothing else.
bool parseDecimalInt(std::string_view text, int& out) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return false;
    }
    if (text.empty()) return false;
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
    if (ec != std::errc() || ptr != end) return false;
    out = value;
    return true;
}

void showSoundState(GameManager& gm, bool on) {
    showImage(gm.audioOpenGO, on);
    showImage(gm.audioClosedGO, !on);
    GameManager::SetMasterVolume(on ? lumora::settings::kVolumeOn : lumora::settings::kVolumeOff);
}

}  // namespace

void GameManager::SetMasterVolume(float volume) {
    engine::Sound().SetMasterVolume(volume);
}

void GameManager::SetAudioOnStartOfTheGame() {
    engine::KeyValueStore& store = engine::Storage();
    if (!store.HasKey(keys::Sound)) {
        store.SetString(keys::Sound, defaults::Sound);
    }
    showSoundState(*this, store.GetString(keys::Sound) == defaults::Sound);
}

void GameManager::OpenSound() {
    engine::Storage().SetString(keys::Sound, defaults::Sound);
    showSoundState(*this, true);
}

void GameManager::CloseSound() {
    engine::Storage().SetString(keys::Sound, defaults::SoundOff);
    showSoundState(*this, false);
}

void GameManager::SavePlayerName() {
    engine::KeyValueStore& store = engine::Storage();
    engine::InputField* field = inputField.Get();
    if (field == nullptr) {
        // Nothing was typed anywhere: keep the stored name rather than blank it.
        lumora::log::warning("SavePlayerName: no name field in this scene");
        return;
    }
    // Stored as typed (no trimming, empty allowed), within the name plate's length.
    store.SetString(keys::PlayerName, lumora::settings::LimitPlayerName(field->text()));
    const std::string shown = store.GetString(keys::PlayerName);
    if (engine::Text* label = playerNameText.Get()) {
        label->text = shown;
    }
    const std::string& labelText = playerNameText ? playerNameText->text : shown;
    if (labelText == AdDebuggerName) {
        services->OpenAdDebugger();
    }
}

void GameManager::CheckPlayerName() {
    engine::KeyValueStore& store = engine::Storage();
    if (store.HasKey(keys::PlayerName)) {
        if (engine::Text* label = playerNameText.Get()) {
            label->text = lumora::settings::LimitPlayerName(store.GetString(keys::PlayerName));
        }
    }
}

void GameManager::SetGameSpeed() {
    engine::KeyValueStore& store = engine::Storage();
    float v = 0.0f;
    if (engine::Slider* slider = gameSpeedSlider.Get()) {
        v = slider->value();
        store.SetFloat(keys::GameSpeed, v);
    } else {
        // No slider in this scene: keep the stored speed.
        v = store.GetFloat(keys::GameSpeed, defaults::GameSpeed);
    }
    playSpeedOpenHand = 0.3f - 0.15f * v;
    playSpeedTurn = 1.0f - 0.55f * v;
    playSpeedFromCornerToBot = playSpeedTurn;
    playSpeedSmallCardMove = 0.5f - 0.25f * v;
}

void GameManager::RestoreGameSpeed() {
    const float stored = engine::Storage().GetFloat(keys::GameSpeed, defaults::GameSpeed);
    if (engine::Slider* slider = gameSpeedSlider.Get()) {
        slider->SetValueWithoutNotify(stored);
    }
    SetGameSpeed();
}

void GameManager::LoadMyPrefs() {
    engine::KeyValueStore& store = engine::Storage();
    if (!store.HasKey(keys::TotalScore)) {
        totalCoinOfPlayer = defaults::TotalScorePlain;
        SaveMyPrefs(defaults::TotalScorePlain);
        return;
    }
    const std::string stored = store.GetString(keys::TotalScore);
    auto plain = lumora::settings::DecryptStoredValue(stored, currentCipherInputs());
    int points = 0;
    if (plain && parseDecimalInt(*plain, points)) {
        totalCoinOfPlayer = *plain;
        newTotalCoin = points;
        return;
    }
    // Keep the stored text as it is (it may become readable again with the right
    // cipher settings); this run counts from 0 and the next save replaces it.
    lumora::log::warning("TotalScore does not decipher to a whole number; counting 0 points");
    totalCoinOfPlayer = defaults::TotalScorePlain;
    newTotalCoin = 0;
}

void GameManager::SaveMyPrefs(std::string_view pointToSave) {
    auto encrypted = lumora::settings::EncryptStoredValue(pointToSave, currentCipherInputs());
    if (!encrypted) {
        // Never replace a good stored score with an empty one.
        lumora::log::error("TotalScore not saved: the stored-value cipher failed");
        return;
    }
    engine::Storage().SetString(keys::TotalScore, *encrypted);
}

std::string GameManager::Encrypt(std::string_view plainText) {
    return lumora::settings::EncryptStoredValue(plainText, currentCipherInputs()).value_or("");
}

std::string GameManager::Decrypt(std::string_view encryptedText) {
    return lumora::settings::DecryptStoredValue(encryptedText, currentCipherInputs()).value_or("");
}
