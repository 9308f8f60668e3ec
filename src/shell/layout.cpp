// The table's frame (TableFrame), its layout part: card objects and pictures, the
// rack arc, the indicator card, the deck, the hint arrow and left-handed mirroring.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Platform.h"
#include "engine/Store.h"
#include "engine/Tween.h"
#include "log/Log.h"
#include "rack/DraggableItem.h"
#include "settings/StoredKeys.h"
#include "scene/CardNumberHolder.h"
#include "scene/CardPictures.h"
#include "shell/GameManager.h"
#include "scene/Layout.h"
#include "scene/RackArc.h"

namespace L = lumora::layout;
namespace keys = lumora::settings::keys;
using engine::GameObject;
using engine::Vec2;

namespace lumora::shell {

// Samples the upper half of an ellipse from left to right and returns how many points it wrote.
// The x values start at 0, while y rises from topY - rB at the left edge to topY in the middle.
// stepSize is the number of divisions, not their width: width 100 and stepSize 10 give a = 50, a
// step of 10 and ten points at x = 0 to 90.
int FillRackArc(int width, float rB, float topY, int stepSize, float* xs, float* ys, int capacity) {
    if (width <= 0 || capacity <= 0) return 0;
    const int a = width / 2;
    // A screen narrower than stepSize would give a step of 0 and never end.
    const int step = std::max(1, width / std::max(1, stepSize));
    int n = 0;
    // Integer division can yield more points than stepSize: width 105 with 10 divisions gives b =
    // -52 to 48, eleven points. The capacity test keeps the writes inside both arrays. At width 1,
    // a is 0 and the loop never runs, so nothing is divided by zero.
    for (int b = -a; b < a && n < capacity; b += step) {
        const float fb = static_cast<float>(b);
        const float fa = static_cast<float>(a);
        xs[n] = static_cast<float>(a + b);
        // The max keeps a rounding error at the ends from passing a negative number to sqrt.
        ys[n] = std::sqrt(std::max(0.0f, 1.0f - (fb * fb) / (fa * fa))) * rB + (topY - rB);
        ++n;
    }
    return n;
}

}  // namespace lumora::shell

namespace {

GameObject* objectOf(const engine::Handle<engine::Image>& image) {
    engine::Image* img = image.Get();
    return img ? img->gameObject() : nullptr;
}

void setHandImages(TableFrame& frame, bool leftHanded) {
    engine::Image* on = (leftHanded ? frame.leftHandedImg : frame.rightHandedImg).Get();
    engine::Image* off = (leftHanded ? frame.rightHandedImg : frame.leftHandedImg).Get();
    if (on) on->color = engine::Color::White();
    if (off) off->color = engine::Color{0, 0, 0, L::kDimmedAlpha};
}

}  // namespace

// The human's card objects: the rack makes each one (picture, dragging); here
// they appear, fading in.
void TableFrame::CreateCardSprites() {
    for (int i = 0; i < gm_.match.cardCount && i < lumora::kHandSlots; ++i) {
        const auto& humanHand = gm_.table.playerCards[lumora::kHumanPlayer];
        // Empty slots are skipped but keep their index, so i is the hand slot and not a running
        // card count.
        if (humanHand[static_cast<size_t>(i)] == lumora::kEmpty) continue;
        GameObject* card = gm_.rack.CreateRackCardObject(i);
        if (engine::Image* img = card->GetComponent<engine::Image>()) {
            // Starts transparent so that the half-second fade has something to raise.
            img->color = engine::Color{1, 1, 1, 0};
            engine::tween::Fade(img, 1.0f, 0.5f);
        }
    }
}

void TableFrame::SetSiblingIndexOfAdImage() {
    if (GameObject* ad = adImageTransform.Get()) ad->SetAsLastSibling();
    // Raised after the ad image, so the arrow ends up in front when both share a parent.
    if (GameObject* arrow = objectOf(gm_.tableArea.throwCardArrow)) arrow->SetAsLastSibling();
}

void TableFrame::SetSiblingIndexOfPopUpPanel() {
    if (GameObject* panel = popUpPanel.Get()) panel->SetAsLastSibling();
}

bool TableFrame::IsLeftHanded() const {
    return engine::Storage().GetString(keys::HandOfPlayer) == "LeftHanded";
}

