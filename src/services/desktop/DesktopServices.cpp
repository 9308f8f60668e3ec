#include "services/desktop/DesktopServices.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "localization/LocalizationManager.h"
#include "localization/Varnel.h"
#include "log/Log.h"
#include "services/desktop/PanelKit.h"
#include "settings/PlayerName.h"

namespace lumora::services {

using namespace panel;
namespace lg = lumora::log;

namespace {

// The rows of kTexts fill these fields by position. A new field needs its text at the same place
// in every row; one left out at a row's end would compile and show as empty.
struct PanelTexts {
    std::string_view language;
    std::string_view consentTitle, consentMessage, allow, decline;
    std::string_view leaderboardTitle, nobodyYet, signIn;
};

// Our own panels' texts; a language not listed reads English.
constexpr PanelTexts kTexts[] = {
    {"tr", "Reklamlar", "Lumora reklamlar sayesinde ücretsiz. İlgi alanlarınıza göre reklam gösterebilir miyiz?",
     "İzin ver", "Reddet", "Liderlik Tablosu", "Henüz skor yok.", "Giriş yap"},
    {"en", "Advertising", "Lumora is free thanks to ads. May we show ads based on your interests?",
     "Allow", "Decline", "Leaderboard", "No scores yet.", "Sign in"},
    {"de", "Werbung", "Lumora ist dank Werbung kostenlos. Dürfen wir Werbung nach Ihren Interessen zeigen?",
     "Erlauben", "Ablehnen", "Bestenliste", "Noch keine Punkte.", "Anmelden"},
    {"es", "Publicidad", "Lumora es gratis gracias a los anuncios. ¿Podemos mostrar anuncios según sus intereses?",
     "Permitir", "Rechazar", "Clasificación", "Aún no hay puntos.", "Entrar"},
    {"fr", "Publicité", "Lumora est gratuit grâce à la publicité. Pouvons-nous afficher des annonces selon vos intérêts ?",
     "Autoriser", "Refuser", "Classement", "Pas encore de points.", "Connexion"},
};

// Looks the language up on every call, so a change of language takes effect with the next panel or
// label built.
const PanelTexts& texts() {
    for (const auto& row : kTexts)
        if (row.language == Varnel::Localization::Language) return row;
    // The fallback is found by position: English has to stay the second row of kTexts.
    return kTexts[1];
}

// A string_view does not turn into a std::string by itself, so the conversion is spelled out here.
std::string str(std::string_view s) { return std::string(s); }

// The board's name for a player who has not typed one: one entry whatever the
// language, shown as the table shows the unnamed player.
constexpr char kUnnamedPlayer[] = "Player";
// Translates for display only. The stored key stays "Player", so switching language does not split
// the unnamed player's score over several entries.
std::string shownName(const std::string& name) {
    return name == kUnnamedPlayer ? LocalizationManager::DefaultPlayerName() : name;
}

}  // namespace

std::string LeaderboardButtonText() { return "★ " + str(texts().leaderboardTitle); }
std::string SignInButtonText() { return "★ " + str(texts().signIn); }

// --- consent -------------------------------------------------------------------

void ConsentDialog::UpdateConsentInfo(Done done) {
    // There is nothing to fetch on the desktop; an empty optional reports that no error occurred.
    if (done) done(std::nullopt);
}

// Tests that an answer exists, not which one: "decline" lets ads be requested just as "allow"
// does.
bool ConsentDialog::CanRequestAds() const { return store_.HasKey(desktop_keys::Consent); }

void ConsentDialog::LoadAndShowFormIfRequired(Done dismissed) {
    // Already answered, or the dialog is still open: the caller hears back at once without an
    // error. In the second case the first caller's callback stays in dismissed_ and still waits
    // for the answer.
    if (CanRequestAds() || dialog_) {
        if (dismissed) dismissed(std::nullopt);
        return;
    }
    // The parent is held by handle and may be gone by now. The caller then gets an error text and
    // nothing is stored, so a later call can ask again.
    engine::GameObject* parent = parent_.Get();
    if (!parent) {
        if (dismissed) dismissed(std::string("no place to show the consent form"));
        return;
    }
    dismissed_ = std::move(dismissed);
    const PanelTexts& t = texts();
    engine::GameObject* layer = Overlay("ConsentDialog", parent);
    dialog_ = layer;
    MakeImage("Sheet", layer, {0, 0}, {1100, 560}, kCard);
    MakeText("Title", layer, {0, 190}, {1000, 90}, str(t.consentTitle), 56, kInk)->style =
        engine::FontStyle::Bold;
    MakeText("Message", layer, {0, 40}, {960, 200}, str(t.consentMessage), 38, kInk);
    MakeButton("AllowButton", layer, {220, -170}, {360, 110}, str(t.allow), kButton, [this] { Answer(true); });
    MakeButton("DeclineButton", layer, {-220, -170}, {360, 110}, str(t.decline), kButtonGrey,
               [this] { Answer(false); });
}

// The answer is stored first, so CanRequestAds is already true when the waiting callback runs. It
// also works with no dialog open: the answer is kept and there is simply nothing to destroy.
void ConsentDialog::Answer(bool allow) {
    store_.SetString(desktop_keys::Consent, allow ? "allow" : "decline");
    lg::info(allow ? "Consent: personalised ads allowed" : "Consent: personalised ads declined");
    if (engine::GameObject* d = dialog_.Get()) engine::Destroy(d);
    dialog_.Reset();
    // Empties dismissed_ before the call, so the callback runs once even if it comes back into
    // this class.
    if (auto done = std::exchange(dismissed_, nullptr)) done(std::nullopt);
}

// --- local leaderboard -----------------------------------------------------------

void LocalLeaderboard::Initialize() { lg::info("Local leaderboard ready"); }

void LocalLeaderboard::Authenticate(std::function<void(bool)> done) {
    // The name is read only here. A player who changes it later keeps scoring under the old one
    // until the next Authenticate.
    std::string name = settings::LimitPlayerName(playerName_ ? playerName_() : std::string());
    if (name.empty()) name = kUnnamedPlayer;
    signedIn_ = name;
    if (done) done(true);
}

void LocalLeaderboard::LoadPlayerScore(const std::string&,
                                       std::function<void(std::optional<long long>)> done) {
    // Stays empty when nobody is signed in or the player has no stored score, so a caller can tell
    // "no score" from a score of 0.
    std::optional<long long> score;
    if (signedIn_) {
        const std::string key = desktop_keys::ScorePrefix + *signedIn_;
        if (store_.HasKey(key)) score = store_.GetInt(key);
    }
    if (done) done(score);
}

void LocalLeaderboard::ReportScore(long long score, const std::string&, std::function<void(bool)> done) {
    // Without a signed-in name there is no key to store under, so the report is refused.
    if (!signedIn_) {
        if (done) done(false);
        return;
    }
    const std::string key = desktop_keys::ScorePrefix + *signedIn_;
    // The store holds ints while scores arrive as long long: 3000000000 is kept as 2147483647, and
    // -5 as 0. Negative values must stay out because Best uses -1 as its mark for an unreadable
    // entry.
    const int value = static_cast<int>(std::clamp<long long>(score, 0, std::numeric_limits<int>::max()));
    // An all-time board keeps each player's best.
    if (!store_.HasKey(key) || store_.GetInt(key) < value) store_.SetInt(key, value);
    // True means the report was handled, also when a better stored score was left as it was.
    if (done) done(true);
}

// Builds the board from the stored keys on every call: reads each score, merges names that come
// out equal, sorts, then cuts to `count`.
std::vector<LocalLeaderboard::Entry> LocalLeaderboard::Best(size_t count) const {
    std::vector<Entry> entries;
    std::unordered_map<std::string, size_t> index;  // name -> its entry
    const std::string prefix = desktop_keys::ScorePrefix;
    for (const std::string& key : store_.KeysWithPrefix(prefix)) {
        // Scores are never negative: -1 marks a value that is no number.
        const int score = store_.GetInt(key, -1);
        if (score < 0) continue;
        // A name from a hand-edited file is shown as the game shows names; two that
        // read the same then are one entry, with the better score.
        std::string name = settings::LimitPlayerName(std::string_view(key).substr(prefix.size()));
        // The index remembers where a name sits in `entries`. If two keys both shorten to "Ada"
        // with 300 and 450, the second finds the first's position and the entry becomes 450. The
        // map holds its own copy of the name, so moving `name` below is fine. Positions hold only
        // until the sort.
        const auto [at, added] = index.try_emplace(name, entries.size());
        if (added) {
            entries.push_back({std::move(name), score});
        } else {
            entries[at->second].score = std::max<long long>(entries[at->second].score, score);
        }
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // The name decides between equal scores, which keeps the order fixed whatever order the
        // store lists its keys in.
        return a.score != b.score ? a.score > b.score : a.name < b.name;
    });
    // Cut after sorting, or good scores late in the key order would be lost.
    if (entries.size() > count) entries.resize(count);
    return entries;
}

