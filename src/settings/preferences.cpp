// The options component: the sound toggle, the player's name, the game speed and
// the enciphered cumulative points.
#include <algorithm>
#include <charconv>

#include "log/Log.h"
#include "engine/Platform.h"
#include "engine/Store.h"
#include "settings/CipherSettings.h"
#include "settings/Options.h"
#include "settings/PlayerName.h"
#include "settings/StoredKeys.h"
#include "settings/StoredValueCipher.h"
#include "rules/bots/BotPlayer.h"

namespace keys = lumora::settings::keys;
namespace defaults = lumora::settings::defaults;

// currentCipherInputs reads these strings afresh on each call. A stored total has to be read with
// the same values it was written with.
std::string Options::PasswordHash = lumora::settings::BuildCipherInputs().passwordHash;
std::string Options::SaltKey = lumora::settings::BuildCipherInputs().saltKey;
std::string Options::VIKey = lumora::settings::BuildCipherInputs().viKey;
std::string Options::AdDebuggerName = lumora::settings::BuildAdDebuggerName();

namespace {

lumora::settings::CipherInputs currentCipherInputs() {
    // The values are matched by position: password, salt, IV.
    return {Options::PasswordHash, Options::SaltKey, Options::VIKey};
}

// Shown = white at full alpha, hidden = white at alpha 0 (the object stays active).
void showImage(const engine::Handle<engine::Image>& image, bool visible) {
    // A scene without this image is normal: the empty handle is skipped.
    if (engine::Image* img = image.Get()) {
        img->color = engine::Color::White();
        img->color.a = visible ? 1.0f : 0.0f;
    }
}

// A whole decimal 32-bit integer with an optional sign, nothing else.
bool parseDecimalInt(std::string_view text, int& out) {
    // from_chars accepts "-" but not "+", so a leading plus is removed here. "+-5" would then read
    // as -5, which is why a minus after the plus is refused.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return false;
    }
    if (text.empty()) return false;
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
    // An out-of-range number such as 2147483648 sets `ec`, and "12a" stops before `end`. Both
    // fail, and `out` is written only on success.
    if (ec != std::errc() || ptr != end) return false;
    out = value;
    return true;
}

}  // namespace

// Shows and applies a state but stores nothing; OpenSound and CloseSound write the key before
// calling it. Off moves the slider to 0 while the Volume key keeps its level, so a stored 0.8 is
// back after off and on. The slider is set without notifying, so that showing a state does not
// count as the player moving it.
void Options::ShowSoundState(bool on) {
    showImage(audioOpenGO, on);
    showImage(audioClosedGO, !on);
    const float volume = on ? StoredVolume() : lumora::settings::kVolumeOff;
    if (engine::Slider* slider = volumeSlider.Get()) slider->SetValueWithoutNotify(volume);
    SetMasterVolume(volume);
}

float Options::StoredVolume() {
    const float v = engine::Storage().GetFloat(keys::Volume, lumora::settings::kVolumeOn);
    // Zero, negative values, values above 1 and NaN all fail this test and give the default level,
    // so "On" is never silent because of a bad stored number.
    return v > 0.0f && v <= 1.0f ? v : lumora::settings::kVolumeOn;
}

void Options::SetVolume() {
    engine::Slider* slider = volumeSlider.Get();
    if (!slider) return;
    const float v = std::clamp(slider->value(), 0.0f, 1.0f);
    engine::KeyValueStore& store = engine::Storage();
    // A slider at 0 is stored as "Off" and leaves the Volume key alone, which keeps the last level
    // above 0 for OpenSound to return to.
    if (v > 0.0f) {
        store.SetFloat(keys::Volume, v);
        store.SetString(keys::Sound, defaults::Sound);
    } else {
        store.SetString(keys::Sound, defaults::SoundOff);
    }
    showImage(audioOpenGO, v > 0.0f);
    showImage(audioClosedGO, v <= 0.0f);
    SetMasterVolume(v);
}

namespace {
// Only an exact 1 counts as on; an absent key or another number reads as off.
bool storedFlag(const char* key) { return engine::Storage().GetInt(key, 0) == 1; }
void storeFlag(const char* key, bool on) { engine::Storage().SetInt(key, on ? 1 : 0); }
}  // namespace

