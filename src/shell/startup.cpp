// The start-up (StartSequence): creation and scene start, the opening card and the
// deal before every hand, the frame step (home and back keys, the pop-up on top, the
// drag highlight), pausing and quitting.
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Components.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "localization/LocalizationManager.h"
#include "localization/StatsTexts.h"
#include "log/Log.h"
#include "rack/DraggableItem.h"
#include "settings/StoredKeys.h"
#include "services/ServicesScene.h"
#include "scene/Effects.h"
#include "shell/GameManager.h"
#include "scene/Layout.h"
#include "scene/Motion.h"

using engine::GameObject;
using engine::Image;
using engine::Vec2;

namespace {

constexpr int kTweenCapacity = 300;
constexpr int kFrameRate = 60;
constexpr char kNotificationPermission[] = "android.permission.POST_NOTIFICATIONS";
constexpr int kNotificationPermissionFromAndroid = 13;

// Deal: 14 steps of two cards, step r to seat r mod 4.
constexpr int kDealSteps = 14;
constexpr int kCardsPerStep = 2;
constexpr float kFanStep = 3.0f;  // degrees between a seat's dealt cards

// A scene object in the start sequence's own place, so a missing marker cannot stop it.
Vec2 positionOr(const engine::Handle<GameObject>& object, Vec2 fallback) {
    if (const GameObject* o = object.Get()) return o->position();
    return fallback;
}

template <typename T>
Vec2 positionOr(const engine::Handle<T>& component, Vec2 fallback) {
    if (const T* c = component.Get()) return c->gameObject()->position();
    return fallback;
}

std::vector<std::string> splitAt(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string piece;
    for (char c : text) {
        if (c == separator) {
            parts.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    parts.push_back(piece);
    return parts;
}

bool parseInt(const std::string& word, int& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(word.c_str(), &end, 10);
    if (*end != '\0' || v < -2147483647L || v > 2147483647L) return false;
    out = static_cast<int>(v);
    return true;
}

bool carriesRackCard(const GameObject* selected) {
    return selected && selected->GetComponent<DraggableItem>() != nullptr;
}

}  // namespace

void StartSequence::Start() {
    // Creation step.
    gm_.match.ReadCanvasScale();
    gm_.match.MoveHandEndButtons(false);  // the hand-end buttons rest at gm_.match.buttonsPos_2
    ClearTweens();
    gm_.options.SetAudioOnStartOfTheGame();
    gm_.options.LoadMyPrefs();
    SetDefaultFrameRate(kFrameRate);
    engine::SetPauseHandler([this](bool paused) { gm_.OnApplicationPause(paused); });

    // The splash and the creation step can both start the match. An active splash
    // always ends by starting it (at once when it is skipped), so it owns the start
    // whenever it is in the scene; otherwise the creation step starts it here. A splash
    // that ended before this step left its request for this step to carry out.
    bool splashStarts = false;
    if (GameObject* root = engine::Engine::Current().Root()) {
        if (LogoAnimator* logo = root->GetComponentInChildren<LogoAnimator>()) {
            splashStarts = logo->IsActiveAndEnabled() && !logo->finished();
        }
    }
    creationStepDone = true;
    if (startRequestedBeforeCreation || (startOnCreate && !splashStarts)) {
        startRequestedBeforeCreation = false;
        PlayAfterSplashScreenAnimation();
    }

    // Scene-start step.
    // (The score board's totals are refreshed by the score board itself when it starts.)
    engine::KeyValueStore& store = engine::Storage();
    if (engine::Device().IsAndroid()) {
        if (!store.HasKey(lumora::settings::keys::NotificationsNativePopup)) {
            lumora::log::info(engine::Device().OperatingSystem());
            CheckAndroidVersionForNotificationPermission();
        }
    } else {
        lumora::log::info("notification permission: not asked on this platform");
    }
}

void StartSequence::SetDefaultFrameRate(int frameRate) {
    engine::Time::SetTargetFrameRate(frameRate);
}

void StartSequence::ClearTweens() {
    engine::tween::KillAll();
    engine::tween::SetCapacity(kTweenCapacity, kTweenCapacity);
}

void StartSequence::ClearTweenCache() {
    engine::tween::ClearCache();
}

void StartSequence::AppQuit() {
    engine::Engine::Current().RequestQuit();
}

void StartSequence::PlayStartAnimation() {
    PlayAfterSplashScreenAnimation();
}

void StartSequence::AttachSplash(LogoAnimator& logo) {
    engine::PartHandle<StartSequence> self(&gm_, this);
    logo.alreadyPlayed = [self] {
        StartSequence* s = self.Get();
        return s != nullptr && !s->splashScreen;
    };
    logo.ended = [self] {
        if (StartSequence* s = self.Get()) {
            s->PlayAfterSplashScreenAnimation();
            s->splashScreen = false;
        }
    };
}

void StartSequence::PlayAfterSplashScreenAnimation() {
    if (!creationStepDone) {
        startRequestedBeforeCreation = true;
        return;
    }
    if (isGameStartSequenceRunning) {
        // Splash and creation both asking, or a replay while the deal runs: the
        // start already under way is the one that counts.
        lumora::log::info("start sequence already running");
        return;
    }
    isGameStartSequenceRunning = true;
    if (animateOnStart) {
        gm_.tableArea.isGameStarted = false;
        AnimateLastSiblingBeforeAnimateOnStart(splashScreen);
    } else {
        AfterStartAnimation();
    }
}

void StartSequence::AnimateLastSiblingBeforeAnimateOnStart(bool isSplashPlayed) {
    GameObject* parent = gm_.frame.canvas.Get();
    GameObject* card = GameObject::Create("Card", parent);
    card->SetTag("AnimationCards");
    card->SetAsLastSibling();
    GameObject* marker = GameObject::FindGlobal("OnStartAnimationPosition");
    card->SetPosition(marker ? marker->position()
                             : positionOr(gm_.frame.onStartAnimationPosition,
                                          {engine::kCanvasWidth / 2, engine::kCanvasHeight / 2}));
    auto* image = card->AddComponent<Image>();
    image->raycastTarget = false;
    image->color = {1, 1, 1, 0};
    image->sprite = engine::Rng().Range(0, 2) == 0 ? backSprite_0 : backSprite_1;
    image->SetNativeSize();
    card->SetLocalScale(0.3f);

    engine::Handle<GameObject> handle(card);
    auto seq = engine::tween::NewSequence(card);
    seq.Append(engine::tween::Fade(image, 1.0f, isSplashPlayed ? 0.4f : 0.5f))
        .Join(engine::tween::Scale(card, 1.2f, 0.5f))
        .Append(engine::tween::Scale(card, 1.0f, 0.6f));
    seq.OnComplete([this, handle] { AnimateOnStartOfGame(handle.Get()); });
}

void StartSequence::AnimateOnStartOfGame(GameObject* destroyCard) {
    engine::Destroy(destroyCard, 0.001f);
    engine::Sound().Play(longShuffle);
    gm_.tableArea.canTouchable = false;

    GameObject* parent = gm_.frame.canvas.Get();
    const std::array<const char*, 4> groupNames = {"PlayerAnimCards", "AI_1_AnimCards",
                                                   "AI_2_AnimCards", "AI_3_AnimCards"};
    std::array<GameObject*, 4> groups{};
    for (int s = 0; s < 4; ++s) {
        groups[s] = GameObject::Create(groupNames[s], parent);
        groups[s]->SetAsLastSibling();
        gm_.tableArea.seats[static_cast<size_t>(s)].animCards = groups[s];
    }

    const Vec2 centre{engine::kCanvasWidth / 2, engine::kCanvasHeight / 2};
    const Vec2 from = positionOr(gm_.frame.onStartAnimationPosition, centre);
    // Fallback targets: the middle of each side of the table.
    const Vec2 seatTargets[4] = {
        positionOr(gm_.rack.positionOfLineHighlights.empty() ? engine::Handle<GameObject>()
                                                    : gm_.rack.positionOfLineHighlights.front(),
                   {centre.x, 180}),
        positionOr(gm_.tableArea.seats[1].name, {engine::kCanvasWidth - 160, centre.y}),
        positionOr(gm_.tableArea.seats[2].name, {centre.x, engine::kCanvasHeight - 120}),
        positionOr(gm_.tableArea.seats[3].name, {160, centre.y}),
    };
    const float seatOffsets[4] = {0.0f, 90.0f, 0.0f, -90.0f};
    float fan[4] = {0, 0, 0, 0};

    // Bound to the controller's object: the deal ends with the table, never after it.
    // Shorter (or a flick) as the animation option asks.
    const float perCard = lumora::shell::MotionSeconds(startingAnimationLenght);
    auto seq = engine::tween::NewSequence(gm_.gameObject());
    for (int r = 0; r < kDealSteps; ++r) {
        const int seat = r % 4;
        for (int k = 0; k < kCardsPerStep; ++k) {
            GameObject* card = GameObject::Create("Card", groups[seat]);
            card->SetTag("AnimationCards");
            card->SetPosition(from);
            auto* image = card->AddComponent<Image>();
            image->raycastTarget = false;
            image->sprite = engine::Rng().Range(0, 2) == 0 ? backSprite_0 : backSprite_1;
            image->SetNativeSize();
            // The 2D card has no depth, so its angle is the seat's fan offset alone.
            const float angle = fan[seat] + seatOffsets[seat];
            fan[seat] += kFanStep;
            seq.Append(engine::tween::Move(card, seatTargets[seat], perCard))
                .Join(engine::tween::Rotate(card, angle, perCard));
        }
    }
    // The dealt piles slide toward their seats together.
    const float ref = gm_.frame.heightOfReferanceImg;
    const float h = ref > 0.0f ? ref : 100.0f;
    const Vec2 slides[4] = {{0, -0.6f * h}, {h, 0}, {0, h}, {-h, 0}};
    for (int s = 0; s < 4; ++s) {
        auto move = engine::tween::Move(groups[s], groups[s]->position() + slides[s],
                                       lumora::shell::MotionSeconds(0.5f));
        if (s == 0) {
            seq.Append(move);
        } else {
            seq.Join(move);
        }
    }
    seq.OnComplete([this] { AfterStartAnimation(); });
}

void StartSequence::AfterStartAnimation() {
    isGameStartSequenceRunning = false;
    isGameServicesLoaded = true;
    if (GameObject* d = gm_.tableArea.deck.Get()) {
        if (Image* img = d->GetComponent<Image>()) img->raycastTarget = true;
    }
    gm_.tableArea.isGameStarted = true;
    if (GameObject* marker = gm_.frame.onAnimationStartPosition.Get()) marker->SetActive(false);
    if (engine::Text* label = gm_.options.coinText.Get())
        label->text = std::to_string(gm_.options.newTotalCoin);
    if (askBeforeContinuing && gm_.recorder.hasUnfinished() && gm_.table.numOfPlayedGame == 0) {
        // The player chooses: the saved match (the default, also when the question is
        // dismissed) or a new one, whose deal replaces the saved file.
        askBeforeContinuing = false;
        engine::Alert alert;
        alert.title = "Lumora";
        alert.message = lumora::StatsText("resume.ask");
        alert.positiveLabel = lumora::StatsText("resume.continue");
        alert.negativeLabel = lumora::StatsText("resume.new");
        engine::PartHandle<StartSequence> self(&gm_, this);
        alert.onPositive = [self] {
            if (StartSequence* s = self.Get()) s->AfterStartAnimation();
        };
        alert.onNegative = [self] {
            if (StartSequence* s = self.Get()) {
                s->gm_.recorder.TakeUnfinished();  // dropped: the new deal saves over it
                s->AfterStartAnimation();
            }
        };
        engine::Dialog().ShowAlert(std::move(alert));
        return;
    }
    if (std::optional<lumora::save::SavedMatch> saved = gm_.recorder.TakeUnfinished()) {
        gm_.match.ResumeMatch(*saved);
    } else if (gm_.table.numOfPlayedGame != 0) {
        gm_.match.StartNewHand();
    } else {
        gm_.match.StartNewGame();
    }
    lumora::log::info("hand " + std::to_string(gm_.table.numOfPlayedGame) +
                      " started, player " + std::to_string(gm_.tableArea.shownTurn) + " on turn");
}

void StartSequence::Update() {
    using engine::Input;
    using engine::Key;
    if (Input::GetKeyDown(Key::Home)) OnApplicationPause(true);

    GameObject* popUp = gm_.frame.popUpPanel.Get();
    const bool popUpShown = popUp && popUp->activeInHierarchy();
    if (popUpShown) popUp->SetAsLastSibling();

    if (GameObject* layer = gm_.rack.layerHighLight.Get()) {
        if (!Input::PointerHeld()) {
            if (layer->activeSelf()) {
                engine::tween::Kill(layer);
                layer->SetActive(false);
            }
        } else if (!layer->activeSelf() && carriesRackCard(Input::Selected())) {
            layer->SetActive(true);
        }
    }

    if (Input::GetKeyUp(Key::Back)) {
        // The how-to-play panel, over the table or the options, closes on its own.
        if (GameObject::FindGlobal(lumora::layout::help::kPanelName)) return;
        // Escape with a card picked up only puts it back.
        if (gm_.keys.ConsumeBack() || (!popUpShown && gm_.rack.selectedCard)) {
            gm_.rack.Deselect();
            return;
        }
        if (!popUpShown) {
            // An open service panel (the leaderboard, a finished ad, the rate prompt)
            // closes first, as the options do; the quit question is not put over it.
            if (lumora::services::CloseServicePanel()) return;
            ShowQuitAlert();
            return;
        }
        // A name still being typed is confirmed, not lost, when the pop-up goes.
        if (GameObject* selected = engine::Input::Selected(); selected && selected->IsChildOf(popUp)) {
            engine::Input::SetSelected(nullptr);
        }
        if (auto* panel = popUp->GetComponent<PanelAnimator>()) {
            panel->SendItDown();
        } else {
            popUp->SetActive(false);
        }
    }
}

void StartSequence::ShowQuitAlert() {
    engine::Alert alert;
    alert.title = "Lumora";
    alert.message = LocalizationManager::Localize("Çıkış yapmak istediğinize emin misiniz?");
    alert.positiveLabel = LocalizationManager::Localize("Evet");
    alert.negativeLabel = LocalizationManager::Localize("Hayır");
    engine::Handle<GameManager> self(&gm_);
    alert.onPositive = [self] {
        if (GameManager* gm = self.Get()) {
            gm->startup.AppQuit();
        } else {
            engine::Engine::Current().RequestQuit();
        }
    };
    alert.onNegative = [] { lumora::log::info("dismiss listener"); };
    engine::Dialog().ShowAlert(std::move(alert));
}

void StartSequence::OnApplicationPause(bool pauseStatus) {
    if (!pauseStatus) return;
    lumora::log::warning("GAMEPAUSED");
    // A drag cannot go on in the background: it ends as a release would, so no card is
    // left floating over the table when the player comes back.
    if (GameObject* card = gm_.rack.draggingCard.Get()) {
        lumora::log::info("DraggingCard:" + card->name() + " pointer up çalıştı.");
        if (auto* item = card->GetComponent<DraggableItem>()) {
            engine::PointerEventData up;
            up.position = engine::Input::PointerPosition();
            up.pressPosition = up.position;
            up.pointerPress = card;
            up.pointerDrag = card;
            item->OnPointerUp(up);
        }
    }
    // And a draw gesture on the closed deck puts the deck's proxy back.
    if (PullCardFromDeckScript* draw = gm_.rack.pullCardDFromDeckScript.Get()) {
        const Vec2 offset = draw->gameObject()->localPosition() - draw->firstPos;
        if (offset.SqrLength() >= 1e-10f) draw->OnPointerUpComplete();
    }
}

void StartSequence::NotificationPermission() {
    if (!engine::Device().IsAndroid()) return;
    if (!gm_.services->RequestRuntimePermission(kNotificationPermission)) {
        lumora::log::info("no runtime permission service: notifications not requested");
    }
}

void StartSequence::CheckAndroidVersionForNotificationPermission() {
    engine::KeyValueStore& store = engine::Storage();
    const std::string description = engine::Device().OperatingSystem();
    if (description.empty()) return;
    const std::vector<std::string> words = splitAt(splitAt(description, '/').front(), ' ');
    if (words.size() < 2) return;
    if (words.size() == 2) {
        // "Android <word>" and nothing after it: no version to read.
        lumora::log::info("Android Version alınamadı");
        store.SetInt(lumora::settings::keys::NotificationsNativePopup, 1);
        return;
    }
    const std::string& word = words[2];
    lumora::log::info("Android Version:" + word);
    int version = 0;
    if (parseInt(word, version)) {
        if (version >= kNotificationPermissionFromAndroid) {
            lumora::log::info("Android bildirimleri için izin isteği gönderildi.");
            NotificationPermission();
        } else {
            lumora::log::info("Bildirimler izni için android sürümü yeterli değil.");
        }
    }
    store.SetInt(lumora::settings::keys::NotificationsNativePopup, 1);
}