void LocalLeaderboard::ShowLeaderboard(const std::string&) {
    engine::GameObject* parent = parent_.Get();
    // Does nothing if the parent is gone or the screen is open already. The rows are a snapshot: a
    // score reported while the screen is open shows up the next time it is opened.
    if (!parent || screen_) return;
    const PanelTexts& t = texts();
    engine::GameObject* layer = Overlay("LeaderboardScreen", parent);
    screen_ = layer;
    MakeImage("Sheet", layer, {0, 0}, {1000, 900}, kCard);
    MakeText("Title", layer, {0, 380}, {900, 90}, str(t.leaderboardTitle), 58, kInk)->style =
        engine::FontStyle::Bold;
    const auto best = Best(10);
    if (best.empty()) MakeText("Empty", layer, {0, 0}, {900, 80}, str(t.nobodyYet), 40, kInk);
    float y = 280;
    // Rows step down by 64 from 280, so the tenth sits at 280 - 9 * 64 = -296, inside the 900-high
    // sheet. Asking Best for more rows means checking this again.
    for (size_t i = 0; i < best.size(); ++i, y -= 64) {
        // Compares the stored names, not the shown ones, so the unnamed player's row is marked in
        // every language.
        const bool mine = signedIn_ && best[i].name == *signedIn_;
        const engine::Color ink = mine ? kAccent : kInk;
        engine::GameObject* row =
            MakeObject("Row_" + std::to_string(i + 1), layer, {0, y}, {860, 60});
        MakeText("Place", row, {-380, 0}, {100, 60}, std::to_string(i + 1) + ".", 38, ink);
        engine::Text* name =
            MakeText("Name", row, {-40, 0}, {560, 60}, shownName(best[i].name), 38, ink);
        name->alignment = engine::TextAlign::MiddleLeft;
        name->wrap = false;
        engine::Text* score =
            MakeText("Score", row, {330, 0}, {200, 60}, std::to_string(best[i].score), 38, ink);
        score->alignment = engine::TextAlign::MiddleRight;
        if (mine) name->style = score->style = engine::FontStyle::Bold;
    }
    MakeButton(kCloseButtonName, layer, {440, 390}, {90, 90}, "X", kAccent, [this] {
        engine::Destroy(screen_.Get());
        screen_.Reset();
    }, 48);
}

