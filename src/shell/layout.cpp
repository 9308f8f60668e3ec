// GameManager's layout group: card objects and pictures, the rack arc, the
// indicator card, the deck, the hint arrow and left-handed mirroring.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Platform.h"
#include "engine/Store.h"
#include "engine/Tween.h"
#include "log/Log.h"
#include "rack/DraggableItem.h"
#include "settings/StoredKeys.h"
#include "shell/CardNumberHolder.h"
#include "shell/CardPictures.h"
#include "shell/GameManager.h"
#include "shell/Layout.h"
#include "shell/RackArc.h"

namespace L = lumora::layout;
namespace keys = lumora::settings::keys;
using engine::GameObject;
using engine::Vec2;

namespace lumora::shell {

int FillRackArc(int width, float rB, float topY, int stepSize, float* xs, float* ys, int capacity) {
    if (width <= 0 || capacity <= 0) return 0;
    const int a = width / 2;
    // A screen narrower than stepSize would give a step of 0 and never end.
    const int step = std::max(1, width / std::max(1, stepSize));
    int n = 0;
    for (int b = -a; b < a && n < capacity; b += step) {
        const float fb = static_cast<float>(b);
        const float fa = static_cast<float>(a);
        xs[n] = static_cast<float>(a + b);
        ys[n] = std::sqrt(std::max(0.0f, 1.0f - (fb * fb) / (fa * fa))) * rB + (topY - rB);
        ++n;
    }
    return n;
}

}  // namespace lumora::shell

namespace {

constexpr float kDimmedAlpha = 100.0f / 255.0f;

GameObject* objectOf(const engine::Handle<engine::Image>& image) {
    engine::Image* img = image.Get();
    return img ? img->gameObject() : nullptr;
}

void setHandImages(GameManager& gm, bool leftHanded) {
    engine::Image* on = (leftHanded ? gm.leftHandedImg : gm.rightHandedImg).Get();
    engine::Image* off = (leftHanded ? gm.rightHandedImg : gm.leftHandedImg).Get();
    if (on) on->color = engine::Color::White();
    if (off) off->color = engine::Color{0, 0, 0, kDimmedAlpha};
}

}  // namespace

// The human's card objects: the rack makes each one (picture, dragging); here
// they appear, fading in.
void GameManager::CreateCardSprites() {
    for (int i = 0; i < cardCount && i < lumora::kHandSlots; ++i) {
        if (hand(lumora::kHumanPlayer)[static_cast<size_t>(i)] == lumora::kEmpty) continue;
        GameObject* card = rack.CreateRackCardObject(i);
        if (engine::Image* img = card->GetComponent<engine::Image>()) {
            img->color = engine::Color{1, 1, 1, 0};
            engine::tween::Fade(img, 1.0f, 0.5f);
        }
    }
}

void GameManager::CreateGostergeCard() {
    gostergeCard.emplace(table.GOSTERGE_CARD);
    GameObject* d = deck.Get();
    GameObject* card = GameObject::Create("DropCard", canvas.Get());
    card->SetTag("Card_drop");
    card->SetAnchor({0, 0});
    card->SetSize({L::kCardWidth, L::kCardHeight});
    engine::Image* img = card->AddComponent<engine::Image>();
    img->sprite = lumora::shell::CardPicture(gostergeCard->cardFileName);
    if (img->sprite) img->SetNativeSize();
    img->raycastTarget = false;
    card->AddComponent<CardNumberHolder>(table.GOSTERGE_CARD);
    if (d != nullptr) {
        // Just below the deck, sticking out above it.
        card->SetSiblingIndex(d->GetSiblingIndex());
        card->SetLocalPosition(d->localPosition() + Vec2{0, L::kIndicatorRaise});
    }
    card->SetLocalScale(L::kIndicatorScale);
    card->SetLocalRotation(90.0f);
    dropCard = card;
}

void GameManager::InitDeck() {
    GameObject* d = deck.Get();
    if (d == nullptr) return;
    if (auto* img = d->GetComponent<engine::Image>()) img->color = engine::Color::White();
    if (d->childCount() > 0) {
        if (auto* img = d->GetChild(0)->GetComponent<engine::Image>())
            img->color = engine::Color::White();
    }
    if (engine::Text* t = deckCountText.Get()) t->color = engine::Color{0.157f, 0.157f, 0.157f, 1};
}

void GameManager::SetSiblingIndexOfAdImage() {
    if (GameObject* ad = adImageTransform.Get()) ad->SetAsLastSibling();
    if (GameObject* arrow = objectOf(throwCardArrow)) arrow->SetAsLastSibling();
}

void GameManager::SetSiblingIndexOfPopUpPanel() {
    if (GameObject* panel = popUpPanel.Get()) panel->SetAsLastSibling();
}

bool GameManager::IsLeftHanded() const {
    return engine::Storage().GetString(keys::HandOfPlayer) == "LeftHanded";
}

