// TableArea's table cards, deck, discard pile and area, indicator and seats: the
// objects the table shows around the rack, and the turn marker over the seats.
#include <string>
#include <vector>

#include "engine/Platform.h"
#include "engine/Tween.h"
#include "log/Log.h"
#include "scene/CardNumberHolder.h"
#include "scene/CardPictures.h"
#include "scene/Layout.h"
#include "table/AINameGenerator.h"
#include "table/TableArea.h"

namespace L = lumora::layout;
using engine::GameObject;
using engine::Vec2;

namespace {

// Null when the handle is empty or the image is gone; the two methods that open the arrow hints
// test for that and leave before starting a loop.
GameObject* objectOf(const engine::Handle<engine::Image>& image) {
    engine::Image* img = image.Get();
    return img ? img->gameObject() : nullptr;
}

bool isBot(int playerID) {
    return playerID >= 1 && playerID < lumora::kPlayerCount;
}

using lumora::layout::kWarningBackgroundAlpha;
constexpr float kWarningFade = 0.3f;
// Counted from the start of the fade-in, not its end: a single warning reaches full strength at
// 0.3 s, holds it for about 1.7 s, starts to fade at 2.0 s and is gone at 2.3 s.
constexpr float kWarningShown = 2.0f;

// Each seat's turn marker bobs toward its seat.
constexpr Vec2 kMarkerBob[lumora::kPlayerCount] = {{0, -50}, {30, 0}, {0, 30}, {-30, 0}};

}  // namespace

// --- The seats -----------------------------------------------------------------

void TableArea::TurnAnimationActivator() {
    const int turn = shownTurn;
    if (turn < 0 || turn >= lumora::kPlayerCount) return;
    for (int p = 0; p < lumora::kPlayerCount; ++p) {
        if (GameObject* m = seats[static_cast<size_t>(p)].turnMarker.Get()) {
            // Only a change is applied, so a marker that is already right is not touched.
            if (m->activeSelf() != (p == turn)) m->SetActive(p == turn);
        }
    }
    // This runs again and again during a hand, so the old marker is compared before it is
    // overwritten and the log gets one line per change. A seat without a marker still stores its
    // empty handle, which makes AnimateTurnAnimation do nothing.
    const engine::Handle<GameObject>& marker = seats[static_cast<size_t>(turn)].turnMarker;
    if (!(activeTurnAnimation == marker)) {
        lumora::log::debug("turn marker: player " + std::to_string(turn));
    }
    activeTurnAnimation = marker;
}

