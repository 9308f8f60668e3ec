/*
 * Puts a glowing frame around the card the human player has just drawn and takes it away once that
 * player moves or the discard phase ends. AddDrawnCardMark builds two objects under the canvas: a
 * holder carrying the component and a separate frame picture. LateUpdate keeps a copy of the hand
 * while no draw is pending, then compares that copy with the new hand to find the slot the card
 * went to. From then on it copies the card's place, size, turn and opacity to the frame every
 * frame. It works after the frame's other updates, so the picture follows a card that is moving.
 */
#include "rack/DrawnCardMark.h"

#include "engine/Components.h"
#include "engine/Sprite.h"
#include "rack/RackCard.h"
#include "rack/Rack.h"
#include "scene/Paint.h"

using engine::GameObject;

namespace lumora::rack {

namespace {

constexpr float kMargin = 9.0f;  // the glow reaches this far past the card's edge

// The picture is drawn once and then found by name. The margin is added on both sides, so it
// measures 138 by 186 for a card of 120 by 168.
engine::SpritePtr framePicture() {
    constexpr int w = 120 + 2 * static_cast<int>(kMargin), h = 168 + 2 * static_cast<int>(kMargin);
    if (engine::SpritePtr s = engine::Sprites().Find("rack_drawn_mark")) return s;
    art::Canvas c(w, h);
    const art::Shape edge = art::RoundRect(kMargin, kMargin, w - kMargin, h - kMargin, 9.0f);
    c.Shadow(art::Outline(edge, 5.0f), art::Rgba{1.0f, 0.80f, 0.20f, 0.85f}, 5.0f);
    c.Fill(art::Outline(edge, 3.0f), art::Rgba{1.0f, 0.86f, 0.32f, 0.95f});
    return engine::Sprites().Add("rack_drawn_mark", w, h, c.TakeRgba8());
}

// Changes whenever the player makes a move after the draw: cards leave the hand, a
// meld is laid or grows, a card goes to the pile.
int moveSignature(const lumora::Table& t) {
    // Weights keep the three counts apart: 14 held, 9 on the table and 3 dropped give 14 + 576 +
    // 24576 = 25166. Moving a card to another slot changes no count, so sorting the rack keeps the
    // mark.
    int held = 0;
    for (int code : t.playerCards[lumora::kHumanPlayer]) held += code != lumora::kEmpty ? 1 : 0;
    int onTable = 0;
    for (const auto& meld : t.middleCardSetList) onTable += static_cast<int>(meld.cardNumbers.size());
    return held + 64 * onTable + 64 * 128 * static_cast<int>(t.droppedCards.size());
}

}  // namespace

void DrawnCardMark::hide() {
    if (GameObject* f = frame.Get()) f->SetActive(false);
    marked_.Reset();
}

void DrawnCardMark::LateUpdate() {
    Rack* gm = controller.Get();
    GameObject* f = frame.Get();
    if (!gm || !f) return;
    const lumora::Table& t = gm->table;
    const bool drawn = t.phase == lumora::Phase::MayDiscard &&
                       t.in_game_player_turn == lumora::kHumanPlayer && t.lastDrawn != lumora::kEmpty;
    if (!drawn) {
        // Refreshed until the draw shows up, so it holds the hand as it was in the last frame
        // before it.
        before_ = t.playerCards[lumora::kHumanPlayer];
        drawSeen_ = false;
        drawnSlot_ = -1;
        hide();
        return;
    }
    if (!drawSeen_) {
        // The drawn card is the one in a slot that was empty before the draw.
        drawSeen_ = true;
        signature_ = moveSignature(t);
        const auto& hand = t.playerCards[lumora::kHumanPlayer];
        for (int s = 0; s < lumora::kHandSlots; ++s) {
            // Both tests are needed: a twin of the drawn card may already be in the hand, but its
            // slot was not empty before.
            if (before_[static_cast<size_t>(s)] == lumora::kEmpty && hand[static_cast<size_t>(s)] == t.lastDrawn) {
                drawnSlot_ = s;
                break;
            }
        }
    }
    // drawSeen_ stays true here, so a mark dropped after a move does not come back before the next
    // draw.
    if (drawnSlot_ < 0 || moveSignature(t) != signature_) {
        drawnSlot_ = -1;
        hide();
        return;
    }
    GameObject* card = gm->RackCardOfSlot(drawnSlot_);
    GameObject* group = gm->playerCards.Get();
    if (!card || !group || !card->activeInHierarchy()) {
        hide();
        return;
    }
    marked_ = card;
    // Just above the rack's cards, below whatever is drawn over the rack.
    if (f->parent() != group->parent()) f->SetParent(group->parent(), false);
    if (f->GetSiblingIndex() != group->GetSiblingIndex() + 1) {
        f->SetSiblingIndex(group->GetSiblingIndex() + 1);
        // The first move can shift the group's own index, so both are read again.
        if (f->GetSiblingIndex() < group->GetSiblingIndex()) f->SetSiblingIndex(group->GetSiblingIndex() + 1);
    }
    const engine::Vec2 scale = card->lossyScale();
    // The frame does not hang from the card, so the card's world scale goes into its size: a card
    // 120 wide at scale 0.5 gets a frame 69 wide.
    f->SetSize({(card->size().x + 2 * kMargin) * scale.x, (card->size().y + 2 * kMargin) * scale.y});
    f->SetPosition(card->position());
    f->SetRotation(card->rotation());
    if (auto* img = f->GetComponent<engine::Image>()) {
        const auto* cardImage = card->GetComponent<engine::Image>();
        img->color.a = cardImage ? cardImage->color.a : 1.0f;
    }
    f->SetActive(true);
}

// Returns the existing mark on a second call, and null without a canvas. The component sits on the
// holder, so switching the frame off does not switch off the object that runs LateUpdate.
DrawnCardMark* AddDrawnCardMark(Rack& gm) {
    GameObject* root = gm.frame.canvas.Get();
    if (!root) return nullptr;
    if (GameObject* old = root->Find("DrawnCardMark")) return old->GetComponent<DrawnCardMark>();
    GameObject* holder = GameObject::Create("DrawnCardMark", root);
    auto* mark = holder->AddComponent<DrawnCardMark>();
    mark->controller = {&gm.host, &gm};
    GameObject* f = GameObject::Create("DrawnCardFrame", root);
    auto* img = f->AddComponent<engine::Image>();
    img->sprite = framePicture();
    img->raycastTarget = false;
    f->SetActive(false);
    mark->frame = f;
    return mark;
}

}  // namespace lumora::rack