void GameManager::SetHandOrientationOnStart() {
    engine::KeyValueStore& store = engine::Storage();
    if (!store.HasKey(keys::HandOfPlayer)) {
        store.SetString(keys::HandOfPlayer, lumora::settings::defaults::HandOfPlayer);
    }
    if (store.GetString(keys::HandOfPlayer) == "RightHanded") {
        setHandImages(*this, false);
    } else {
        setHandImages(*this, true);
        ChangeHand(true);
    }
}

void GameManager::SetLeftHanded() {
    if (IsLeftHanded() || !canChangeHandOfPlayer) return;
    engine::Storage().SetString(keys::HandOfPlayer, "LeftHanded");
    setHandImages(*this, true);
    ChangeHand(true);
}

void GameManager::SetRightHanded() {
    if (engine::Storage().GetString(keys::HandOfPlayer) == "RightHanded" || !canChangeHandOfPlayer)
        return;
    engine::Storage().SetString(keys::HandOfPlayer, "RightHanded");
    setHandImages(*this, false);
    ChangeHand(false);
}

void GameManager::ChangeHand(bool isLeftHanded) {
    GameObject* d = deck.Get();
    GameObject* pileHit = objectOf(pullCardFromThrownCardsImg);
    GameObject* pile = thrownCardImgParent.Get();
    if (d == nullptr || pileHit == nullptr || pile == nullptr) return;

    // The deck and the discard pile swap places, whatever the argument.
    const Vec2 deckOld = d->position();
    const Vec2 pileOld = pileHit->position();
    d->SetPosition(pileOld);
    pileHit->SetPosition(deckOld);
    pile->SetPosition(deckOld);
    // The deck's draw proxy is what takes the press: it goes with the deck.
    if (PullCardFromDeckScript* draw = rack.pullCardDFromDeckScript.Get()) {
        GameObject* proxy = draw->gameObject();
        engine::tween::Kill(proxy);
        proxy->SetPosition(d->position());
        draw->firstPos = proxy->localPosition();
    }

    if (GameObject* panel = throwCardPanel.Get())
        panel->SetPosition(isLeftHanded ? L::kDiscardPosLeftHanded : L::kDiscardPos);
    if (GameObject* bg = objectOf(throwCardBG))
        bg->SetPosition(isLeftHanded ? L::kDiscardPosLeftHanded : L::kDiscardPos);

    OpenCardsThrowBG(false);
    if (GameObject* arrow = objectOf(throwCardArrow)) {
        arrow->SetPosition(isLeftHanded ? L::kThrowArrowLeftFirst : L::kThrowArrowFirst);
        arrow->SetLocalRotation(isLeftHanded ? 180.0f : 0.0f);
    }

    for (int i = 0; i < pile->childCount(); ++i) {
        GameObject* discard = pile->GetChild(i);
        engine::tween::Kill(discard);
        discard->SetLocalPosition({0, 0});
    }
    if (GameObject* indicator = dropCard.Get()) {
        indicator->SetLocalPosition(d->localPosition() + Vec2{0, L::kIndicatorRaise});
    }
    if (rack.canPullCard) OpenPullCardAnimation(true);
}

void GameManager::OpenCardsThrowBG(bool openTutorial) {
    GameObject* arrow = objectOf(throwCardArrow);
    if (arrow == nullptr) return;
    engine::tween::Kill(arrow);
    if (openTutorial) {
        if (engine::Image* bg = throwCardBG.Get()) engine::tween::Fade(bg, 1.0f, 0.25f);
        engine::tween::Fade(throwCardArrow.Get(), 1.0f, 0.25f);
    }
    const bool left = IsLeftHanded();
    arrow->SetPosition(left ? L::kThrowArrowLeftFirst : L::kThrowArrowFirst);
    arrow->SetLocalRotation(left ? 180.0f : 0.0f);
    ThrowCardArrowMoveSecondPos(left);
}

void GameManager::CloseCardsThrowBG() {
    if (engine::Image* bg = throwCardBG.Get()) engine::tween::Fade(bg, 0.0f, 0.25f);
    if (engine::Image* arrow = throwCardArrow.Get()) engine::tween::Fade(arrow, 0.0f, 0.25f);
}

void GameManager::OpenPullCardAnimation(bool doKill) {
    GameObject* arrow = objectOf(throwCardArrow);
    if (arrow == nullptr) return;
    if (doKill) engine::tween::Kill(arrow);
    engine::tween::Fade(throwCardArrow.Get(), 1.0f, 0.25f);
    const bool left = IsLeftHanded();
    arrow->SetPosition(left ? L::kPullArrowLeft1 : L::kPullArrowRight1);
    arrow->SetLocalRotation(-90.0f);  // down at the deck, on either side
    PullCardArrowMoveSecondPos(left);
}

