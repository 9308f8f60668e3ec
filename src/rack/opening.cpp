// Opening the human player's hand: the open button's checks, laying the melds
// read off the rack, their flight to the table, and the table layout.
#include <algorithm>
#include <cmath>

#include "rack/Rack.h"
#include "localization/LocalizationManager.h"
#include "rules/MoveTrace.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "log/Log.h"
#include "rack/DraggableItem.h"
#include "rack/RackCard.h"
#include "scene/Layout.h"

using engine::GameObject;
using engine::Vec2;
using TableMelds = lumora::FixedList<lumora::TableMeld, lumora::kMaxTableMelds>;

namespace {

// The table's lines: melds go left to right with half a card between them, and a
// meld that would run past `places` card places starts the next line.
int tableLineCount(const TableMelds& melds, size_t count, float places) {
    // `a` is the last card's place plus the half-card gap, and -1 on an empty line. With 13
    // places, melds of 5, 5 and 3 cards take it to 4.5, then 10; the third would reach 13.5, so it
    // starts a second line and the result is 2.
    float a = -1.0f;
    int line = 0;
    for (size_t m = 0; m < count; ++m) {
        const float n = static_cast<float>(melds[m].cardNumbers.size());
        if (a + n + 0.5f > places) {
            line += 1;
            a = -1.0f;
        }
        a += n + 0.5f;
    }
    return count == 0 ? 0 : line + 1;
}

// Where the lines go: `left` is the first place's offset from the table area's left
// edge, `places` the card places a line holds, `scale` the cards' size.
struct TableLines {
    float left = 0.0f;
    // Places are counted from 0, so 13 stands for an area 14 cards wide.
    float places = 13.0f;
    float scale = 1.0f;
};

// The table area's own lines while they fit above its bottom; past that the wide
// span, then the wide span at smaller and smaller sizes. Widths in full-size cards.
TableLines fitTableLines(const TableMelds& melds, size_t count, float cardHeight,
                         float areaHeight, float extraLeft, float extraRight) {
    // Lines stand 1.1 card heights apart and the last needs one full height: four lines of cards
    // 100 high take 430. The 0.01 absorbs float rounding.
    auto fits = [&](const TableLines& t) {
        const int lines = tableLineCount(melds, count, t.places);
        const float h = cardHeight * t.scale;
        return lines == 0 ||
               (1.1f * static_cast<float>(lines - 1) + 1.0f) * h <= areaHeight + 0.01f;
    };
    TableLines lines;
    if (cardHeight <= 0.0f || fits(lines)) return lines;
    const float wide = 14.0f + extraLeft + extraRight;  // the area is 14 cards wide
    // Smaller cards give more places: a span of 16 cards at scale 0.8 holds 16 / 0.8 - 1 = 19. The
    // left offset stays in full-size card widths, so it is not divided by the scale.
    for (float s = 1.0f; s > lumora::layout::kTableMinScale; s -= 0.05f) {
        lines = TableLines{-extraLeft, wide / s - 1.0f, s};
        if (fits(lines)) return lines;
    }
    // The smallest size is the last resort and is returned without asking whether the lines fit.
    const float s = lumora::layout::kTableMinScale;
    return TableLines{-extraLeft, wide / s - 1.0f, s};
}

using Candidates = lumora::FixedList<lumora::RackCandidate, lumora::kMaxMovesMelds>;

int meldCardCount(const Candidates& melds) {
    int n = 0;
    for (const lumora::RackCandidate& c : melds) n += static_cast<int>(c.slots.size());
    return n;
}

// Every candidate's slots still hold its codes (the reading is of the rack as it is).
bool candidatesMatchHand(const lumora::Table& table, const Candidates& melds) {
    const auto& hand = table.playerCards[static_cast<size_t>(lumora::kHumanPlayer)];
    for (const lumora::RackCandidate& c : melds) {
        lumora::CardList codes;
        for (int slot : c.slots) {
            if (slot < 0 || slot >= lumora::kHandSlots) return false;
            const int code = hand[static_cast<size_t>(slot)];
            if (code == lumora::kEmpty) return false;
            codes.push_back(code);
        }
        // Both lists are sorted because slots may come in rack order and the meld in table order.
        // Comparing whole lists also counts twins, so two equal codes need two slots holding them.
        lumora::CardList want(c.meld.cardNumbers.begin(), c.meld.cardNumbers.end());
        std::sort(codes.begin(), codes.end());
        std::sort(want.begin(), want.end());
        if (codes != want) return false;
    }
    return true;
}

}  // namespace

