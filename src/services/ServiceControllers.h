#pragma once
// The table's services (scene/TableServices.h) as the service controllers give them:
// advertising, leaderboard and analytics. Each controller puts itself here when it
// wakes and takes itself off when it goes; the table controller holds this object
// while any of them exists, and the "no such service" object once none is left.
// A call for a controller that is not there does what the table does without it.
#include <functional>
#include <string>

#include "engine/Handle.h"
#include "scene/TableServices.h"

class AdManager;
class MatchFlow;
class AnalyticsManager;
class GameService;

namespace lumora::services {

class ServiceControllers final : public TableServices {
  public:
    // The one set the controllers of this process fill in.
    static ServiceControllers& Running();

    // Set by each controller's Awake and cleared by its OnDestroy (not when it is
    // marked for destruction: until the end of that frame it still answers).
    AdManager* ads = nullptr;
    GameService* games = nullptr;
    AnalyticsManager* analytics = nullptr;

    // The table controller the services serve, given by the services scene before
    // its controllers wake (null: none, or gone).
    engine::PartHandle<MatchFlow> table;

    // Puts this set on that table controller (none alive: nothing to do).
    void Attach();
    // Takes it off again once no controller is left.
    void DetachIfIdle();

    void RequestInterstitial() override;
    void InterstitialDueAtHandEnd() override;
    void ShowDueInterstitial(std::function<void()> proceed) override;
    void PreloadRewardedVideo() override;
    bool IsRewardedVideoReady() override;
    bool OfferDoublePoints() override;
    void ShowRewardedVideo() override;
    void ReportScore(int score) override;
    void LogAnalyticsEvent(const std::string& name) override;
    void OpenAdDebugger() override;
};

}  // namespace lumora::services
