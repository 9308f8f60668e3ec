// The rate prompt's texts and its timed opening.
#include <string_view>

#include "localization/Varnel.h"
#include "services/InAppReviewManager.h"
#include "services/Providers.h"

namespace {

struct PromptTexts {
    std::string_view language, title, message, rate, later, reject;
};

// Any other language gets the English row.
constexpr PromptTexts kPromptTexts[] = {
    {"tr", "Oyunumuzu beğendiniz mi?", "Lütfen oy vererek bizi destekleyiniz.", "Evet", "Daha Sonra", "Hayır"},
    {"en", "Do you like our game?", "Please support us by voting.", "Yes", "Later", "No"},
    {"de", "Magst du unser Spiel?", "Bitte unterstützen Sie uns bei der Abstimmung.", "Ja", "Später", "Keine"},
    {"es", "¿Te gusta nuestro juego?", "Por favor apoyenos votando.", "Sí", "Más tarde", "No"},
    {"fr", "Aimez-vous notre jeu?", "S'il vous plaît, soutenez-nous en votant.", "Oui", "Plus tard", "Non"},
};

}  // namespace

void InAppReviewManager::RatePromptDefaults() {
    // Index 1 is the English row and stands whenever no language matches, so moving that row in
    // the table changes the fallback.
    const PromptTexts* row = &kPromptTexts[1];
    for (const auto& candidate : kPromptTexts) {
        if (candidate.language == Varnel::Localization::Language) row = &candidate;
    }
    // These fields are overwritten on each call, so texts put in them earlier do not survive to
    // the prompt.
    RB_Title = row->title;
    RB_Message = row->message;
    RB_Rate = row->rate;
    RB_Post = row->later;
    RB_Reject = row->reject;
}

engine::Routine InAppReviewManager::ShowRatePrompt() {
    // Suspends this routine for 0.3 seconds; the prompt opens only when it is resumed.
    co_await engine::WaitForSeconds{0.3};
    OpenRatePrompt();
}

void InAppReviewManager::OpenRatePrompt() {
    // Picked afresh at each opening, so the prompt follows the language set at that moment;
    // SetDefaults then gets the texts before Show.
    RatePromptDefaults();
    auto& prompt = lumora::services::Prompt();
    prompt.SetDefaults({RB_Title, RB_Message, RB_Rate, RB_Post, RB_Reject});
    prompt.Show();
}
