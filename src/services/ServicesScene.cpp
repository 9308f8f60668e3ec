/*
 * Builds the desktop side of the services and answers questions about what they put on the screen.
 * The runtime opens a store, installs the providers, then adds the controllers to a host object
 * and, given a canvas, the two leaderboard buttons. The panel functions look up open service
 * panels by name and press their closing button, and the last part walks the banner's object tree
 * to list what the banner covers.
 */
#include "services/ServicesScene.h"

#include <algorithm>

#include "engine/Components.h"
#include "engine/JsonFileStore.h"
#include "localization/TextRows.h"
#include "localization/Varnel.h"
#include "services/ServiceControllers.h"
#include "services/ServiceSettings.h"
#include "settings/PlayerName.h"
#include "settings/StoredKeys.h"
#include "log/Log.h"
#include "match/MatchFlow.h"
#include "services/desktop/PanelKit.h"

namespace lumora::services {

namespace {
// Used twice: to name the layer, and in collect() to leave that layer out of the overlap check.
constexpr char kLayerName[] = "ServicesLayer";
}

// The ad provider is a component of the layer, and consent, games and the prompt receive the layer
// too, so it has to exist before them.
DesktopProviders::DesktopProviders(engine::KeyValueStore& store,
                                   std::function<std::string()> playerName)
    : layer_(shell::MakeObject(kLayerName, nullptr, {0, 0}, {1920, 1080})),
      ads_(layer_->AddComponent<HouseAdProvider>()),
      consent_(store, layer_.Get()),
      games_(store, layer_.Get(), std::move(playerName)),
      analytics_(store),
      review_([] { InAppReviewManager::OpenStorePage(); }),
      prompt_(layer_.Get(), [this] {
          // Looked up when the prompt calls back, not now: in DesktopServiceRuntime the review
          // manager is created only after these providers.
          if (InAppReviewManager* review = rateReview_.Get()) review->RequestReview();
      }) {
    ProviderSet set;
    set.ads = ads_.Get();
    set.consent = &consent_;
    set.games = &games_;
    set.analytics = &analytics_;
    // The analytics object also serves as push messaging and device integrity, so three slots hold
    // the same object.
    set.push = &analytics_;
    set.integrity = &analytics_;
    set.review = &review_;
    set.ratePrompt = &prompt_;
    SetProviders(set);
}

DesktopProviders::~DesktopProviders() { ResetProviders(); }

DesktopServiceRuntime::DesktopServiceRuntime(const DesktopServicesConfig& config) {
    if (config.dataFolder.empty()) {
        store_ = std::make_unique<engine::MemoryStore>();
    } else {
        // Written like the settings: atomically replaced, an unreadable file set aside.
        store_ = std::make_unique<engine::JsonFileStore>(config.dataFolder / kStoreFile);
    }
    // The name is read from storage on each call, so a player name changed later is picked up
    // without rebuilding the providers.
    providers_ = std::make_unique<DesktopProviders>(*store_, [] {
        return lumora::settings::LimitPlayerName(
            engine::Storage().GetString(lumora::settings::keys::PlayerName));
    });
    if (HouseAdProvider* ads = providers_->ads()) {
        ads->bannerPlace = config.bannerPlace;
        ads->PrepareBanner();
    }
    // An address in the config wins over the settings; if both are empty, HouseAds receives an
    // empty address, which means none configured.
    const std::string url =
        config.configUrl.empty() ? CurrentServiceSettings().adConfigUrl : config.configUrl;
    engine::GameObject* host = engine::GameObject::Create("Services", config.canvas);
    host->SetSize({0, 0});
    components_ = StartServices(host, url, config.controller);
    providers_->setReview(components_.review);
    if (config.canvas) buildLeaderboardButtons(config);
}

namespace {

// The line under the sign-in button that says why to sign in; it shows and hides
// with the button.
constexpr char kLoginHintKey[] = "textList_9";
using layout::services::kLoginHintFont;
using layout::services::kLoginHintGap;
using layout::services::kLoginHintSize;

// Keeps the two buttons' labels (and the sign-in hint) in the current language.
class LeaderboardButtonLabels : public engine::Component {
public:
    engine::Handle<engine::Text> login;
    engine::Handle<engine::Text> board;
    engine::Handle<engine::Text> loginHint;
    void Update() override {
        // Texts are rewritten only after a language change. The handles are tested because a
        // button can be gone while this component still runs.
        if (language_ == Varnel::Localization::Language) return;
        language_ = Varnel::Localization::Language;
        if (login) login->text = SignInButtonText();
        if (board) board->text = LeaderboardButtonText();
        if (loginHint) loginHint->text = std::string(TextFor(kLoginHintKey, language_));
    }

private:
    std::string language_;
};

}  // namespace

void DesktopServiceRuntime::buildLeaderboardButtons(const DesktopServicesConfig& config) {
    GameService* games = components_.games;
    engine::Handle<GameService> service(games);
    // Both buttons get the same size and place, so only one of them should be active at a time.
    auto make = [&](const char* name, std::function<void()> click) {
        engine::Button* button =
            panel::MakeButton(name, config.canvas, {0, 0}, config.leaderboardButtonSize, "",
                              panel::kButton, std::move(click), 30);
        button->gameObject()->SetAnchor({0, 0});
        button->gameObject()->SetPosition(config.leaderboardButtonPos);
        return button->gameObject();
    };
    engine::GameObject* login = make("LoginButton", [service] {
        if (GameService* g = service.Get()) g->LoginLeaderboardButton();
    });
    engine::GameObject* board = make("LeaderboardButton", [service] {
        if (GameService* g = service.Get()) g->OpenLeaderBoardScore();
    });
    board->SetActive(false);  // until signed in
    games->loginButton = login;
    games->leaderBoardButton = board;
    auto* labels = components_.games->gameObject()->AddComponent<LeaderboardButtonLabels>();
    labels->login = login->Find("Label")->GetComponent<engine::Text>();
    labels->board = board->Find("Label")->GetComponent<engine::Text>();
    // Puts the hint below the button, measured between centres. With a button 80 high, a hint 40
    // high and a gap of 10, this gives -(80 + 40) / 2 - 10 = -70, which leaves 10 between the two
    // edges.
    const float hintY = -(config.leaderboardButtonSize.y + kLoginHintSize.y) / 2 - kLoginHintGap;
    engine::Text* hint = shell::MakeText("LoginHint", login, {0, hintY}, kLoginHintSize, "",
                                         kLoginHintFont, panel::kWhite);
    labels->loginHint = hint;
    // The labels were made with empty text; this call fills them now instead of at the next
    // update.
    labels->Update();
}

// Uninstalls the providers before any member is destroyed. The destructor of DesktopProviders does
// it again, which changes nothing on an empty set.
DesktopServiceRuntime::~DesktopServiceRuntime() { ResetProviders(); }

ServiceComponents StartServices(engine::GameObject* host, const std::string& configUrl,
                                engine::PartHandle<MatchFlow> controller) {
    ServiceComponents c;
    // The controllers put themselves on this table as they wake.
    ServiceControllers::Running().table = controller;
    // The advertising controller first: the configuration's answer goes to it.
    c.ads = host->AddComponent<AdManager>();
    c.analytics = host->AddComponent<AnalyticsManager>();
    c.games = host->AddComponent<GameService>();
    c.review = host->AddComponent<InAppReviewManager>();
    c.ads->review = c.review;  // a capped or missing interstitial runs its rating check
    c.houseAds = host->AddComponent<HouseAds>(configUrl);
    // These handles are set after all components have been added, so code that runs while a
    // component is being added can rely only on the table given to ServiceControllers above.
    c.ads->controller = controller;
    c.games->controller = controller;
    c.review->controller = controller;
    return c;
}

namespace {

// Both fields are object names looked up at run time; renaming a panel or its button means
// changing the table below as well.
struct PanelButton {
    const char* panel;
    const char* button;
};

// In the order a player meets them: an ad on top of everything first.
constexpr PanelButton kPanels[] = {
    {"HouseRewarded", panel::kCloseButtonName}, {"HouseInterstitial", panel::kCloseButtonName},
    {"HouseAdDebugger", panel::kCloseButtonName}, {"ConsentDialog", "DeclineButton"},
    {"RatePrompt", "LaterButton"},              {"LeaderboardScreen", panel::kCloseButtonName},
};

// The button to press on the topmost open panel; null when none, or not yet.
engine::GameObject* panelButton() {
    // The first open entry wins: with a rewarded ad over the rate prompt, the ad's button is the
    // one returned.
    for (const auto& entry : kPanels) {
        engine::GameObject* panel = engine::GameObject::FindGlobal(entry.panel);
        if (!panel) continue;
        if (std::string_view(entry.panel) == "HouseRewarded") {
            auto* provider = panel->parent() ? panel->parent()->GetComponent<HouseAdProvider>() : nullptr;
            // Returns instead of going on to the next entry, so a panel beneath the unfinished ad
            // is not pressed in its place.
            if (provider && !provider->rewardPaid()) return nullptr;  // watch it to the end
        }
        return panel->FindDeep(entry.button);
    }
    return nullptr;
}

}  // namespace

std::optional<engine::Vec2> ServicePanelPress() {
    if (engine::GameObject* button = panelButton()) return button->position();
    return std::nullopt;
}

// Calls the button's own handler, so the panel closes as it would on a click. False can also mean
// that an unfinished rewarded ad is open; ServicePanelOpen tells that case from no panel at all.
bool CloseServicePanel() {
    engine::GameObject* object = panelButton();
    engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
    if (!button || !button->onClick) return false;
    button->onClick();
    return true;
}

bool ServicePanelOpen() {
    for (const auto& entry : kPanels)
        if (engine::GameObject::FindGlobal(entry.panel)) return true;
    return false;
}

}  // namespace lumora::services