// Counts the message under its untranslated key, so the tally does not depend on the language
// shown.
void Rack::RackWarning(const std::string& key) {
    rackMessages[key] += 1;
    tableArea.SetWarning(LocalizationManager::Localize(key));
}

// A card's place in its row is not its slot, so each card is asked for its slot in turn. Null
// means no card in the three rows has it, which is also the case once the card has been taken out
// of its row.
GameObject* Rack::RackCardOfSlot(int slot) const {
    for (int r = 0; r < 3; ++r) {
        for (const auto& h : *RowList(r)) {
            if (GameObject* card = h.Get(); card && FindIndexOnThePlayerCardList(card) == slot) return card;
        }
    }
    return nullptr;
}

// Lays the series or pairs on the rack, or tells the player why not. Series are tried first and
// pairs only if no series were laid. The checks run from turn to draw to meld totals, so the
// player hears the most basic obstacle first. Once LayRackMelds has succeeded,
// OpenHandWhenTweenFinishs must follow, because it empties the hand slots and makes the table
// cards.
void Rack::OpenHand() {
    if (!tableArea.canTouchable || draggingCard) return;
    if (tableArea.shownTurn != lumora::kHumanPlayer) {
        RackWarning("Sizin sıranız degil!");
        return;
    }
    if (!canThrowCard) {
        RackWarning("Kart çekmeden açamazsınız!");
        return;
    }
    // Lay what stands on the rack now, not what an earlier reading saw.
    UpdateCardSets();
    const int p = lumora::kHumanPlayer;
    const bool opened = table.playerData_didOpenned[p];
    const bool openedPairs = table.playerData_isPair[p];
    const bool pairsMode = table.isClickedCiftButton;
    const lumora::RackReading& reading = rackReading;
    const int seri = reading.seriCount;
    const int pairs = reading.pairCount;
    const int held = table.countTheCards(p);

    // A closed hand needs the minimum total; a hand already opened with series may lay any further
    // series. A hand opened with pairs gets no series here.
    bool laySeries = !pairsMode && ((!opened && seri >= table.minTotalOpen) ||
                                    (opened && !openedPairs && seri > 0));
    // Below the minimum, series can still open if nearly all the other cards pass
    // singleBotTileIsCheck. With 14 held and 10 in series, 4 remain and at least 3 must pass; the
    // one left over can be the discard.
    if (!laySeries && table.isKatlamali && seri > 50 && !opened && !pairsMode &&
        held > meldCardCount(reading.series)) {
        lumora::CardList rest;
        for (int code : table.playerCards[static_cast<size_t>(p)])
            if (code != lumora::kEmpty) rest.push_back(code);
        for (const lumora::RackCandidate& c : reading.series) {
            for (int code : c.meld.cardNumbers) {
                // Removes one copy for each meld card, so a twin that is not in the series stays
                // among the rest.
                if (auto it = std::find(rest.begin(), rest.end(), code); it != rest.end()) rest.erase(it);
            }
        }
        const auto addable = std::count_if(rest.begin(), rest.end(), [this, p](int code) {
            return table.singleBotTileIsCheck(code, p);
        });
        if (addable >= static_cast<long>(rest.size()) - 1) laySeries = true;
    }
    if (laySeries && candidatesMatchHand(table, reading.series)) {
        // The turn must end with a discard, so melds that would use up the whole hand are refused
        // before the table is asked.
        if (held == meldCardCount(reading.series)) {
            RackWarning("Açmak için atılacak kart gerekli!");
            return;
        }
        if (!LayRackMelds(reading.series, false)) return;
        if (!opened) {
            SetPairsButtonLabel("ÇİFT\nDİZ");
            rackOpeningsSeries += 1;
        }
        OpenHandWhenTweenFinishs();
        return;
    }

    // The pairs button need not be pressed: enough pairs open the hand in either mode.
    const bool layPairs = (!opened && pairs >= table.minTotalOpenPair) || (opened && openedPairs && pairs > 0);
    if (layPairs && candidatesMatchHand(table, reading.pairs)) {
        if (held == 2 * pairs) {
            RackWarning("Açmak için atılacak kart gerekli!");
            return;
        }
        if (!LayRackMelds(reading.pairs, true)) return;
        if (!opened) {
            // Set after the table has accepted the move, so a refused opening does not switch the
            // mode.
            table.isClickedCiftButton = true;
            DeleteCardDyes();
            SetPairsButtonLabel("ÇİFT\nDİZ");
            rackOpeningsPairs += 1;
        }
        OpenHandWhenTweenFinishs();
        return;
    }

    // Shown when one or two pairs are missing: with 5 needed, at 4 or 3. It does not return, so a
    // closed hand goes on to the message for its mode as well.
    if (pairs + 1 == table.minTotalOpenPair || pairs + 2 == table.minTotalOpenPair) {
        rackMessages["Elinizde en az"] += 1;
        tableArea.SetWarning(LocalizationManager::Localize("Elinizde en az") + " " +
                   std::to_string(table.minTotalOpenPair) + " " +
                   LocalizationManager::Localize("çift gerekli!"));
    }
    // The remaining messages are about opening and mean nothing to a player who already has.
    if (opened) return;
    if (!pairsMode) {
        rackMessages["Serilerin toplamı en az"] += 1;
        tableArea.SetWarning(LocalizationManager::Localize("Serilerin toplamı en az") + " " +
                   std::to_string(table.minTotalOpen) + " " + LocalizationManager::Localize("olmalı!"));
        return;
    }
    RackWarning("Sadece çift kartlar ile elinizi açabilirsiniz.");
}