// Moves whichever marker activeTurnAnimation holds, so TurnAnimationActivator has to select it
// first; playerID picks only the direction. The old tween is killed before the new one starts,
// since an endless bob would otherwise keep pulling on the same object. The far end is relative to
// where the marker stands: for seat 0, a marker at (400, 200) swings to (400, 150) and back.
void TableArea::AnimateTurnAnimation(int playerID) {
    if (playerID < 0 || playerID >= lumora::kPlayerCount) return;
    GameObject* m = activeTurnAnimation.Get();
    if (!m) return;
    engine::tween::Kill(m);
    engine::tween::Move(m, m->position() + kMarkerBob[playerID], 0.5f)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

// Seat 0 and numbers outside the table give an empty string; a bot whose label is missing still
// gets a usable name, such as "AI_2" for seat 2.
std::string TableArea::GetBotNameLabel(int playerID) const {
    if (!isBot(playerID)) return "";
    engine::Text* t = seats[static_cast<size_t>(playerID)].name.Get();
    return t ? t->text : "AI_" + std::to_string(playerID);
}

void TableArea::SetBotNameLabel(int playerID, const std::string& text) {
    if (!isBot(playerID)) return;
    if (engine::Text* t = seats[static_cast<size_t>(playerID)].name.Get()) t->text = text;
}

// With ownObject set, an existing picker instance is left in charge and namePicker stays as it
// was. In both cases the new picker is given its way back to this table before anything else uses
// it.
void TableArea::AddBotNamePicker(GameObject* canvas, bool ownObject) {
    if (!ownObject) {
        namePicker = canvas->AddComponent<AINameGenerator>();
        namePicker->area = {&host, this};
    } else if (!AINameGenerator::instance) {
        // No picker has started yet (the one just added to the canvas starts with the
        // first frame): this one starts after it and is the one the match asks.
        namePicker = AINameGenerator::Create(canvas);
        namePicker->area = {&host, this};
    }
}

// Callers must handle null: the draw and taken-discard flights then wait out the flight time in
// place, so the steps that follow them keep their timing.
GameObject* TableArea::SeatCardImage(int playerID) const {
    if (!isBot(playerID)) return nullptr;
    engine::Image* image = seats[static_cast<size_t>(playerID)].cardImage.Get();
    return image ? image->gameObject() : nullptr;
}

// Null leaves a new table card at the position it was created with, as CreateOpenedCardsForAI
// moves it only when there is a seat.
GameObject* TableArea::TableCardSeat(int playerID) const {
    if (playerID == lumora::kHumanPlayer) {
        engine::Text* label = totalScoreText.Get();
        return label ? label->gameObject() : nullptr;
    }
    return isBot(playerID) ? seats[static_cast<size_t>(playerID)].cards.Get() : nullptr;
}

// --- Table cards, deck, discard pile, indicator ---------------------------------

void TableArea::CreateGostergeCard() {
    gostergeCard.emplace(table.GOSTERGE_CARD);
    GameObject* d = deck.Get();
    GameObject* card = GameObject::Create("DropCard", frame.canvas.Get());
    card->SetTag("Card_drop");
    card->SetAnchor({0, 0});
    card->SetSize({L::kCardWidth, L::kCardHeight});
    engine::Image* img = card->AddComponent<engine::Image>();
    img->sprite = lumora::shell::CardPicture(gostergeCard->cardFileName);
    // The picture's own size replaces the layout size set above, which remains only when no
    // picture was found.
    if (img->sprite) img->SetNativeSize();
    img->raycastTarget = false;
    // The card carries a code and the tag of the discards, but it hangs under the canvas, so
    // PilePictures, which reads the pile's children, does not count it.
    card->AddComponent<CardNumberHolder>(table.GOSTERGE_CARD);
    // Without a deck the card keeps the layer and place it was created with.
    if (d != nullptr) {
        // Just below the deck, sticking out above it.
        card->SetSiblingIndex(d->GetSiblingIndex());
        card->SetLocalPosition(d->localPosition() + Vec2{0, L::kIndicatorRaise});
    }
    card->SetLocalScale(L::kIndicatorScale);
    card->SetLocalRotation(90.0f);
    dropCard = card;
}

void TableArea::InitDeck() {
    GameObject* d = deck.Get();
    if (d == nullptr) return;
    if (auto* img = d->GetComponent<engine::Image>()) img->color = engine::Color::White();
    // GetChild(0) needs a child to exist; a deck without one still gets its own image and count
    // text coloured.
    if (d->childCount() > 0) {
        if (auto* img = d->GetChild(0)->GetComponent<engine::Image>())
            img->color = engine::Color::White();
    }
    if (engine::Text* t = deckCountText.Get()) t->color = engine::Color{0.157f, 0.157f, 0.157f, 1};
}

void TableArea::OpenCardsThrowBG(bool openTutorial) {
    GameObject* arrow = objectOf(throwCardArrow);
    if (arrow == nullptr) return;
    // The arrow may still be in a hint loop from an earlier call. It is stopped before the fade
    // and the new loop begin, or two loops would drive the same arrow.
    engine::tween::Kill(arrow);
    // Only the fades depend on openTutorial; the arrow is placed and set moving either way.
    if (openTutorial) {
        if (engine::Image* bg = throwCardBG.Get()) engine::tween::Fade(bg, 1.0f, 0.25f);
        engine::tween::Fade(throwCardArrow.Get(), 1.0f, 0.25f);
    }
    const bool left = frame.IsLeftHanded();
    arrow->SetPosition(left ? L::kThrowArrowLeftFirst : L::kThrowArrowFirst);
    arrow->SetLocalRotation(left ? 180.0f : 0.0f);
    ThrowCardArrowMoveSecondPos(left);
}

// Changes visibility only. The arrow's movement is not stopped here; that happens when a hint is
// opened again with a kill.
void TableArea::CloseCardsThrowBG() {
    if (engine::Image* bg = throwCardBG.Get()) engine::tween::Fade(bg, 0.0f, 0.25f);
    if (engine::Image* arrow = throwCardArrow.Get()) engine::tween::Fade(arrow, 0.0f, 0.25f);
}

// The throw and pull hints share one arrow, so doKill is what ends a loop already running on it;
// with false that loop goes on beside the new one.
void TableArea::OpenPullCardAnimation(bool doKill) {
    GameObject* arrow = objectOf(throwCardArrow);
    if (arrow == nullptr) return;
    if (doKill) engine::tween::Kill(arrow);
    engine::tween::Fade(throwCardArrow.Get(), 1.0f, 0.25f);
    const bool left = frame.IsLeftHanded();
    arrow->SetPosition(left ? L::kPullArrowLeft1 : L::kPullArrowRight1);
    arrow->SetLocalRotation(-90.0f);  // down at the deck, on either side
    PullCardArrowMoveSecondPos(left);
}

// The two hint loops: each leg starts the other when it ends, until the arrow's
// tweens are stopped.
void TableArea::ThrowCardArrowMoveSecondPos(bool isLeftHanded) {
    // The completion reaches the table through a handle, so a leg that ends after the host is gone
    // starts nothing. The side is captured by value and passed from leg to leg: a change of the
    // left-handed setting shows only when the hint is opened again.
    engine::PartHandle<TableArea> self(&host, this);
    engine::tween::Move(objectOf(throwCardArrow),
                        isLeftHanded ? L::kThrowArrowLeftSecond : L::kThrowArrowRef, 1.0f)
        .OnComplete([self, isLeftHanded] {
            if (TableArea* g = self.Get()) g->ThrowCardArrowMoveFirstPos(isLeftHanded);
        });
}

void TableArea::ThrowCardArrowMoveFirstPos(bool isLeftHanded) {
    engine::PartHandle<TableArea> self(&host, this);
    engine::tween::Move(objectOf(throwCardArrow),
                        isLeftHanded ? L::kThrowArrowLeftFirst : L::kThrowArrowFirst, 1.0f)
        .OnComplete([self, isLeftHanded] {
            if (TableArea* g = self.Get()) g->ThrowCardArrowMoveSecondPos(isLeftHanded);
        });
}

// The same two-leg loop as the throw hint with the deck's end points; there and back takes 2 s.
void TableArea::PullCardArrowMoveSecondPos(bool isLeftHanded) {
    engine::PartHandle<TableArea> self(&host, this);
    engine::tween::Move(objectOf(throwCardArrow),
                        isLeftHanded ? L::kPullArrowLeft2 : L::kPullArrowRight2, 1.0f)
        .OnComplete([self, isLeftHanded] {
            if (TableArea* g = self.Get()) g->PullCardArrowMoveFirstPos(isLeftHanded);
        });
}

void TableArea::PullCardArrowMoveFirstPos(bool isLeftHanded) {
    engine::PartHandle<TableArea> self(&host, this);
    engine::tween::Move(objectOf(throwCardArrow),
                        isLeftHanded ? L::kPullArrowLeft1 : L::kPullArrowRight1, 1.0f)
        .OnComplete([self, isLeftHanded] {
            if (TableArea* g = self.Get()) g->PullCardArrowMoveSecondPos(isLeftHanded);
        });
}

// The pictures made by SyncDiscardPile and CreateBotDiscardPicture take no hits themselves, so
// input over them depends on this one area.
void TableArea::SetDiscardPileReceivesHits(bool receivesHits) {
    if (engine::Image* img = pullCardFromThrownCardsImg.Get()) img->raycastTarget = receivesHits;
}

// x and y are written only on success; ShowAddedCard relies on this by presetting them to 0. A
// slot that ShiftTableCardsUp has just opened holds an empty handle and gives false. The point is
// the card's top-left corner, because table cards have their pivot there.
bool TableArea::GetTableCardPosition(int meldIndex, int position, float& x, float& y) const {
    if (meldIndex < 0 || meldIndex >= static_cast<int>(middleSmallCardObjects.size())) return false;
    const auto& meld = middleSmallCardObjects[static_cast<size_t>(meldIndex)];
    if (position < 0 || position >= static_cast<int>(meld.size())) return false;
    GameObject* card = meld[static_cast<size_t>(position)].Get();
    if (card == nullptr) return false;
    x = card->position().x;
    y = card->position().y;
    return true;
}

std::vector<GameObject*> TableArea::PilePictures() const {
    std::vector<GameObject*> shown;
    const GameObject* parent = thrownCardImgParent.Get();
    if (parent == nullptr) return shown;
    for (int i = 0; i < parent->childCount(); ++i) {
        GameObject* pic = parent->GetChild(i);
        // A destroyed picture can still be listed among the children, and counting it would make
        // the pile look one card too high.
        if (pic->IsDestroyed()) continue;
        const auto* holder = pic->GetComponent<CardNumberHolder>();
        if (holder && holder->numberOfOpenedCard != lumora::kEmpty) shown.push_back(pic);
    }
    return shown;
}

// Made to match the discard pile when the view did not show a discard.
void TableArea::SyncDiscardPile() {
    const auto& rules = table.droppedCards;
    GameObject* parent = thrownCardImgParent.Get();
    if (parent == nullptr) return;
    std::vector<GameObject*> shown = PilePictures();
    // Only the number of pictures is compared, not their codes. Extras go from the top: 5 pictures
    // for a pile of 4 lose the newest one. The local list is shortened by hand, as it is not read
    // again from the scene.
    while (shown.size() > rules.size()) {
        engine::Destroy(shown.back());
        shown.pop_back();
    }
    while (shown.size() < rules.size()) {
        // The count of pictures is also the index of the next missing card: with 3 shown and 5 in
        // the pile, rules[3] and then rules[4] are added, so the newest ends on top.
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

void TableArea::UpdateTotalDeckCardsOnStartOfGame() {
    if (engine::Text* t = deckCountText.Get()) {
        t->text = std::to_string(std::max(0, table.getNumOfCardsInMainDeck()));
    }
    // Seat 0 has no count label. Hands can contain empty slots, so the cards are counted instead
    // of taking the list's size: 22 slots with 8 empty show 14.
    for (int p = 1; p < lumora::kPlayerCount; ++p) {
        int held = 0;
        for (int code : table.playerCards[static_cast<size_t>(p)]) held += code != lumora::kEmpty ? 1 : 0;
        if (engine::Text* t = seats[static_cast<size_t>(p)].cardCount.Get())
            t->text = std::to_string(held);
    }
}

void TableArea::SetWarning(const std::string& warningText) {
    engine::Text* text = gameWarningText.Get();
    engine::Image* bg = parentOfWarnings.Get();
    if (text == nullptr || bg == nullptr) return;
    text->text = warningText;
    // A fade still running from an earlier warning would work against the new fade-in, so both are
    // stopped first.
    engine::tween::Kill(bg->gameObject());
    engine::tween::Kill(text->gameObject());
    engine::tween::Fade(bg, kWarningBackgroundAlpha, kWarningFade);
    engine::tween::Fade(text, 1.0f, kWarningFade);
    engine::StartCoroutine(&host, WaitForWarning());
}

engine::Routine TableArea::WaitForWarning() {
    co_await engine::WaitForSeconds{kWarningShown};
    // The handles are read again after the wait, since either object may have been destroyed in
    // the meantime.
    if (engine::Image* bg = parentOfWarnings.Get()) engine::tween::Fade(bg, 0.0f, kWarningFade);
    if (engine::Text* text = gameWarningText.Get()) engine::tween::Fade(text, 0.0f, kWarningFade);
}

void TableArea::SetSiblingIndexOfAdImage() {
    if (GameObject* ad = frame.adImageTransform.Get()) ad->SetAsLastSibling();
    // Raised after the ad, so the arrow ends up above it; swapping the two lines would let the ad
    // cover the arrow.
    if (GameObject* arrow = objectOf(throwCardArrow)) arrow->SetAsLastSibling();
}