namespace lumora::services {
namespace {

struct Box2 {
    engine::Vec2 lo, hi;
};

// Takes the smallest and largest coordinates of the four corners, so a rotated object gets its
// enclosing upright box. It starts from the first corner because starting from zero would stretch
// each box to the origin.
Box2 boundsOf(const engine::GameObject& o) {
    engine::Vec2 c[4];
    o.WorldCorners(c);
    Box2 b{c[0], c[0]};
    for (const auto& p : c) {
        b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y)};
        b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y)};
    }
    return b;
}

// The comparisons are strict, so boxes that only share an edge do not meet: x ranges 0 to 100 and
// 100 to 200 fail on 100 < 100.
bool meet(const Box2& a, const Box2& b) {
    return a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.y < b.hi.y && b.lo.y < a.hi.y;
}

// What a player must always see or reach: buttons, anything that takes the pointer
// (cards, the deck, the discard pile), and labels with text.
bool mustStayUncovered(const engine::GameObject& o) {
    if (o.GetComponent<engine::Button>()) return true;
    if (auto* image = o.GetComponent<engine::Image>(); image && image->enabled() && image->raycastTarget)
        return true;
    if (auto* text = o.GetComponent<engine::Text>(); text && text->enabled() && !text->text.empty()) return true;
    // rfind with position 0 tests for a prefix: "Card_7" matches, "OldCard_7" does not.
    return o.name().rfind("Card_", 0) == 0 || o.name().rfind("Element_", 0) == 0 ||
           o.name().rfind("DropCard", 0) == 0;
}