// Turns the candidates into one Open move and hands it to the table, so they are accepted or
// refused together. On refusal it returns false before touching the laying state, with a warning
// if the table gave a reason. On success it records what the animation needs: the first meld's
// index, the melds and their rack cards.
bool Rack::LayRackMelds(const lumora::FixedList<lumora::RackCandidate, lumora::kMaxMovesMelds>& melds,
                               bool pairs) {
    lumora::Move move;
    move.type = lumora::MoveType::Open;
    move.seat = lumora::kHumanPlayer;
    move.pairs = pairs;
    // The table takes the slots in table order; a run read right to left has its
    // slots in rack order, so each card is matched to the candidate slot holding it.
    const auto& held = table.playerCards[static_cast<size_t>(lumora::kHumanPlayer)];
    for (const lumora::RackCandidate& c : melds) {
        move.melds.push_back(c.meld);
        // Marks slots already given out, so twins do not share one: a meld with code 21 twice and
        // slots 3 and 9 gets 3, then 9. The marks start afresh with each meld.
        std::array<bool, lumora::kMaxMeldCards> used{};
        for (std::int8_t code : c.meld.cardNumbers) {
            std::int8_t slot = -1;
            for (size_t k = 0; k < c.slots.size() && slot < 0; ++k) {
                const int s = c.slots[k];
                if (!used[k] && s >= 0 && s < lumora::kHandSlots && held[static_cast<size_t>(s)] == code) {
                    used[k] = true;
                    slot = c.slots[k];
                }
            }
            move.slots.push_back(slot);
        }
    }
    lumora::Events events;
    const lumora::MoveResult result = tableArea.ApplyHumanMove(move, events);
    if (!result.ok) {
        if (!result.refusal.empty()) RackWarning(result.refusal);
        return false;
    }
    // OpenHandWhenTweenFinishs adds the meld's number to this index, so it counts on the new melds
    // standing one after another in the table's list.
    firstLaidMeld = -1;
    for (const lumora::Event& e : events)
        if (e.type == lumora::EventType::MeldLaid && firstLaidMeld < 0) firstLaidMeld = e.meld;
    // Copied because the argument is the live rack reading, which a later UpdateCardSets can
    // replace while the cards fly.
    meldsBeingLaid.assign(melds.begin(), melds.end());
    // The cards are looked up while they are still in their rows. After the bookkeeping
    // RackCardOfSlot no longer finds them, and the clean-up needs these handles to destroy them.
    setCardObjects.clear();
    for (const lumora::RackCandidate& c : meldsBeingLaid)
        for (int slot : c.slots) setCardObjects.emplace_back(RackCardOfSlot(slot));
    return true;
}

