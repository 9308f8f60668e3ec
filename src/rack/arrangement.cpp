// The two arrangement buttons under the rack: series and pairs. Both only change
// the order and rows of the card objects, never the hand.
#include <span>

#include "localization/LearningTexts.h"
#include "localization/LocalizationManager.h"
#include "rack/Rack.h"
#include "log/Log.h"
#include "rack/DraggableItem.h"
#include "rack/RackRules.h"
#include "rules/bots/BotPlayer.h"

using engine::GameObject;

namespace {

// The hand's codes in slot order without the empty slots, so the arranging code sees only real
// cards.
lumora::CardList handCodes(const lumora::Table::Hand& held) {
    lumora::CardList codes;
    for (int code : held)
        if (code != lumora::kEmpty) codes.push_back(code);
    return codes;
}

}  // namespace

void Rack::AlignOnButtonClick() {
    if (!tableArea.canTouchable || draggingCard) return;
    const lumora::CardList codes = handCodes(table.playerCards[static_cast<size_t>(lumora::kHumanPlayer)]);
    const lumora::RackRows rows = lumora::arrangeRack(std::span<const int>(codes));
    RebuildRows(lumora::CardList(rows.upper.begin(), rows.upper.end()),
                lumora::CardList(rows.middle.begin(), rows.middle.end()),
                lumora::CardList(rows.bottom.begin(), rows.bottom.end()));
}

// Works in two stages. Until the hand is switched to pairs, a click only asks for the switch;
// later clicks arrange the rows.
void Rack::AlignPairsOnButtonClick() {
    if (!tableArea.canTouchable || draggingCard) return;
    const bool opened = table.playerData_didOpenned[lumora::kHumanPlayer];
    if (!table.isClickedCiftButton) {
        if (opened) return;  // opened with series: pairs are not for this hand
        lumora::Move move;
        move.type = lumora::MoveType::SwitchToPairs;
        move.seat = lumora::kHumanPlayer;
        move.pairs = true;
        lumora::Events events;
        // A refused switch leaves the dyes, the label and the score text untouched.
        if (!tableArea.ApplyHumanMove(move, events).ok) return;
        DeleteCardDyes();
        SetPairsButtonLabel("ÇİFT\nDİZ");
        // The label shows twice the punishment points once pairs are chosen: 30 points read as 60.
        if (engine::Text* text = tableArea.totalScoreText.Get())
            text->text = lumora::learning::InHandLabel(2 * table.getPunishmentPoint(lumora::kHumanPlayer));
        return;
    }
    const lumora::rack::RowCodes rows = lumora::rack::pairsArrangement(handCodes(table.playerCards[static_cast<size_t>(lumora::kHumanPlayer)]));
    RebuildRows(rows.upper, rows.middle, rows.lower);
}

// Deals the existing card objects into the three rows by code. All of them are pooled in allCards
// first, and each one placed is taken out of the pool.
void Rack::RebuildRows(const lumora::CardList& upper, const lumora::CardList& middle,
                              const lumora::CardList& lower) {
    allCards.clear();
    for (int r = 0; r < 3; ++r) {
        for (const auto& h : *RowList(r))
            if (h) allCards.push_back(h);
        RowList(r)->clear();
    }
    const lumora::CardList* lists[3] = {&upper, &middle, &lower};
    for (int r = 0; r < 3; ++r) {
        for (int code : *lists[r]) {
            GameObject* card = FindCardFromList(allCards, code);
            // A code with no card object left in the pool is passed over.
            if (!card) continue;
            // Taking the card out matters for duplicates: the second of two equal codes then finds
            // the twin and not the same object again.
            std::erase(allCards, engine::Handle<GameObject>(card));
            RowList(r)->emplace_back(card);
            SetNewLineForThisCard(card, r);
        }
    }
    // A card the lists did not name stays on the rack, in the lower row.
    for (const auto& h : allCards) {
        lumora::log::warning("arrangement left " + h->name() + " out; it goes to the lower row");
        lowerRow.push_back(h);
        SetNewLineForThisCard(h.Get(), 2);
    }
    allCards.clear();
    // Positions, layers and sets are worked out once, after every card has its row.
    SortAllLines();
    SortCardLayers();
    UpdateCardSets();
}

// The text is a localization key, so the button shows the current language's wording; a missing
// button text is ignored.
void Rack::SetPairsButtonLabel(const std::string& textKey) {
    if (engine::Text* text = CiftDizBtnText.Get()) text->text = LocalizationManager::Localize(textKey);
}