void TableFrame::SetHandOrientationOnStart() {
    engine::KeyValueStore& store = engine::Storage();
    if (!store.HasKey(keys::HandOfPlayer)) {
        store.SetString(keys::HandOfPlayer, lumora::settings::defaults::HandOfPlayer);
    }
    if (store.GetString(keys::HandOfPlayer) == "RightHanded") {
        setHandImages(*this, false);
    } else {
        // ChangeHand swaps whatever positions it finds, so this branch counts on the scene still
        // being in its right-handed arrangement.
        setHandImages(*this, true);
        ChangeHand(true);
    }
}

void TableFrame::SetLeftHanded() {
    // The first test also protects the layout: a second ChangeHand(true) would swap the deck and
    // pile back.
    if (IsLeftHanded() || !gm_.match.canChangeHandOfPlayer) return;
    engine::Storage().SetString(keys::HandOfPlayer, "LeftHanded");
    setHandImages(*this, true);
    ChangeHand(true);
}

void TableFrame::SetRightHanded() {
    if (engine::Storage().GetString(keys::HandOfPlayer) == "RightHanded" ||
        !gm_.match.canChangeHandOfPlayer)
        return;
    engine::Storage().SetString(keys::HandOfPlayer, "RightHanded");
    setHandImages(*this, false);
    ChangeHand(false);
}

void TableFrame::ChangeHand(bool isLeftHanded) {
    GameObject* d = gm_.tableArea.deck.Get();
    GameObject* pileHit = objectOf(gm_.tableArea.pullCardFromThrownCardsImg);
    GameObject* pile = gm_.tableArea.thrownCardImgParent.Get();
    if (d == nullptr || pileHit == nullptr || pile == nullptr) return;

    // The deck and the discard pile swap places, whatever the argument.
    const Vec2 deckOld = d->position();
    // Both positions are read before either object moves; otherwise the second would be set to a
    // place already overwritten.
    const Vec2 pileOld = pileHit->position();
    d->SetPosition(pileOld);
    pileHit->SetPosition(deckOld);
    pile->SetPosition(deckOld);
    // The deck's draw proxy is what takes the press: it goes with the deck.
    if (PullCardFromDeckScript* draw = gm_.rack.pullCardDFromDeckScript.Get()) {
        GameObject* proxy = draw->gameObject();
        // A tween still running would pull the proxy away from its new place.
        engine::tween::Kill(proxy);
        proxy->SetPosition(d->position());
        // The pause handler compares the proxy's local position with firstPos to detect an
        // unfinished draw, so the rest position must move too.
        draw->firstPos = proxy->localPosition();
    }

    // Unlike the swap above, these positions are absolute and depend on the argument, so repeating
    // the call with the same value leaves them unchanged.
    if (GameObject* panel = gm_.tableArea.throwCardPanel.Get())
        panel->SetPosition(isLeftHanded ? L::kDiscardPosLeftHanded : L::kDiscardPos);
    if (GameObject* bg = objectOf(gm_.tableArea.throwCardBG))
        bg->SetPosition(isLeftHanded ? L::kDiscardPosLeftHanded : L::kDiscardPos);

    gm_.tableArea.OpenCardsThrowBG(false);
    if (GameObject* arrow = objectOf(gm_.tableArea.throwCardArrow)) {
        arrow->SetPosition(isLeftHanded ? L::kThrowArrowLeftFirst : L::kThrowArrowFirst);
        arrow->SetLocalRotation(isLeftHanded ? 180.0f : 0.0f);
    }

    for (int i = 0; i < pile->childCount(); ++i) {
        GameObject* discard = pile->GetChild(i);
        // Discards still in flight are stopped and set on the pile's origin, since their parent
        // has just moved.
        engine::tween::Kill(discard);
        discard->SetLocalPosition({0, 0});
    }
    if (GameObject* indicator = gm_.tableArea.dropCard.Get()) {
        // Uses the deck's local position after the swap, so the indicator follows it to the new
        // side.
        indicator->SetLocalPosition(d->localPosition() + Vec2{0, L::kIndicatorRaise});
    }
    if (gm_.rack.canPullCard) gm_.tableArea.OpenPullCardAnimation(true);
}