// Makes the table cards and sends each rack card to its counterpart, one meld after another. The
// flight is only for show: rows and hand slots are cleared in this same call, and the objects are
// destroyed later by the delayed clean-up. Touch stays off until then, so no other move starts in
// between.
void Rack::OpenHandWhenTweenFinishs() {
    tableArea.canTouchable = false;
    const float d = speeds.smallCardMove;
    const float t = speeds.turn;
    const auto melds = meldsBeingLaid;
    for (size_t i = 0; i < melds.size(); ++i) {
        const lumora::RackCandidate& laid = melds[i];
        // The table holds the melds already; their table cards are made here.
        const int m = firstLaidMeld + static_cast<int>(i);
        tableArea.CardSetsToMiddle(m, lumora::kHumanPlayer, -1.0f);
        tableArea.PlayBotOpenSound(0.0f, lumora::kHumanPlayer, static_cast<int>(i), 3);
        // Run for each meld so that its new cards have places before the rack cards aim at them.
        // As touch is off, this call does not read the rack again halfway through the laying.
        UpdateMiddleCardPosition();
        const float start = t * static_cast<float>(i);
        for (size_t k = 0; k < laid.slots.size(); ++k) {
            GameObject* rackCard = RackCardOfSlot(laid.slots[k]);
            GameObject* tableCard = nullptr;
            if (m >= 0 && m < static_cast<int>(tableArea.middleSmallCardObjects.size()) &&
                k < tableArea.middleSmallCardObjects[static_cast<size_t>(m)].size())
                tableCard = tableArea.middleSmallCardObjects[static_cast<size_t>(m)][k].Get();
            if (!rackCard) continue;
            // A card in flight must not be picked up or dragged again, as its slot is about to be
            // emptied.
            if (auto* image = rackCard->GetComponent<engine::Image>()) image->raycastTarget = false;
            if (auto* item = rackCard->GetComponent<DraggableItem>()) item->SetEnabled(false);
            engine::tween::Scale(rackCard, 0.24f, d).SetDelay(start);
            engine::tween::LocalRotate(rackCard, 0.0f, d).SetDelay(start);
            if (!tableCard) continue;
            // Jumps the table card to the end of the move just started by the layout, so the
            // target read next is its resting place and not a point on the way.
            engine::tween::Complete(tableCard);
            const Vec2 centre =
                tableCard->position() +
                Vec2{tableArea.smallCardWidth * 0.5f, -tableArea.smallCardHeight * 0.5f} * tableArea.tableCardScale;
            // The callback runs later, when the card may be gone, so it holds a handle and asks
            // again. In this block the name hides the table member.
            engine::Handle<GameObject> table(tableCard);
            engine::tween::Move(rackCard, centre, d).SetDelay(start + 0.1f).OnComplete([table] {
                if (GameObject* tc = table.Get())
                    if (auto* img = tc->GetComponent<engine::Image>()) img->SetAlpha(1.0f);
            });
            if (auto* img = rackCard->GetComponent<engine::Image>())
                engine::tween::Fade(img, 0.0f, d).SetDelay(start + 0.2f);
            if (auto* img = tableCard->GetComponent<engine::Image>())
                engine::tween::Fade(img, 1.0f, 0.7f * d).SetDelay(start + 0.3f);
        }
    }
    // The bookkeeping is done now; only the pictures are still on their way.
    for (const auto& h : setCardObjects) {
        // A slot may have had no card when the handles were taken, so empty ones are skipped.
        // Leaving the row comes first, so row searches stop finding the card at once.
        GameObject* card = h.Get();
        if (!card) continue;
        DeleteFromRowWhenHandOpened(card);
        const int slot = FindIndexOnThePlayerCardList(card);
        if (auto* rc = card->GetComponent<RackCard>()) rc->code = lumora::kEmpty;
        if (slot >= 0 && slot < lumora::kHandSlots)
            table.playerCards[static_cast<size_t>(lumora::kHumanPlayer)][static_cast<size_t>(slot)] = lumora::kEmpty;
    }
    const float lastMoveEnds =
        t * static_cast<float>(melds.empty() ? 0 : melds.size() - 1) + 0.1f + d;
    // The extra 0.1 covers the fade, which starts 0.1 after the move. With three melds, a turn of
    // 0.2 and a move of 0.5, the last move ends at 1.0 and its fade at 1.1, when the clean-up
    // runs.
    engine::Invoke(&host, "OpenHandCleanUp", lastMoveEnds + 0.1f, [this] {
        for (const auto& h : setCardObjects) {
            if (GameObject* card = h.Get()) {
                engine::tween::Complete(card);
                engine::tween::Kill(card);
                engine::Destroy(card);
            }
        }
        setCardObjects.clear();
        // Touch comes back before the closing step, so the layout run there may read the rack
        // again.
        tableArea.canTouchable = true;
        OnCompleteOpenHandTween();
    });
}

// All three rows are searched, so the caller need not know which one holds the card. A drag of
// this card is dropped too, since OpenHand refuses to run while draggingCard is set.
void Rack::DeleteFromRowWhenHandOpened(GameObject* card) {
    const engine::Handle<GameObject> h(card);
    for (int r = 0; r < 3; ++r) std::erase(*RowList(r), h);
    if (draggingCard == h) draggingCard.Reset();
}

// The colour overlay is the card's first child. It is switched off and not destroyed, so it can be
// shown again.
void Rack::DeleteCardDyes() {
    for (int r = 0; r < 3; ++r) {
        for (const auto& h : *RowList(r)) {
            GameObject* card = h.Get();
            if (card && card->childCount() > 0) card->GetChild(0)->SetActive(false);
        }
    }
}

