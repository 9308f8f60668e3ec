/*
 * Holds the rows of the option labels and keeps a label's text in step with the current language.
 * LocalizeLabel puts a LocalizedLabel on the label's object and fills it at once; from then on
 * LateUpdate compares the language and key last shown with the current ones and calls Refresh when
 * either differs.
 */
#include "localization/OptionTexts.h"

#include "localization/LocalizationManager.h"
#include "localization/Varnel.h"

namespace lumora {

const TextRow kOptionTextRows[kOptionTextCount] = {
    // key, Turkish, English, German, Spanish, French
    {optionText::Volume, "SES", "SOUND", "TON", "SONIDO", "SON"},
    {optionText::FourColourDeck, "DÖRT RENK", "FOUR COLOURS", "VIER FARBEN", "CUATRO COLORES",
     "QUATRE COULEURS"},
    {optionText::LargeCards, "BÜYÜK KARTLAR", "LARGE CARDS", "GROSSE KARTEN", "CARTAS GRANDES",
     "GRANDES CARTES"},
    {optionText::FullScreen, "TAM EKRAN", "FULL SCREEN", "VOLLBILD", "PANTALLA COMPLETA",
     "PLEIN ÉCRAN"},
    {optionText::MotionFull, "ANİMASYON: TAM", "ANIMATIONS: FULL", "ANIMATIONEN: VOLL",
     "ANIMACIONES: COMPLETAS", "ANIMATIONS : COMPLÈTES"},
    {optionText::MotionShort, "ANİMASYON: KISA", "ANIMATIONS: SHORT", "ANIMATIONEN: KURZ",
     "ANIMACIONES: CORTAS", "ANIMATIONS : COURTES"},
    {optionText::MotionOff, "ANİMASYON: KAPALI", "ANIMATIONS: OFF", "ANIMATIONEN: AUS",
     "ANIMACIONES: NO", "ANIMATIONS : NON"},
};

void LocalizedLabel::Refresh() {
    auto* text = gameObject()->GetComponent<engine::Text>();
    if (!text) return;
    const std::string& language = Varnel::Localization::Language;
    std::string shown;
    if (LocalizationManager::instance) shown = LocalizationManager::instance->GetLocalizedText(key);
    // The manager may be absent, or answer with nothing or "?", so the built-in rows are asked
    // next; when they lack the key too, the key itself is shown.
    if (shown.empty() || shown == "?") shown = std::string(TextFor(key, language));
    text->text = shown.empty() ? key : shown;
    // Without these two copies LateUpdate would refresh the label on every frame.
    shownLanguage_ = language;
    shownKey_ = key;
}

void LocalizedLabel::LateUpdate() {
    if (shownLanguage_ != Varnel::Localization::Language || shownKey_ != key) Refresh();
}

LocalizedLabel* LocalizeLabel(engine::Text* label, std::string_view key) {
    if (!label) return nullptr;
    auto* l = label->gameObject()->GetComponent<LocalizedLabel>();
    // A second call for the same label reuses its component and changes the key.
    if (!l) l = label->gameObject()->AddComponent<LocalizedLabel>();
    l->key = std::string(key);
    l->Refresh();
    return l;
}

}  // namespace lumora
