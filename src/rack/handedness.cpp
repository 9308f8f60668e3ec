// The rack's side of the table mirrored for a left-handed player: the deck and the
// discard pile swap places, with the deck's draw proxy, the discard area and its
// arrow, and the indicator card. The choice is stored.
#include "engine/Platform.h"
#include "engine/Store.h"
#include "engine/Tween.h"
#include "rack/DraggableItem.h"
#include "rack/Rack.h"
#include "scene/Layout.h"
#include "settings/StoredKeys.h"

namespace L = lumora::layout;
namespace keys = lumora::settings::keys;
using engine::GameObject;
using engine::Vec2;

namespace {

// An empty handle gives null, so callers need a single test for a missing image.
GameObject* objectOf(const engine::Handle<engine::Image>& image) {
    engine::Image* img = image.Get();
    return img ? img->gameObject() : nullptr;
}

void setHandImages(TableFrame& frame, bool leftHanded) {
    engine::Image* on = (leftHanded ? frame.leftHandedImg : frame.rightHandedImg).Get();
    engine::Image* off = (leftHanded ? frame.rightHandedImg : frame.leftHandedImg).Get();
    if (on) on->color = engine::Color::White();
    if (off) off->color = L::kHandNotInUse;
}

}  // namespace

// A first run stores the default before reading it. Any stored value other than "RightHanded"
// counts as left-handed. ChangeHand is left out for the right hand because it swaps whatever it
// finds, and the scene already stands that way.
void Rack::SetHandOrientationOnStart() {
    engine::KeyValueStore& store = engine::Storage();
    if (!store.HasKey(keys::HandOfPlayer)) {
        store.SetString(keys::HandOfPlayer, lumora::settings::defaults::HandOfPlayer);
    }
    if (store.GetString(keys::HandOfPlayer) == "RightHanded") {
        setHandImages(frame, false);
    } else {
        setHandImages(frame, true);
        ChangeHand(true);
    }
}

// The guard does more than save work: a second ChangeHand(true) would swap the deck and the pile
// back while the discard area stayed on the left-handed side.
void Rack::SetLeftHanded() {
    if (frame.IsLeftHanded() || !tableArea.canChangeHandOfPlayer) return;
    engine::Storage().SetString(keys::HandOfPlayer, "LeftHanded");
    setHandImages(frame, true);
    ChangeHand(true);
}

void Rack::SetRightHanded() {
    if (engine::Storage().GetString(keys::HandOfPlayer) == "RightHanded" ||
        !tableArea.canChangeHandOfPlayer)
        return;
    engine::Storage().SetString(keys::HandOfPlayer, "RightHanded");
    setHandImages(frame, false);
    ChangeHand(false);
}

// With the deck, the pile or its touch area missing, it returns before anything has moved, so the
// table is not left half mirrored.
void Rack::ChangeHand(bool isLeftHanded) {
    GameObject* d = tableArea.deck.Get();
    GameObject* pileHit = objectOf(tableArea.pullCardFromThrownCardsImg);
    GameObject* pile = tableArea.thrownCardImgParent.Get();
    if (d == nullptr || pileHit == nullptr || pile == nullptr) return;

    // The deck and the discard pile swap places, whatever the argument.
    const Vec2 deckOld = d->position();
    // Both places are read before either is written, or the second object would land on the first.
    // With the deck at x 300 and the pile at 900, the deck goes to 900 and both pile objects to
    // 300.
    const Vec2 pileOld = pileHit->position();
    d->SetPosition(pileOld);
    pileHit->SetPosition(deckOld);
    pile->SetPosition(deckOld);
    // The deck's draw proxy is what takes the press: it goes with the deck.
    if (PullCardFromDeckScript* draw = pullCardDFromDeckScript.Get()) {
        GameObject* proxy = draw->gameObject();
        // A tween still running would pull the proxy away from its new place. firstPos is read
        // after the move, so it matches where the proxy now stands.
        engine::tween::Kill(proxy);
        proxy->SetPosition(d->position());
        draw->firstPos = proxy->localPosition();
    }

    if (GameObject* panel = tableArea.throwCardPanel.Get())
        panel->SetPosition(isLeftHanded ? L::kDiscardPosLeftHanded : L::kDiscardPos);
    if (GameObject* bg = objectOf(tableArea.throwCardBG))
        bg->SetPosition(isLeftHanded ? L::kDiscardPosLeftHanded : L::kDiscardPos);

    tableArea.OpenCardsThrowBG(false);
    if (GameObject* arrow = objectOf(tableArea.throwCardArrow)) {
        arrow->SetPosition(isLeftHanded ? L::kThrowArrowLeftFirst : L::kThrowArrowFirst);
        arrow->SetLocalRotation(isLeftHanded ? 180.0f : 0.0f);
    }

    // Discards still in flight are stopped and put at the pile's new centre, as their tweens aim
    // at targets set before the swap.
    for (int i = 0; i < pile->childCount(); ++i) {
        GameObject* discard = pile->GetChild(i);
        engine::tween::Kill(discard);
        discard->SetLocalPosition({0, 0});
    }
    if (GameObject* indicator = tableArea.dropCard.Get()) {
        // Taken from the deck's local position after the swap, so the indicator follows the deck
        // to its new side.
        indicator->SetLocalPosition(d->localPosition() + Vec2{0, L::kIndicatorRaise});
    }
    if (canPullCard) tableArea.OpenPullCardAnimation(true);
}