// The rows are sorted first so that the sets are read from the rack without the laid cards.
void Rack::OnCompleteOpenHandTween() {
    SortAllLines();
    UpdateCardSets();
    UpdateMiddleCardPosition();
}

// Works out every table card's place from scratch and tweens it there, so it can be called after
// any change to the melds. The line breaks must follow the same rule as tableLineCount, because
// the scale was chosen from that count; if the two differ, lines can run past the bottom.
void Rack::UpdateMiddleCardPosition() {
    namespace L = lumora::layout;
    const float move = speeds.smallCardMove;
    // While several melds are being laid, the table already lists them all but their cards are
    // made one meld at a time, so only melds present in both lists are placed.
    const size_t melds = std::min(table.middleCardSetList.size(), tableArea.middleSmallCardObjects.size());
    // The wide span reaches past the table area on either side, in card widths.
    float extraLeft = 0.0f;
    float extraRight = 0.0f;
    float areaHeight = L::kTableSize.y;
    if (const GameObject* area = tableArea.openedCards.Get(); area && tableArea.smallCardWidth > 0.0f) {
        Vec2 c[4];
        area->WorldCorners(c);
        // With the area's left edge at 300, the wide edge at 220 and cards 40 wide, this gives 2
        // card widths. The floor of 0 keeps the wide span from being narrower than the area.
        extraLeft = std::max(0.0f, c[0].x - L::kTableWideLeft) / tableArea.smallCardWidth;
        extraRight = std::max(0.0f, L::kTableWideRight - c[1].x) / tableArea.smallCardWidth;
        areaHeight = c[3].y - c[0].y;
    }
    const TableLines lines = fitTableLines(table.middleCardSetList, melds, tableArea.smallCardHeight,
                                           areaHeight, extraLeft, extraRight);
    // Kept for OpenHandWhenTweenFinishs, which aims the flying cards by it.
    tableArea.tableCardScale = lines.scale;
    const float w = tableArea.smallCardWidth * lines.scale;
    const float h = tableArea.smallCardHeight * lines.scale;
    float a = -1.0f;
    int b = 0;
    for (size_t m = 0; m < melds; ++m) {
        const auto& cards = tableArea.middleSmallCardObjects[m];
        const float n = static_cast<float>(table.middleCardSetList[m].cardNumbers.size());
        if (a + n + 0.5f > lines.places) {
            b += 1;
            a = -1.0f;
        }
        for (size_t k = 0; k < static_cast<size_t>(n); ++k) {
            a += 1.0f;
            // The place is counted before the card is looked for, so a missing card leaves a gap
            // and its neighbours stay where they belong.
            if (k >= cards.size()) continue;
            const auto& handle = cards[k];
            GameObject* card = handle.Get();
            if (!card) continue;
            // After a meld of five, the next card has a = 5.5, so at width 40 and no left offset
            // its x is 5.5 * 40 + 20 = 240. With height 60 the second line lies at -66.
            const Vec2 target{lines.left * tableArea.smallCardWidth + a * w + w * 0.5f,
                              -1.1f * static_cast<float>(b) * h};
            // Every table card is smallCardWidth wide at full size, whatever its picture.
            const float scale =
                card->size().x > 0.0f ? lines.scale * tableArea.smallCardWidth / card->size().x : 0.0f;
            // The tolerance is relative to the scale, so rounding alone starts no tween. A picture
            // of zero width gives scale 0 and is left as it is.
            const bool rescale =
                scale > 0.0f && std::abs(card->localScale().x - scale) > 1e-4f * scale;
            float delay = 0.0f;
            auto waiting = std::find_if(tableArea.cardobjects_delay.begin(), tableArea.cardobjects_delay.end(),
                                        [&](const ObjectDelay& od) { return od.go == handle; });
            if (waiting != tableArea.cardobjects_delay.end()) {
                delay = waiting->delay;
                engine::tween::LocalMove(card, target, move).SetDelay(delay);
                if (auto* img = card->GetComponent<engine::Image>())
                    engine::tween::Fade(img, 1.0f, move).SetDelay(delay);
                // A delay is used once; the next layout moves this card without waiting.
                tableArea.cardobjects_delay.erase(waiting);
            } else {
                engine::tween::LocalMove(card, target, move);
            }
            if (rescale) engine::tween::Scale(card, scale, move).SetDelay(delay);
        }
        a += 0.5f;
    }
    // Skipped while touch is off, so the rack is not read while cards are still being laid.
    if (tableArea.canTouchable) UpdateCardSets();
}