bool Options::FourColourDeck() { return storedFlag(keys::FourColourDeck); }
void Options::SetFourColourDeck(bool on) { storeFlag(keys::FourColourDeck, on); }
bool Options::LargeCards() { return storedFlag(keys::LargeCards); }
void Options::SetLargeCards(bool on) { storeFlag(keys::LargeCards, on); }
bool Options::FullScreen() { return storedFlag(keys::FullScreen); }
void Options::SetFullScreen(bool on) { storeFlag(keys::FullScreen, on); }

int Options::Motion() {
    const int level = engine::Storage().GetInt(keys::Motion, lumora::settings::kMotionFull);
    // The range test works because the three levels are consecutive, 0 to 2. A stored 5 reads as
    // full motion.
    return level >= lumora::settings::kMotionFull && level <= lumora::settings::kMotionOff
               ? level
               : lumora::settings::kMotionFull;
}

void Options::SetMotion(int level) {
    engine::Storage().SetInt(keys::Motion, std::clamp(level, lumora::settings::kMotionFull,
                                                      lumora::settings::kMotionOff));
    // SetGameSpeed reads the level back through Motion(), so it must run after the store is
    // written for the new level to take effect at once.
    SetGameSpeed();
}

// Factor for the animation times, applied in SetGameSpeed. An unknown level gives 1, which changes
// nothing.
float Options::MotionScale(int level) {
    if (level == lumora::settings::kMotionShort) return 0.5f;
    if (level == lumora::settings::kMotionOff) return 0.1f;
    return 1.0f;
}

void Options::SetBotLevel(lumora::BotLevel level) {
    engine::Storage().SetString(keys::BotLevel, lumora::botLevelName(level));
    // ShowBotLevel reads the level from the store, so the write has to come first.
    ShowBotLevel();
}

void Options::ShowBotLevel() {
    // The level's enum value is used as the index into botLevelMarks, so the marks must be in the
    // enum's order.
    const auto shown = static_cast<std::size_t>(StoredBotLevel());
    for (std::size_t k = 0; k < botLevelMarks.size(); ++k) showImage(botLevelMarks[k], k == shown);
}

lumora::BotLevel Options::StoredBotLevel() {
    engine::KeyValueStore& store = engine::Storage();
    // Stays Normal when the key is absent, without a warning. For an unreadable value, the
    // warning's "normal" holds only as long as parseBotLevel leaves `level` alone on failure.
    lumora::BotLevel level = lumora::BotLevel::Normal;
    if (store.HasKey(keys::BotLevel)) {
        const std::string stored = store.GetString(keys::BotLevel);
        if (!lumora::parseBotLevel(stored.c_str(), level)) {
            lumora::log::warning("stored computer players' level '" + stored + "' is none: normal");
        }
    }
    return level;
}

void Options::SetMasterVolume(float volume) {
    engine::Sound().SetMasterVolume(volume);
}

void Options::SetAudioOnStartOfTheGame() {
    engine::KeyValueStore& store = engine::Storage();
    if (!store.HasKey(keys::Sound)) {
        store.SetString(keys::Sound, defaults::Sound);
    }
    // Any stored text other than exactly "On" is shown as off.
    ShowSoundState(store.GetString(keys::Sound) == defaults::Sound);
}

void Options::OpenSound() {
    engine::Storage().SetString(keys::Sound, defaults::Sound);
    ShowSoundState(true);
}

void Options::CloseSound() {
    engine::Storage().SetString(keys::Sound, defaults::SoundOff);
    ShowSoundState(false);
}

void Options::SavePlayerName() {
    engine::KeyValueStore& store = engine::Storage();
    engine::InputField* field = inputField.Get();
    if (field == nullptr) {
        // Nothing was typed anywhere: keep the stored name rather than blank it.
        lumora::log::warning("SavePlayerName: no name field in this scene");
        return;
    }
    // Stored as typed (no trimming, empty allowed), within the name plate's length.
    store.SetString(keys::PlayerName, lumora::settings::LimitPlayerName(field->text()));
    // Read back from the store so that the label shows the name as it was kept after the length
    // limit, not as typed.
    const std::string shown = store.GetString(keys::PlayerName);
    if (engine::Text* label = playerNameText.Get()) {
        label->text = shown;
    }
    // Without a name label in the scene, the stored name is compared instead. The hook runs only
    // if one has been set.
    const std::string& labelText = playerNameText ? playerNameText->text : shown;
    if (labelText == AdDebuggerName && adDebuggerHook_) {
        adDebuggerHook_();
    }
}

