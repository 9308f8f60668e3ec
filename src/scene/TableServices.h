#pragma once
// What the table asks of the services around it: advertising between hands and the X2
// offer, the leaderboard, analytics, the platform's runtime permissions. The services
// scene puts its own implementation on the table controller while its controllers
// exist; this base is "no such service": every call does nothing, or what the table
// would do with no service to ask.
#include <functional>
#include <string>

class TableServices {
  public:
    TableServices() = default;
    TableServices(const TableServices&) = delete;
    TableServices& operator=(const TableServices&) = delete;
    virtual ~TableServices() = default;

    // The one "no such service" object, what a table controller starts with.
    static TableServices& None() {
        static TableServices none;
        return none;
    }

    // A hand end asks for an interstitial to be loaded.
    virtual void RequestInterstitial() {}
    // An interstitial falls due at a hand end but never covers the result: it shows
    // when the player leaves the score board (next hand, new match).
    virtual void InterstitialDueAtHandEnd() {}
    // `proceed` (the pressed button's own action) runs once the due ad is closed, or at
    // once when none shows.
    virtual void ShowDueInterstitial(std::function<void()> proceed) {
        if (proceed) proceed();
    }
    // The rules ask for a rewarded ad ahead of the X2 offer: when the last hand of a
    // match starts, and when a one-hand match is chosen.
    virtual void PreloadRewardedVideo() {}
    virtual bool IsRewardedVideoReady() { return false; }
    // The match end: the advertising controller shows the X2 offer (label, button,
    // end-of-hand buttons moved) when a rewarded ad is ready; true when it is shown.
    // False here: the hand end then offers it itself if IsRewardedVideoReady says so.
    virtual bool OfferDoublePoints() { return false; }
    virtual void ShowRewardedVideo() {}  // the X2 button
    virtual void ReportScore(int) {}  // leaderboard
    virtual void LogAnalyticsEvent(const std::string&) {}
    // Saving the ad-debugger trigger name as the player's name opens the debugger.
    virtual void OpenAdDebugger() {}
    // Asks the platform for a runtime permission; false where there is none to ask.
    virtual bool RequestRuntimePermission(const std::string&) { return false; }
};