// --- analytics, messaging, integrity -----------------------------------------------

void LocalAnalytics::CheckDependencies(std::function<void(bool, const std::string&)> done) {
    if (done) done(true, "Available");
}

void LocalAnalytics::LogEvent(const std::string& name) {
    // The event's log line is AnalyticsManager's; here it is only counted. A count
    // stays at the largest int rather than wrapping round to a negative one.
    const int count = Count(name);
    if (count < std::numeric_limits<int>::max())
        store_.SetInt(desktop_keys::EventCountPrefix + name, count + 1);
}

int LocalAnalytics::Count(const std::string& name) const {
    // A hand-edited negative count counts from nothing.
    return std::max(0, store_.GetInt(desktop_keys::EventCountPrefix + name));
}

// The handler is dropped and will not be called; the log line is all that happens.
void LocalAnalytics::SubscribeTokenReceived(std::function<void(const std::string&)>) {
    lg::info("Push messaging is Android-only: nothing to subscribe to here");
}

bool LocalAnalytics::IsFlagged() {
    lg::info("Device integrity check is Android-only: skipped");
    return false;
}

// --- review and the rate prompt -------------------------------------------------------

void StorePageReview::RequestReviewFlow(
    std::function<void(const std::string&, std::optional<ReviewInfo>)> done) {
    // The empty string means no error. Each request gets the next number, starting from 1.
    if (done) done("", ReviewInfo{next_++});
}

void StorePageReview::LaunchReviewFlow(const ReviewInfo&, std::function<void(const std::string&)> done) {
    // Reports completion as soon as the page has been asked for, without knowing whether the
    // player left a review.
    if (open_) open_();
    if (done) done("");
}

// Uses the texts given to SetDefaults, which therefore has to be called first.
void RatePromptPanel::Show() {
    engine::GameObject* parent = parent_.Get();
    if (!parent || panel_) return;
    engine::GameObject* layer = Overlay("RatePrompt", parent);
    panel_ = layer;
    MakeImage("Sheet", layer, {0, 0}, {1100, 560}, kCard);
    MakeText("Title", layer, {0, 180}, {1000, 90}, texts_.title, 58, kInk)->style =
        engine::FontStyle::Bold;
    MakeText("Message", layer, {0, 50}, {1000, 120}, texts_.message, 40, kInk);
    MakeButton("RateButton", layer, {330, -160}, {300, 110}, texts_.rate, kButton, [this] {
        // Closes first, so the prompt is out of the way and its handle empty before the rating
        // action runs.
        close();
        if (onRate_) onRate_();
    });
    // Later and reject both just close the panel; neither choice is recorded here.
    MakeButton("LaterButton", layer, {0, -160}, {300, 110}, texts_.later, kButtonGrey, [this] { close(); });
    MakeButton("RejectButton", layer, {-330, -160}, {300, 110}, texts_.reject, kButtonGrey, [this] { close(); });
}

void RatePromptPanel::close() {
    if (engine::GameObject* p = panel_.Get()) engine::Destroy(p);
    panel_.Reset();
}

}  // namespace lumora::services