void collect(const engine::GameObject& o, const engine::GameObject* banner, const Box2& area,
             std::vector<std::string>& out) {
    // The banner, the place it fills (which is the ad button) and our own panels'
    // layer are the advertising itself.
    if (!o.activeSelf() || &o == banner || o.name() == kLayerName) return;
    // The banner's parent counts as the ad place only if it has a parent itself. The place is then
    // not reported, but its other children are still checked.
    if (&o == banner->parent() && banner->parent()->parent()) {
        for (int i = 0; i < o.childCount(); ++i)
            if (o.GetChild(i) != banner) collect(*o.GetChild(i), banner, area, out);
        return;
    }
    const Box2 bounds = boundsOf(o);
    // A backdrop over the whole canvas (behind a score board, say) is no card or button.
    const bool backdrop = bounds.lo.x <= 0 && bounds.lo.y <= 0 && bounds.hi.x >= 1920 && bounds.hi.y >= 1080;
    // An object excused here still has its children walked below, so a button on a backdrop is
    // found. The root and objects without area are not reported.
    if (o.parent() && !backdrop && mustStayUncovered(o) && o.size().x > 0 && o.size().y > 0 &&
        meet(bounds, area))
        out.push_back(o.name());
    for (int i = 0; i < o.childCount(); ++i) collect(*o.GetChild(i), banner, area, out);
}

}  // namespace

// Returns the names of covered objects in tree order, with repeats when several share a name. An
// empty list means no overlap, or no banner showing.
std::vector<std::string> BannerOverlaps(const engine::GameObject* banner) {
    std::vector<std::string> out;
    if (!banner || !banner->activeInHierarchy()) return out;
    // Climbs to the top of the banner's own tree; objects under a different root are not examined.
    const engine::GameObject* root = banner;
    while (root->parent()) root = root->parent();
    collect(*root, banner, boundsOf(*banner), out);
    return out;
}

}  // namespace lumora::services
