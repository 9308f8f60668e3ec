/*
 * Plays the part of an ad network with the game's own pictures: loading is a timer, and each step
 * is reported to the listener. Initialize must finish before anything loads. Interstitial and
 * rewarded ads then go through load, ready, show and hidden, each holding one loaded unit that
 * showing uses up, so every show needs a new load. Only one of the two can be on screen at a time.
 * Flags and handles are updated before the listener is called, so the listener can start the next
 * step from inside its callback.
 */
#include "services/desktop/HouseAdProvider.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Time.h"
#include "localization/LocalizationManager.h"
#include "log/Log.h"
#include "services/desktop/PanelKit.h"

namespace lumora::services {

using namespace panel;

namespace {

// A small fan of card backs and faces: the house ad's own picture, made of rectangles.
void drawCardFan(engine::GameObject* parent, engine::Vec2 centre, float scale) {
    const char* ranks[] = {"A", "K", "Q", "J", "10"};
    for (int i = 0; i < 5; ++i) {
        // Centres the five cards on `centre`: at scale 1.6 they stand 112 apart, from -224 to 224.
        // Each is 192 wide, so neighbours overlap by 80.
        const float x = centre.x + (static_cast<float>(i) - 2.0f) * 70.0f * scale;
        engine::Image* card = MakeImage("PromoCard_" + std::to_string(i), parent, {x, centre.y},
                                        {120 * scale, 170 * scale}, kCard);
        // Tilts run 16, 8, 0, -8, -16 degrees from the first card to the last.
        card->gameObject()->SetLocalRotation((2.0f - static_cast<float>(i)) * 8.0f);
        // The rank in the upper-left corner, where a fanned card still shows it.
        engine::Text* rank = MakeText("Rank", card->gameObject(), {-22 * scale, 48 * scale},
                                      {70 * scale, 70 * scale}, ranks[i],
                                      static_cast<int>(44 * scale), i % 2 ? kInk : kAccent);
        rank->style = engine::FontStyle::Bold;
        rank->wrap = false;
    }
}

}  // namespace

void HouseAdProvider::Initialize() {
    // Repeated calls are ignored both during the short start-up and after it, so the listener
    // hears of it once.
    if (initialized_ || initializing_) return;
    initializing_ = true;
    engine::Invoke(this, "Initialized", 0.1f, [this] {
        initializing_ = false;
        initialized_ = true;
        if (listener_) listener_->OnSdkInitialized();
    });
}

void HouseAdProvider::LoadInterstitial(const std::string& unit) {
    // Ignored without a report before initialization, during a load, or while a loaded ad waits,
    // even if that one is for another unit.
    if (!initialized_ || interstitialLoading_ || !interstitialUnit_.empty()) return;
    interstitialLoading_ = true;
    engine::Invoke(this, "InterstitialLoaded", loadSeconds, [this, unit] {
        interstitialLoading_ = false;
        interstitialUnit_ = unit;
        if (listener_) listener_->OnInterstitialLoaded(unit);
    });
}

bool HouseAdProvider::IsInterstitialReady(const std::string& unit) const {
    // The empty check keeps an empty unit name from matching the "nothing loaded" state.
    return !interstitialUnit_.empty() && interstitialUnit_ == unit;
}

void HouseAdProvider::ShowInterstitial(const std::string& unit) {
    // A refused show leaves the loaded unit in place, so an interstitial blocked by an open
    // rewarded ad can still be shown later.
    if (!IsInterstitialReady(unit) || interstitial_ || rewarded_) {
        if (listener_) listener_->OnInterstitialDisplayFailed(unit, "no interstitial ready");
        return;
    }
    // The loaded unit is used up here, so the next one may load while this one is on screen. Its
    // name moves to showingInterstitialUnit_ for the report on closing.
    interstitialUnit_.clear();
    showingInterstitialUnit_ = unit;
    engine::GameObject* layer = Overlay("HouseInterstitial", gameObject());
    interstitial_ = layer;
    MakeImage("Poster", layer, {0, 0}, {1400, 860}, kFelt);
    MakeText("Title", layer, {0, 300}, {1200, 140}, "Lumora 101", 110, kGold)->style =
        engine::FontStyle::Bold;
    drawCardFan(layer, {0, 20}, 1.6f);
    MakeText("Tagline", layer, {0, -300}, {1200, 90}, "101 · ♠ ♥ ♦ ♣", 64, kWhite);
    MakeButton(kCloseButtonName, layer, {640, 370}, {110, 110}, "X", kAccent,
               [this] { closeInterstitial(); }, 56);
    if (listener_) listener_->OnInterstitialDisplayed(unit);
}

void HouseAdProvider::closeInterstitial() {
    if (!interstitial_) return;
    engine::Destroy(interstitial_.Get());
    interstitial_.Reset();
    // Takes the name out before the call, as a listener that shows another ad at once would
    // overwrite it.
    const std::string unit = std::exchange(showingInterstitialUnit_, {});
    if (listener_) listener_->OnInterstitialHidden(unit);
}

void HouseAdProvider::LoadRewarded(const std::string& unit) {
    if (!initialized_ || rewardedLoading_ || !rewardedUnit_.empty()) return;
    rewardedLoading_ = true;
    engine::Invoke(this, "RewardedLoaded", loadSeconds, [this, unit] {
        rewardedLoading_ = false;
        rewardedUnit_ = unit;
        if (listener_) listener_->OnRewardedLoaded(unit);
    });
}

bool HouseAdProvider::IsRewardedReady(const std::string& unit) const {
    return !rewardedUnit_.empty() && rewardedUnit_ == unit;
}

void HouseAdProvider::ShowRewarded(const std::string& unit) {
    if (!IsRewardedReady(unit) || rewarded_ || interstitial_) {
        if (listener_) listener_->OnRewardedDisplayFailed(unit, "no rewarded ad ready");
        return;
    }
    rewardedUnit_.clear();
    showingRewardedUnit_ = unit;
    // Both must be set anew for each ad, or the previous ad's paid state would carry over and no
    // reward would be reported.
    rewardLeft_ = rewardSeconds;
    rewardPaid_ = false;
    engine::GameObject* layer = Overlay("HouseRewarded", gameObject());
    rewarded_ = layer;
    MakeImage("Poster", layer, {0, 0}, {1400, 860}, kFelt);
    MakeText("Title", layer, {0, 300}, {1200, 140}, "X2 " + LocalizationManager::Localize("PUAN"),
             110, kGold)
        ->style = engine::FontStyle::Bold;
    drawCardFan(layer, {0, 40}, 1.4f);
    countdown_ = MakeText("Countdown", layer, {0, -300}, {600, 120}, "", 96, kWhite);
    MakeButton(kCloseButtonName, layer, {640, 370}, {110, 110}, "X", kButtonGrey,
               [this] { closeRewarded(); }, 56);
    // Fills in the countdown right away; the text was created empty and would stay so until the
    // next frame.
    Update();
    if (listener_) listener_->OnRewardedDisplayed(unit);
}

void HouseAdProvider::LateUpdate() {
    engine::GameObject* layer = gameObject();
    engine::GameObject* parent = layer->parent();
    // Panels added to the same parent later would end up above this layer, so it moves back to the
    // end. The index test avoids reordering on frames where nothing changed.
    if (parent && layer->GetSiblingIndex() != parent->childCount() - 1) layer->SetAsLastSibling();
}

void HouseAdProvider::OnDestroy() {
    ForgetProvider(static_cast<AdMediation*>(this));
    // The banner may hang under bannerPlace rather than under this object, so it would not go away
    // with it.
    if (engine::GameObject* strip = banner_.Get()) engine::Destroy(strip);
}

void HouseAdProvider::Update() {
    if (!rewarded_) return;
    if (!rewardPaid_) {
        // Unscaled time keeps the countdown running when the game's time is slowed or paused.
        rewardLeft_ -= engine::Time::unscaledDeltaTime();
        if (rewardLeft_ <= 0.0f) {
            // Set before the report, so each ad pays once. The payment comes when the time is up,
            // not when the ad is closed.
            rewardPaid_ = true;
            if (listener_) listener_->OnRewardReceived(showingRewardedUnit_);
        }
    }
    if (engine::Text* text = countdown_.Get()) {
        // Rounds up, so 4.2 seconds left reads 5 and 0 is not shown: at zero the tick takes over.
        text->text = rewardPaid_ ? "✓" : std::to_string(static_cast<int>(std::ceil(rewardLeft_)));
    }
}

// Can be pressed before the countdown ends; the listener then gets the hidden report without a
// reward before it.
void HouseAdProvider::closeRewarded() {
    if (!rewarded_) return;
    engine::Destroy(rewarded_.Get());
    rewarded_.Reset();
    countdown_.Reset();
    const std::string unit = std::exchange(showingRewardedUnit_, {});
    if (listener_) listener_->OnRewardedHidden(unit);
}

void HouseAdProvider::PrepareBanner() {
    // Keeps an existing strip, so calling this early and again from CreateBanner builds it once.
    if (banner_) return;
    // Built hidden; shown when the game asks.
    engine::GameObject* place = bannerPlace.Get();
    engine::GameObject* strip = engine::GameObject::Create("HouseBanner", place ? place : gameObject());
    if (place) {
        bannerSize = place->size();
        strip->SetSize(bannerSize);
        // Puts the strip's centre on the place's centre, counting from the place's pivot. For a
        // pivot of (0, 1) and a size of 700 by 90 the offset is (350, -45).
        strip->SetLocalPosition({(0.5f - place->pivot().x) * bannerSize.x,
                                 (0.5f - place->pivot().y) * bannerSize.y});
        strip->SetAnchor(place->pivot());
    } else {
        strip->SetSize(bannerSize);
        strip->SetPosition(bannerCentre);
    }
    engine::Image* face = strip->AddComponent<engine::Image>();
    face->color = kFelt;
    face->raycastTarget = false;  // a banner never takes a press meant for the table
    MakeText("Text", strip, {0, 0}, bannerSize, "Lumora 101  ♠ ♥ ♦ ♣",
             static_cast<int>(std::min(44.0f, bannerSize.y * 0.6f)), kGold)
        ->style = engine::FontStyle::Bold;
    strip->SetActive(false);
    banner_ = strip;
}

void HouseAdProvider::CreateBanner(const std::string& unit) {
    // Before initialization the request is dropped with no report, so it has to be made again
    // afterwards.
    if (!initialized_) return;
    PrepareBanner();
    bannerUnit_ = unit;
    engine::Invoke(this, "BannerLoaded", loadSeconds, [this, unit] {
        if (listener_) listener_->OnBannerLoaded(unit);
    });
}

void HouseAdProvider::ShowBanner(const std::string&) {
    // Needs only the strip, not the loaded report; with no strip built it does nothing.
    if (engine::GameObject* strip = banner_.Get()) strip->SetActive(true);
}

void HouseAdProvider::ShowMediationDebugger(const std::vector<std::string>& appState) {
    if (debugger_) return;
    engine::GameObject* layer = Overlay("HouseAdDebugger", gameObject());
    debugger_ = layer;
    MakeImage("Sheet", layer, {0, 0}, {1300, 900}, kCard);
    MakeText("Title", layer, {0, 380}, {1200, 80}, "Advertising debugger", 52, kInk)->style =
        engine::FontStyle::Bold;
    std::vector<std::string> lines{
        "Provider: house ads (desktop)",
        std::string("Banner created: ") + (banner_ ? "yes" : "no") +
            ", visible: " + (banner_ && banner_->activeSelf() ? "yes" : "no"),
    };
    // The app's lines are copied in once, so the sheet shows the state at the moment it was
    // opened.
    lines.insert(lines.end(), appState.begin(), appState.end());
    float y = 300;
    // Rows step down by 52 from 300 and stop above -380, which leaves room for 14: the two lines
    // above and the first 12 of appState. Further lines are not shown.
    for (size_t i = 0; i < lines.size() && y > -380; ++i, y -= 52) {
        engine::Text* row =
            MakeText("Row_" + std::to_string(i), layer, {0, y}, {1200, 50}, lines[i], 32, kInk);
        row->alignment = engine::TextAlign::MiddleLeft;
    }
    MakeButton(kCloseButtonName, layer, {590, 390}, {90, 90}, "X", kAccent, [this] {
        engine::Destroy(debugger_.Get());
        debugger_.Reset();
    }, 48);
}

}  // namespace lumora::services
