/*
 * Compares the drawn scene with the rule state and puts the first disagreement into words; an
 * empty string means that they agree. checkTurn runs the separate checks of table cards, pile,
 * counters and rack, then the table's own check, and stops at the first complaint.
 * SceneChecker::afterCleanUp looks for objects left behind instead: it compares the size of the
 * scene with the reading it kept from the call before, so it has to be called at the same point of
 * play each time.
 */
#include "app/modes/SceneCheck.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <initializer_list>
#include <map>
#include <string_view>
#include <vector>

#include "app/modes/SelfPlay.h"
#include "engine/Engine.h"
#include "rack/DraggableItem.h"
#include "scene/CardNumberHolder.h"
#include "scene/CardPictures.h"
#include "shell/GameManager.h"

namespace lumora::match {

namespace {

// Counts the object itself as well, so a lone object gives 1.
int countUnder(const engine::GameObject& o) {
    int n = 1;
    for (int i = 0; i < o.childCount(); ++i) n += countUnder(*o.GetChild(i));
    return n;
}

// Every object's name, in tree order, written over the strings of the previous
// reading so that a clean-up in which the scene looks the same allocates nothing.
void collectNames(const engine::GameObject& o, std::vector<std::string>& names, size_t& n) {
    // n is the number of names written so far, across the whole recursion. Strings beyond it still
    // belong to the previous reading, and the caller cuts them off afterwards.
    if (n < names.size()) {
        names[n] = o.name();
    } else {
        names.push_back(o.name());
    }
    ++n;
    for (int i = 0; i < o.childCount(); ++i) collectNames(*o.GetChild(i), names, n);
}

std::map<std::string, int> countNames(const std::vector<std::string>& names) {
    std::map<std::string, int> counts;
    for (const std::string& name : names) ++counts[name];
    return counts;
}

// "+2 Foo, -1 Bar": names whose count changed between two clean-ups.
std::string difference(const std::map<std::string, int>& before,
                       const std::map<std::string, int>& now) {
    // With {Card: 3, Deck: 1} before and {Card: 5, Foo: 1} now, the first loop gives "+2 Card, +1
    // Foo" and the second adds "-1 Deck". The second loop is needed because a name that has
    // vanished altogether is not in now.
    std::string out;
    auto note = [&out](const std::string& name, int delta) {
        if (delta == 0) return;
        if (!out.empty()) out += ", ";
        // Only the plus sign is added by hand, since to_string already writes the minus.
        out += (delta > 0 ? "+" : "") + std::to_string(delta) + " " + name;
    };
    for (const auto& [name, n] : now) {
        auto it = before.find(name);
        note(name, n - (it == before.end() ? 0 : it->second));
    }
    for (const auto& [name, n] : before) {
        if (!now.count(name)) note(name, -n);
    }
    return out;
}

// A card's picture file name, made once per code: the check asks for every
// table card after every turn.
const std::string& fileNameOf(int code) {
    static const std::array<std::string, kCardCodeCount> names = [] {
        std::array<std::string, kCardCodeCount> all;
        for (int c = 0; c < kCardCodeCount; ++c) all[static_cast<size_t>(c)] = cardFileNameOf(c);
        return all;
    }();
    // Static because the function returns a reference, which must stay valid for a code outside
    // the range too.
    static const std::string none;
    return code >= 0 && code < kCardCodeCount ? names[static_cast<size_t>(code)] : none;
}

// The code a table card or pile picture carries.
int codeOf(const engine::GameObject& o) {
    if (const auto* holder = o.GetComponent<::CardNumberHolder>()) return holder->numberOfOpenedCard;
    // An object without a holder reads as -2, which is no card's code, so comparing it with a real
    // card fails and is reported.
    return -2;
}

// `prefix` followed by the numbers, each after a '_' ("Element_3_4"), written into
// `buf`: the check compares every table card's name after every turn, and only a
// mismatch needs a string.
template <size_t N>
std::string_view numberedName(char (&buf)[N], std::string_view prefix,
                              std::initializer_list<size_t> numbers) {
    // The buffer must have room for the prefix, the separators and all digits, and the returned
    // view is good only while the buffer lives. The prefix brings its own last '_', so the first
    // number gets none: "Element_" with {3, 4} becomes "Element_3_4".
    char* out = std::copy(prefix.begin(), prefix.end(), buf);
    bool first = true;
    for (size_t n : numbers) {
        if (!first) *out++ = '_';
        first = false;
        out = std::to_chars(out, buf + N, n).ptr;
    }
    return {buf, static_cast<size_t>(out - buf)};
}

std::string checkTableCards(const GameManager& gm) {
    const auto& melds = gm.table.middleCardSetList;
    // The sizes are compared first, here and for each meld, because the loops below use one index
    // for both lists.
    if (gm.tableArea.middleSmallCardObjects.size() != melds.size()) {
        return std::to_string(melds.size()) + " table melds but " +
               std::to_string(gm.tableArea.middleSmallCardObjects.size()) + " lists of table cards";
    }
    for (size_t m = 0; m < melds.size(); ++m) {
        const auto& codes = melds[m].cardNumbers;
        const auto& cards = gm.tableArea.middleSmallCardObjects[m];
        if (cards.size() != codes.size()) {
            return "meld " + std::to_string(m) + " has " + std::to_string(codes.size()) +
                   " cards but " + std::to_string(cards.size()) + " table cards";
        }
        for (size_t k = 0; k < codes.size(); ++k) {
            char buf[32];
            const std::string_view name = numberedName(buf, "Element_", {m, k});
            // Builds a string only when called, so a card that matches costs no message.
            auto said = [name](const char* what) { return std::string(name) + what; };
            // The handle is empty once its object has been destroyed, so this test must come
            // before any use of the card.
            const engine::GameObject* card = cards[k].Get();
            if (card == nullptr) return said(" is gone");
            if (card->name() != name) return said(" is named ") + card->name();
            if (!card->IsChildOf(gm.tableArea.openedCards.Get()))
                return said(" is not on the table");
            const int shown = codeOf(*card);
            if (shown != codes[k]) {
                return said(" shows code ") + std::to_string(shown) + ", the meld holds " +
                       std::to_string(codes[k]);
            }
            const auto* img = card->GetComponent<engine::Image>();
            const auto picture = shell::SmallCardPicture(fileNameOf(codes[k]));
            // When no picture could be obtained there is nothing to compare, and having an Image
            // is enough. The code was already compared above.
            if (img == nullptr || (picture && img->sprite != picture)) {
                return said(" does not show the picture of ") + cardName(codes[k]);
            }
        }
    }
    return "";
}

// The pile's pictures, oldest first, against the discard pile.
std::string checkDiscardPile(const GameManager& gm) {
    const auto& rules = gm.table.droppedCards;
    const std::vector<engine::GameObject*> shown = gm.tableArea.PilePictures();
    if (shown.size() != rules.size()) {
        return "the pile shows " + std::to_string(shown.size()) + " pictures, the rules hold " +
               std::to_string(rules.size()) + " discards";
    }
    for (size_t i = 0; i < rules.size(); ++i) {
        if (codeOf(*shown[i]) != rules[i]) {
            return "pile picture " + std::to_string(i) + " shows code " + std::to_string(codeOf(*shown[i])) +
                   ", the discard there is " + std::to_string(rules[i]);
        }
    }
    // An empty pile has no top, and the back() calls below need at least one element.
    if (rules.empty()) return "";
    const engine::GameObject* pile = gm.tableArea.thrownCardImgParent.Get();
    // The last child is taken as the top. Comparing it with the newest discard's picture finds any
    // other object left lying over the pile.
    const engine::GameObject* top = pile->GetChild(pile->childCount() - 1);
    if (top != shown.back()) return "the top of the pile is " + top->name() + ", no discard's picture";
    const auto* img = top->GetComponent<engine::Image>();
    const auto picture = shell::CardPicture(cardFileNameOf(rules.back()));
    if (img == nullptr || (picture && img->sprite != picture)) {
        return "the top picture of the pile is not " + cardName(rules.back());
    }
    return "";
}

std::string checkCounters(const GameManager& gm) {
    // A count below zero is expected to be shown as 0.
    const int deck = std::max(0, gm.table.getNumOfCardsInMainDeck());
    if (gm.tableArea.deckCountText && gm.tableArea.deckCountText->text != std::to_string(deck)) {
        return "deck counter shows " + gm.tableArea.deckCountText->text + ", the deck holds " +
               std::to_string(deck);
    }
    // Starts at 1 because seat 0's cards are checked through the rack instead. A hand has a fixed
    // set of slots, so the cards held are the slots that are not kEmpty.
    for (int p = 1; p < kPlayerCount; ++p) {
        int held = 0;
        for (int code : gm.table.playerCards[static_cast<size_t>(p)]) held += code != kEmpty;
        const engine::Text* t = gm.tableArea.seats[static_cast<size_t>(p)].cardCount.Get();
        if (t && t->text != std::to_string(held)) {
            return "seat " + std::to_string(p) + " counter shows " + t->text + ", it holds " +
                   std::to_string(held);
        }
    }
    return "";
}

std::string checkRack(const GameManager& gm) {
    // The slots that the card objects in the rows stand for, read in one pass over
    // the rows rather than one search per slot.
    std::array<bool, kHandSlots> shown{};
    for (int r = 0; r < 3; ++r) {
        for (const auto& h : *gm.rack.RowList(r)) {
            const int slot = Rack::FindIndexOnThePlayerCardList(h.Get());
            // A card object that stands for no slot of the hand is passed over here. This loop
            // only collects which slots are covered.
            if (slot >= 0 && slot < kHandSlots) shown[static_cast<size_t>(slot)] = true;
        }
    }
    for (int slot = 0; slot < kHandSlots; ++slot) {
        if (gm.table.playerCards[static_cast<size_t>(kHumanPlayer)][static_cast<size_t>(slot)] == kEmpty) continue;
        const auto& awaited = gm.rack.jokerSlotsAwaited;
        // A joker on its way to the rack is already in the hand by the rules but has no card in a
        // row yet, so its slot is excused.
        if (std::find(awaited.begin(), awaited.end(), slot) != awaited.end()) continue;  // in flight
        if (!shown[static_cast<size_t>(slot)]) {
            // The message lists all three rows by object name, with "dead" for an empty handle, so
            // the report alone shows what the rack held.
            std::string rows;
            for (int r = 0; r < 3; ++r) {
                rows += " row" + std::to_string(r) + ":";
                for (const auto& h : *gm.rack.RowList(r)) rows += " " + (h ? h->name() : std::string("dead"));
            }
            return "no card object for seat 0's slot " + std::to_string(slot) + " (" +
                   cardName(gm.table.playerCards[static_cast<size_t>(kHumanPlayer)][static_cast<size_t>(slot)]) + ";" + rows +
                   "; ended " + std::to_string(gm.table.handEnd.ended) + " turn " +
                   std::to_string(gm.table.in_game_player_turn) + ")";
        }
    }
    // Reached only when each filled slot has its card or is awaited; the rack then checks its own
    // records.
    return gm.rack.CheckRackRecords();
}

}  // namespace

std::string checkTurn(const GameManager& gm) {
    // The scene checks come before the table's own, so a failure in both is reported as the
    // scene's.
    for (auto check : {checkTableCards, checkDiscardPile, checkCounters, checkRack}) {
        std::string why = check(gm);
        if (!why.empty()) return why;
    }
    // The table as the last move left it holds a position the rules can reach.
    // (Every card in exactly one place is one of its invariants.)
    if (std::string why = gm.table.check(); !why.empty()) return "the table: " + why;
    return "";
}

int countSceneObjects() {
    return countUnder(*engine::Engine::Current().Root());
}

std::string SceneChecker::afterCleanUp() {
    // Objects with these tags are temporary, and a single one left over fails the check before the
    // scene is counted.
    for (const char* tag : {"TempCardObject", "Card_drop", "WillBeDeleted", "AnimationCards"}) {
        if (!engine::GameObject::FindGameObjectsWithTag(tag).empty()) {
            return std::string("an object tagged ") + tag + " is left after the clean-up";
        }
    }
    const int now = countSceneObjects();
    size_t n = 0;
    collectNames(*engine::Engine::Current().Root(), scratch_, n);
    scratch_.resize(n);
    std::string why;
    // A negative baseline_ means there is no earlier reading, so the first call only records one.
    // The count alone decides, and the names are compared just to explain a difference.
    if (baseline_ >= 0 && now != baseline_) {
        why = "the scene holds " + std::to_string(now) + " objects after the clean-up, " +
              std::to_string(baseline_) + " after the previous one (" +
              difference(countNames(names_), countNames(scratch_)) + ")";
    }
    // The new count becomes the baseline even after a mismatch, so one leak is reported once:
    // readings of 200, 203 and 203 complain only at the second.
    baseline_ = now;
    // Swapping keeps the old strings in scratch_, where the next reading writes over them.
    names_.swap(scratch_);
    return why;
}

}  // namespace lumora::match