// The two hint loops: each leg starts the other when it ends, until the arrow's
// tweens are stopped.
void GameManager::ThrowCardArrowMoveSecondPos(bool isLeftHanded) {
    engine::Handle<GameManager> self(this);
    engine::tween::Move(objectOf(throwCardArrow),
                        isLeftHanded ? L::kThrowArrowLeftSecond : L::kThrowArrowRef, 1.0f)
        .OnComplete([self, isLeftHanded] {
            if (GameManager* g = self.Get()) g->ThrowCardArrowMoveFirstPos(isLeftHanded);
        });
}

void GameManager::ThrowCardArrowMoveFirstPos(bool isLeftHanded) {
    engine::Handle<GameManager> self(this);
    engine::tween::Move(objectOf(throwCardArrow),
                        isLeftHanded ? L::kThrowArrowLeftFirst : L::kThrowArrowFirst, 1.0f)
        .OnComplete([self, isLeftHanded] {
            if (GameManager* g = self.Get()) g->ThrowCardArrowMoveSecondPos(isLeftHanded);
        });
}

void GameManager::PullCardArrowMoveSecondPos(bool isLeftHanded) {
    engine::Handle<GameManager> self(this);
    engine::tween::Move(objectOf(throwCardArrow),
                        isLeftHanded ? L::kPullArrowLeft2 : L::kPullArrowRight2, 1.0f)
        .OnComplete([self, isLeftHanded] {
            if (GameManager* g = self.Get()) g->PullCardArrowMoveFirstPos(isLeftHanded);
        });
}

void GameManager::PullCardArrowMoveFirstPos(bool isLeftHanded) {
    engine::Handle<GameManager> self(this);
    engine::tween::Move(objectOf(throwCardArrow),
                        isLeftHanded ? L::kPullArrowLeft1 : L::kPullArrowRight1, 1.0f)
        .OnComplete([self, isLeftHanded] {
            if (GameManager* g = self.Get()) g->PullCardArrowMoveSecondPos(isLeftHanded);
        });
}

void GameManager::SetDiscardPileReceivesHits(bool receivesHits) {
    if (engine::Image* img = pullCardFromThrownCardsImg.Get()) img->raycastTarget = receivesHits;
}

std::string GameManager::GetBotNameLabel(int playerID) const {
    const engine::Handle<engine::Text>* labels[] = {nullptr, &AI_1_Name, &AI_2_Name, &AI_3_Name};
    if (playerID < 1 || playerID > 3) return "";
    engine::Text* t = labels[playerID]->Get();
    return t ? t->text : "AI_" + std::to_string(playerID);
}

void GameManager::SetBotNameLabel(int playerID, const std::string& text) {
    const engine::Handle<engine::Text>* labels[] = {nullptr, &AI_1_Name, &AI_2_Name, &AI_3_Name};
    if (playerID < 1 || playerID > 3) return;
    if (engine::Text* t = labels[playerID]->Get()) t->text = text;
}

bool GameManager::GetTableCardPosition(int meldIndex, int position, float& x, float& y) const {
    if (meldIndex < 0 || meldIndex >= static_cast<int>(middleSmallCardObjects.size())) return false;
    const auto& meld = middleSmallCardObjects[static_cast<size_t>(meldIndex)];
    if (position < 0 || position >= static_cast<int>(meld.size())) return false;
    GameObject* card = meld[static_cast<size_t>(position)].Get();
    if (card == nullptr) return false;
    x = card->position().x;
    y = card->position().y;
    return true;
}

std::vector<GameObject*> GameManager::PilePictures() const {
    std::vector<GameObject*> shown;
    const GameObject* parent = thrownCardImgParent.Get();
    if (parent == nullptr) return shown;
    for (int i = 0; i < parent->childCount(); ++i) {
        GameObject* pic = parent->GetChild(i);
        if (pic->IsDestroyed()) continue;
        const auto* holder = pic->GetComponent<CardNumberHolder>();
        if (holder && holder->numberOfOpenedCard != lumora::kEmpty) shown.push_back(pic);
    }
    return shown;
}

// Made to match the discard pile when the view did not show a discard.
void GameManager::SyncDiscardPile() {
    const auto& rules = pile();
    GameObject* parent = thrownCardImgParent.Get();
    if (parent == nullptr) return;
    std::vector<GameObject*> shown = PilePictures();
    while (shown.size() > rules.size()) {
        engine::Destroy(shown.back());
        shown.pop_back();
    }
    while (shown.size() < rules.size()) {
        const int code = rules[shown.size()];
        GameObject* pic = GameObject::Create("DropCard_" + std::to_string(shown.size()), parent);
        shown.push_back(pic);
        pic->SetTag("Card_drop");
        pic->AddComponent<CardNumberHolder>(code);
        engine::Image* img = pic->AddComponent<engine::Image>();
        img->sprite = lumora::shell::CardPicture(lumora::cardFileNameOf(code));
        if (img->sprite) img->SetNativeSize();
        img->raycastTarget = false;
        pic->SetLocalScale(L::kDiscardScale);
        pic->SetLocalRotation(static_cast<float>(engine::Rng().Range(-11, 11)));
    }
}
