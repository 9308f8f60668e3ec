#pragma once
// The desktop's consent dialog, local leaderboard, local analytics, review flow and
// rate prompt. Nothing leaves the machine: what they keep is in their own store (a
// file in the user data folder, written like the settings), and their panels are
// built under a parent the scene gives them.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Components.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Store.h"
#include "services/Providers.h"

namespace lumora::services {

// Labels of the leaderboard and sign-in buttons in the current language.
std::string LeaderboardButtonText();
std::string SignInButtonText();

// Stored keys of the desktop providers (in their own store, not the settings).
namespace desktop_keys {
inline constexpr char Consent[] = "Consent";  // "allow" or "decline", once answered
inline constexpr char ScorePrefix[] = "Score/";        // + player name: best score
inline constexpr char EventCountPrefix[] = "Event/";   // + event name: times sent
}  // namespace desktop_keys

// Our own consent dialog: allow or decline personalised ads, asked once and stored.
// House ads are never personalised, so either answer lets advertising start.
class ConsentDialog final : public ConsentProvider {
public:
    ConsentDialog(engine::KeyValueStore& store, engine::GameObject* parent)
        : store_(store), parent_(parent) {}

    void UpdateConsentInfo(Done done) override;
    void LoadAndShowFormIfRequired(Done dismissed) override;
    bool CanRequestAds() const override;

    engine::GameObject* dialog() const { return dialog_.Get(); }
    void Answer(bool allow);  // what the dialog's buttons do

private:
    engine::KeyValueStore& store_;
    engine::Handle<engine::GameObject> parent_;
    engine::Handle<engine::GameObject> dialog_;
    Done dismissed_;
};

// The leaderboard of this machine: each player name's best score.
class LocalLeaderboard final : public GamesClient {
public:
    struct Entry {
        std::string name;
        long long score = 0;
    };
    // `playerName` gives the name the player is signed in as (asked at sign-in).
    LocalLeaderboard(engine::KeyValueStore& store, engine::GameObject* parent,
                     std::function<std::string()> playerName)
        : store_(store), parent_(parent), playerName_(std::move(playerName)) {}

    void Initialize() override;
    bool NeedsNetwork() const override { return false; }
    bool IsAuthenticated() const override { return signedIn_.has_value(); }
    void Authenticate(std::function<void(bool)> done) override;
    void LoadPlayerScore(const std::string& leaderboardId,
                         std::function<void(std::optional<long long>)> done) override;
    void ReportScore(long long score, const std::string& leaderboardId,
                     std::function<void(bool)> done) override;
    void ShowLeaderboard(const std::string& leaderboardId) override;

    // Best first; ties by name.
    std::vector<Entry> Best(size_t count) const;
    engine::GameObject* screen() const { return screen_.Get(); }
    const std::optional<std::string>& signedInAs() const { return signedIn_; }

private:
    engine::KeyValueStore& store_;
    engine::Handle<engine::GameObject> parent_;
    std::function<std::string()> playerName_;
    std::optional<std::string> signedIn_;
    engine::Handle<engine::GameObject> screen_;
};

// Analytics on the desktop: a log line and a counter per event. Push messaging and the
// device-integrity check are Android's; here they only say so, once.
class LocalAnalytics final : public AnalyticsBackend, public PushMessaging, public DeviceIntegrity {
public:
    explicit LocalAnalytics(engine::KeyValueStore& store) : store_(store) {}
    void CheckDependencies(std::function<void(bool, const std::string&)> done) override;
    void LogEvent(const std::string& name) override;
    void SubscribeTokenReceived(std::function<void(const std::string&)> handler) override;
    bool IsFlagged() override;
    int Count(const std::string& name) const;

private:
    engine::KeyValueStore& store_;
};

// The desktop's review flow is the store page.
class StorePageReview final : public ReviewProvider {
public:
    explicit StorePageReview(std::function<void()> openStorePage) : open_(std::move(openStorePage)) {}
    void RequestReviewFlow(std::function<void(const std::string&, std::optional<ReviewInfo>)> done) override;
    void LaunchReviewFlow(const ReviewInfo& info, std::function<void(const std::string&)> done) override;

private:
    std::function<void()> open_;
    int next_ = 1;
};

// The rate prompt as our own panel: rate (runs `onRate`), later, or no.
class RatePromptPanel final : public RatePrompt {
public:
    RatePromptPanel(engine::GameObject* parent, std::function<void()> onRate)
        : parent_(parent), onRate_(std::move(onRate)) {}
    void SetDefaults(const Texts& texts) override { texts_ = texts; }
    void Show() override;
    engine::GameObject* panel() const { return panel_.Get(); }
    const Texts& texts() const { return texts_; }

private:
    void close();
    engine::Handle<engine::GameObject> parent_;
    std::function<void()> onRate_;
    Texts texts_;
    engine::Handle<engine::GameObject> panel_;
};

}  // namespace lumora::services