void Options::CheckPlayerName() {
    engine::KeyValueStore& store = engine::Storage();
    if (store.HasKey(keys::PlayerName)) {
        if (engine::Text* label = playerNameText.Get()) {
            // The limit is applied on reading too, as the store may hold a longer name. With no
            // stored name the label keeps its text.
            label->text = lumora::settings::LimitPlayerName(store.GetString(keys::PlayerName));
        }
    }
}

void Options::SetGameSpeed() {
    engine::KeyValueStore& store = engine::Storage();
    float v = 0.0f;
    if (engine::Slider* slider = gameSpeedSlider.Get()) {
        v = slider->value();
        store.SetFloat(keys::GameSpeed, v);
    } else {
        // No slider in this scene: keep the stored speed.
        v = store.GetFloat(keys::GameSpeed, defaults::GameSpeed);
    }
    // The values are times, so a higher slider gives smaller ones. From v = 0 to v = 1, openHand
    // goes from 0.3 to 0.15, turn from 1.0 to 0.45 and smallCardMove from 0.5 to 0.25.
    speeds_.openHand = 0.3f - 0.15f * v;
    speeds_.turn = 1.0f - 0.55f * v;
    speeds_.fromCornerToBot = speeds_.turn;
    speeds_.smallCardMove = 0.5f - 0.25f * v;
    // The factor is applied to values just computed from `v`, so repeated calls do not shrink them
    // further. With shortened motion and v = 1, turn is 0.45 * 0.5 = 0.225. fromCornerToBot was
    // copied before this step and needs its own scaling to stay equal to turn.
    if (const int motion = Motion(); motion != lumora::settings::kMotionFull) {
        const float k = MotionScale(motion);
        speeds_.openHand *= k;
        speeds_.turn *= k;
        speeds_.fromCornerToBot *= k;
        speeds_.smallCardMove *= k;
    }
}

void Options::RestoreGameSpeed() {
    const float stored = engine::Storage().GetFloat(keys::GameSpeed, defaults::GameSpeed);
    if (engine::Slider* slider = gameSpeedSlider.Get()) {
        // Set without notifying, since SetGameSpeed is called below in any case and also covers a
        // scene with no slider.
        slider->SetValueWithoutNotify(stored);
    }
    SetGameSpeed();
}

void Options::LoadMyPrefs() {
    engine::KeyValueStore& store = engine::Storage();
    if (!store.HasKey(keys::TotalScore)) {
        totalCoinOfPlayer = defaults::TotalScorePlain;
        SaveMyPrefs(defaults::TotalScorePlain);
        return;
    }
    const std::string stored = store.GetString(keys::TotalScore);
    auto plain = lumora::settings::DecryptStoredValue(stored, currentCipherInputs());
    int points = 0;
    // Both the cipher and the number check must succeed before the text and the number are taken
    // over together.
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

// Writes only the store; totalCoinOfPlayer and newTotalCoin are left for the caller to keep in
// step.
void Options::SaveMyPrefs(std::string_view pointToSave) {
    auto encrypted = lumora::settings::EncryptStoredValue(pointToSave, currentCipherInputs());
    if (!encrypted) {
        // Never replace a good stored score with an empty one.
        lumora::log::error("TotalScore not saved: the stored-value cipher failed");
        return;
    }
    engine::Storage().SetString(keys::TotalScore, *encrypted);
}

std::string Options::Encrypt(std::string_view plainText) {
    // A failure comes back as the fallback string, not as an error. LoadMyPrefs and SaveMyPrefs
    // use the optional result instead, because they have to tell a failure apart.
    return lumora::settings::EncryptStoredValue(plainText, currentCipherInputs()).value_or("");
}

std::string Options::Decrypt(std::string_view encryptedText) {
    return lumora::settings::DecryptStoredValue(encryptedText, currentCipherInputs()).value_or("");
}
