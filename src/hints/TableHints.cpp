/*
 * Shows the human player what the hand can do and asks before a discard that costs points.
 * ShowHints turns the current position into a line of text and coloured frames; Frame, run late in
 * each frame, compares a key of the position with the last one, rebuilds or drops the hints when
 * it differs, and fits the frames to their cards. The warning works apart from this: HoldDiscard
 * keeps the caller's action until ConfirmDiscard runs it or TakeBackDiscard drops it. relabel
 * rewrites the texts of both when the language changes.
 */
#include "hints/TableHints.h"

#include <algorithm>
#include <cmath>

#include "engine/Store.h"
#include "localization/HintTexts.h"
#include "localization/Varnel.h"
#include "settings/StoredKeys.h"
#include "scene/Layout.h"
#include "scene/SceneKit.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;
namespace H = lumora::hints;
namespace keys = lumora::settings::keys;

namespace {

// Where the hints stand on the canvas (y up): the button above the rack's left buttons,
// the line between the deck and the pile just above the rack, the warning over the
// table's middle; the option toggles right of the options pop-up's name and speed.
using lumora::layout::hints::kButtonPos;
using lumora::layout::hints::kLinePos;
using lumora::layout::hints::kLineSize;
using lumora::layout::hints::kWarningPos;
using lumora::layout::hints::kWarningSize;
using lumora::layout::hints::kWarningButtonSize;
constexpr Vec2 kAlwaysTogglePos{lumora::layout::options::kLookColumnX, lumora::layout::options::kRowBots};
constexpr Vec2 kWarnTogglePos{lumora::layout::options::kLookColumnX, lumora::layout::options::kRowSpeed};
constexpr Vec2 kToggleSize = lumora::layout::options::kLookChoiceSize;

// Frame colours: the cards that open, the cards to add and their meld, a joker to take
// back, the computer player's discard.
constexpr Color kOpenColour{0.35f, 0.95f, 0.45f, 1.0f};
constexpr Color kAddColour{0.35f, 0.75f, 1.0f, 1.0f};
constexpr Color kJokerColour{1.0f, 0.8f, 0.2f, 1.0f};
constexpr Color kDiscardColour{1.0f, 0.4f, 0.35f, 1.0f};
constexpr Color kPlateColour{0.05f, 0.1f, 0.08f, 0.8f};
constexpr Color kBlockerColour{0.0f, 0.0f, 0.0f, 0.55f};
constexpr Color kPanelColour{0.07f, 0.11f, 0.09f, 0.96f};
constexpr Color kPanelTitle{1.0f, 0.85f, 0.5f, 1.0f};
constexpr float kBar = 6.0f;  // a frame's thickness

// Keeps the marks on their cards and the hints on the position, every frame.
class HintsUpdater : public engine::Component {
public:
    // The hints are a part of their host and not a component, so the handle is made from both;
    // Frame is skipped when it yields nothing.
    engine::PartHandle<TableHints> owner;
    void LateUpdate() override {
        if (TableHints* h = owner.Get()) h->Frame();
    }
};

// Skips empty parts: "a", "" and "b" with ", " between give "a, b", with no doubled or leading
// separator.
std::string joined(const std::vector<std::string>& parts, const char* between) {
    std::string out;
    for (const std::string& p : parts) {
        if (p.empty()) continue;
        if (!out.empty()) out += between;
        out += p;
    }
    return out;
}

bool storedFlag(const char* key, int absent) {
    return engine::Storage().GetInt(key, absent) != 0;
}

}  // namespace

// ---- Building ----

void TableHints::Build() {
    using namespace lumora::shell;
    // Read before the canvas check, so the options hold their stored values even when nothing is
    // built. The handles then stay empty, and the other methods test them before use.
    hintsAlways = storedFlag(keys::HintsAlways, lumora::settings::defaults::HintsAlways);
    warnBeforeDiscard = storedFlag(keys::DiscardWarning, lumora::settings::defaults::DiscardWarning);
    GameObject* canvas = frame.canvas.Get();
    if (!canvas) return;
    GameObject* root = GameObject::Create("Hints", canvas);
    root->SetSize({engine::kCanvasWidth, engine::kCanvasHeight});
    root->SetAnchor({0.0f, 0.0f});
    root->SetPivot({0.0f, 0.0f});
    root->AddComponent<HintsUpdater>()->owner = {&host, this};
    root_ = root;
    // The first child of the root, so the button, the line and the warning made after it are drawn
    // over the frames.
    marksRoot_ = GameObject::Create("HintMarks", root);

    GameObject* button = MakeObject("HintButton", root, {0, 0}, lumora::layout::rack::kButtonSize);
    button->SetPosition(kButtonPos);
    AddImage(button, lumora::layout::rack::kButtonColour, true);
    AddClick(button, lumora::shell::WhileHostAlive(host, [this] {
                 // A second press takes the hints away, except with hintsAlways on, where a press
                 // just builds them afresh.
                 if (showing() && !hintsAlways) {
                     ClearHints();
                 } else {
                     ShowHints();
                 }
             }));
    engine::Text* label = MakeLine("HintButtonText", button, {0, 0},
                                   lumora::layout::rack::kButtonSize - lumora::layout::rack::kButtonLabelInset,
                                   34, lumora::layout::rack::kLabelColour, engine::TextAlign::MiddleCenter,
                                   engine::FontStyle::Bold);
    buttonLabel_ = label;

    engine::Image* plate = MakeImage("HintLinePlate", root, {0, 0}, kLineSize, kPlateColour);
    plate->gameObject()->SetPosition(kLinePos);
    plate->raycastTarget = false;
    linePlate_ = plate;
    engine::Text* line = MakeLine("HintLine", plate->gameObject(), {0, 0}, kLineSize - Vec2{24, 4}, 30,
                                  lumora::layout::kLabelColour);
    lineText_ = line;
    plate->gameObject()->SetActive(false);

    // The warning: a shade that holds the pointer off the table, a panel, two answers.
    GameObject* warning = MakeObject("DiscardWarning", root, {0, 0},
                                     {engine::kCanvasWidth, engine::kCanvasHeight});
    warning->SetPosition({engine::kCanvasWidth * 0.5f, engine::kCanvasHeight * 0.5f});
    AddImage(warning, kBlockerColour, true);
    engine::Image* panel = MakeImage("DiscardWarningPanel", warning, {0, 0}, kWarningSize, kPanelColour);
    panel->raycastTarget = true;
    panel->gameObject()->SetPosition(kWarningPos);
    GameObject* p = panel->gameObject();
    engine::Text* title = MakeLine("WarningTitle", p, {0, kWarningSize.y * 0.5f - 70.0f},
                                   {kWarningSize.x - 60.0f, 64.0f}, 44, kPanelTitle,
                                   engine::TextAlign::MiddleCenter, engine::FontStyle::Bold);
    warningTitle_ = title;
    engine::Text* reason = MakeText("WarningReason", p, {0, 10.0f}, {kWarningSize.x - 80.0f, 120.0f},
                                    "", 34, lumora::layout::kLabelColour);
    warningReason_ = reason;
    const float y = -kWarningSize.y * 0.5f + 80.0f;
    engine::Button* confirm = MakeButton("WarnDiscardAnyway", p, {-240.0f, y}, kWarningButtonSize, "",
                                         lumora::shell::WhileHostAlive(host, [this] { ConfirmDiscard(); }));
    engine::Button* keep = MakeButton("WarnTakeBack", p, {240.0f, y}, kWarningButtonSize, "",
                                      lumora::shell::WhileHostAlive(host, [this] { TakeBackDiscard(); }));
    // Relies on MakeButton making the label the button's first child. Both labels were made empty;
    // relabel below fills them in.
    confirmLabel_ = confirm->gameObject()->GetChild(0)->GetComponent<engine::Text>();
    takeBackLabel_ = keep->gameObject()->GetChild(0)->GetComponent<engine::Text>();
    warning->SetActive(false);
    warning_ = warning;
    relabel();
}

// The toggles live in the options pop-up, so the caller passes its content in. relabel passes over
// handles that are not set, so this does not depend on Build having made its objects.
void TableHints::BuildOptionToggles(GameObject* content) {
    using namespace lumora::shell;
    if (!content) return;
    GameObject* always = MakeChoiceButton("HintsAlwaysToggle", content, kAlwaysTogglePos, kToggleSize,
                                          lumora::shell::WhileHostAlive(host, [this] {
                                              SetHintsAlways(!hintsAlways);
                                          }));
    alwaysLabel_ = MakeChoiceLabel(always, "", 30);
    alwaysMark_ = MakeSelectionMark(always);
    GameObject* warn = MakeChoiceButton("DiscardWarningToggle", content, kWarnTogglePos, kToggleSize,
                                        lumora::shell::WhileHostAlive(host, [this] {
                                            SetWarnBeforeDiscard(!warnBeforeDiscard);
                                        }));
    warnLabel_ = MakeChoiceLabel(warn, "", 30);
    warnMark_ = MakeSelectionMark(warn);
    relabel();
}

// Rewrites the texts in the current language and also sets the toggles' marks, which is why the
// option setters call it too. Noting the language first stops Frame from calling it again on the
// next frame.
void TableHints::relabel() {
    language_ = Varnel::Localization::Language;
    if (engine::Text* t = buttonLabel_.Get()) t->text = lumora::HintText("hint.button");
    if (engine::Text* t = confirmLabel_.Get()) t->text = lumora::HintText("warn.discard");
    if (engine::Text* t = takeBackLabel_.Get()) t->text = lumora::HintText("warn.keep");
    if (engine::Text* t = alwaysLabel_.Get()) t->text = lumora::HintText("opt.hintsAlways");
    if (engine::Text* t = warnLabel_.Get()) t->text = lumora::HintText("opt.warn51");
    // Chosen: the frame opaque white, as the other choices of the pop-up show it.
    for (auto [mark, on] : {std::pair{alwaysMark_, hintsAlways}, {warnMark_, warnBeforeDiscard}}) {
        if (engine::Image* m = mark.Get()) {
            m->color = Color::White();
            m->color.a = on ? 1.0f : 0.0f;
        }
    }
    // line_ holds finished words and not keys, so hints on screen have to be worked out again to
    // change language. ShowHints does not call relabel, so this cannot loop.
    if (showing_) ShowHints();
    // HoldDiscard counts on this block to fill a newly opened warning: the warning must be active
    // and warnedCode_ set before relabel runs.
    if (warningOpen() && warnedCode_ != lumora::kEmpty) {
        const std::string card = lumora::cardName(warnedCode_);
        if (engine::Text* t = warningTitle_.Get()) t->text = lumora::HintText("warn.title");
        if (engine::Text* t = warningReason_.Get())
            t->text = lumora::HintText(warned_.reason == H::Cost::Joker ? "warn.joker" : "warn.fits", card);
    }
}

// ---- The options ----

void TableHints::SetHintsAlways(bool on) {
    hintsAlways = on;
    engine::Storage().SetInt(keys::HintsAlways, on ? 1 : 0);
    if (on) {
        ShowHints();
    } else {
        ClearHints();
    }
    relabel();
}

void TableHints::SetWarnBeforeDiscard(bool on) {
    warnBeforeDiscard = on;
    engine::Storage().SetInt(keys::DiscardWarning, on ? 1 : 0);
    relabel();
}

// ---- The hints ----

std::string TableHints::positionKey() const {
    // A cheap fingerprint for Frame to compare. Each value is cut to one byte, so the key can show
    // that something changed but not be read back. Of the melds only the sizes go in: swapping a
    // card for a joker keeps a meld's size, but the changed hand still alters the key.
    const lumora::Table& t = table;
    std::string key;
    key += static_cast<char>(t.phase);
    key += static_cast<char>(t.in_game_player_turn);
    key += static_cast<char>(rack.canThrowCard);
    for (int code : t.playerCards[lumora::kHumanPlayer]) key += static_cast<char>(code);
    key += static_cast<char>(t.middleCardSetList.size());
    for (const lumora::TableMeld& m : t.middleCardSetList) key += static_cast<char>(m.cardNumbers.size());
    key += static_cast<char>(t.droppedCards.size());
    key += static_cast<char>(t.takenDiscard);
    return key;
}

void TableHints::ClearHints() {
    for (Mark& m : marks_) {
        if (GameObject* f = m.frame.Get()) engine::Destroy(f, 0.0f);
    }
    marks_.clear();
    shown_ = H::Hints{};
    line_.clear();
    showing_ = false;
    if (engine::Image* plate = linePlate_.Get()) plate->gameObject()->SetActive(false);
}

// Starts from nothing each time, so a repeated call does not double the frames. Storing the key
// here keeps Frame from rebuilding the same hints on the next frame.
void TableHints::ShowHints() {
    ClearHints();
    showing_ = true;
    shownKey_ = positionKey();
    const lumora::Table& t = table;
    const lumora::SeatView view = lumora::SeatView::of(t, lumora::kHumanPlayer);
    // The rack takes the player's moves only while the scene lets it: the hints wait too.
    const bool mayLay = view.onTurn && view.phase == lumora::Phase::MayDiscard && rack.canThrowCard;
    if (!mayLay) {
        // The order matters: the end of a hand gets no line at all and the draw frames the deck.
        // The rest, such as another player's turn, gets the waiting line only when hints were
        // asked for by the button; with hintsAlways on it would stand there through the others'
        // turns.
        if (t.phase == lumora::Phase::HandOver) {
            line_.clear();
        } else if (view.onTurn && view.phase == lumora::Phase::MayDraw) {
            line_ = lumora::HintText("hint.draw");
            if (GameObject* deck = tableArea.deck.Get()) addMark({deck}, kOpenColour);
        } else if (!hintsAlways) {
            line_ = lumora::HintText("hint.wait");
        }
    } else {
        shown_ = H::hintsFor(view);
        std::vector<std::string> parts;
        const bool opened = view.playerData_didOpenned[lumora::kHumanPlayer];
        // The loop below finds the kind that can open by comparing addresses with this pointer, so
        // shown_ must not be copied or changed until the marks are made.
        const H::Opening* best = shown_.allowedOpening();
        int anyTotal = 0;
        // With totals 30 and 0 the loop shows the first kind alone; with 0 and 0 it shows both
        // against their minimums.
        for (const H::Opening& o : shown_.openings) anyTotal += o.total;
        for (const H::Opening& o : shown_.openings) {
            // Before the opening: each kind against its minimum, one with nothing only
            // when neither has anything.
            if (opened || (o.total == 0 && anyTotal > 0)) continue;
            std::string part = lumora::HintText(o.pairs ? "hint.pairs" : "hint.series",
                                                std::to_string(o.total), std::to_string(o.minimum));
            if (&o == best) part += " \xE2\x9C\x93 " + lumora::HintText("hint.canOpen");
            parts.push_back(part);
        }
        // Once the player has opened, the loop above adds nothing, and the same result is worded
        // as further melds to lay.
        if (opened && best) {
            std::vector<std::string> melds;
            for (const lumora::TableMeld& m : best->melds) {
                std::string cards;
                for (int code : m.cardNumbers) cards += (cards.empty() ? "" : " ") + lumora::cardName(code);
                melds.push_back(cards);
            }
            parts.push_back(lumora::HintText("hint.layMore", joined(melds, ", ")));
        }
        if (best) {
            for (int slot : best->slots) {
                if (GameObject* card = rack.RackCardOfSlot(slot)) addMark({card}, kOpenColour);
            }
        }
        if (shown_.mustReturnDiscard) parts.push_back(lumora::HintText("hint.return"));
        // Each card once in the line; each card and its meld framed.
        std::vector<std::string> adds;
        std::vector<std::string> jokers;
        // Codes already written in the line. When a card fits two melds its name goes in once,
        // while both melds get their frames.
        std::vector<int> named;
        const auto& tableCards = tableArea.middleSmallCardObjects;
        for (const H::Addition& a : shown_.additions) {
            GameObject* card = rack.RackCardOfSlot(a.slot);
            const std::size_t meld = static_cast<std::size_t>(a.meld);
            std::vector<engine::Handle<GameObject>> meldCards;
            // The scene may show fewer melds than the index asks for; meldCards then stays empty
            // and the rack card alone is framed.
            if (meld < tableCards.size()) meldCards = tableCards[meld];
            if (a.joker) {
                jokers.push_back(lumora::cardName(a.card));
                if (card) addMark({card}, kJokerColour);
                const std::size_t at = static_cast<std::size_t>(a.position);
                if (at < meldCards.size()) addMark({meldCards[at]}, kJokerColour);
            } else {
                if (std::find(named.begin(), named.end(), a.card) == named.end()) {
                    adds.push_back(lumora::cardName(a.card));
                    named.push_back(a.card);
                }
                if (card) addMark({card}, kAddColour);
                if (!meldCards.empty()) addMark(meldCards, kAddColour);
            }
        }
        if (!adds.empty()) parts.push_back(lumora::HintText("hint.add", joined(adds, " ")));
        if (!jokers.empty()) parts.push_back(lumora::HintText("hint.joker", joined(jokers, ", ")));
        if (shown_.discard != lumora::kEmpty) {
            parts.push_back(lumora::HintText("hint.discard", lumora::cardName(shown_.discard)));
            if (GameObject* card = rack.RackCardOfSlot(shown_.discardSlot)) addMark({card}, kDiscardColour);
        }
        line_ = joined(parts, "   \xC2\xB7   ");
    }
    if (engine::Text* text = lineText_.Get()) text->text = line_;
    if (engine::Image* plate = linePlate_.Get()) plate->gameObject()->SetActive(!line_.empty());
    // New frames have no place or size yet; without this they would stand wrong until the next
    // Frame.
    placeMarks();
}

// One target makes a card's frame, several a meld's; markedCards and markedMelds tell them apart
// by that count. The bars are made in the order top, bottom, left, right, and placeMarks relies on
// it by index.
void TableHints::addMark(std::vector<engine::Handle<GameObject>> targets, Color colour) {
    GameObject* parent = marksRoot_.Get();
    if (!parent || targets.empty()) return;
    GameObject* frame = GameObject::Create("HintMark", parent);
    for (const char* side : {"Top", "Bottom", "Left", "Right"}) {
        GameObject* bar = GameObject::Create(std::string("Bar") + side, frame);
        auto* img = bar->AddComponent<engine::Image>();
        img->color = colour;
        img->raycastTarget = false;
    }
    marks_.push_back({frame, std::move(targets)});
}

// Each mark frames its targets as drawn now: one card turned as it is, or the box of
// a meld's cards.
void TableHints::placeMarks() {
    for (Mark& m : marks_) {
        GameObject* frame = m.frame.Get();
        if (!frame) continue;
        // Cards that are gone or hidden are left out. With none left the frame is switched off but
        // kept, and it returns if a target shows again.
        std::vector<const GameObject*> seen;
        for (const auto& h : m.targets) {
            if (const GameObject* o = h.Get(); o && o->activeInHierarchy()) seen.push_back(o);
        }
        frame->SetActive(!seen.empty());
        if (seen.empty()) continue;
        Vec2 centre{};
        Vec2 size{};
        float angle = 0.0f;
        if (seen.size() == 1) {
            Vec2 c[4];
            seen[0]->WorldCorners(c);
            centre = {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
            const Vec2 scale = seen[0]->lossyScale();
            // The card's own size and not the box of its corners, which would grow as the card
            // turns; the frame takes the card's rotation instead. fabs keeps the size positive for
            // a mirrored card.
            size = {seen[0]->size().x * std::fabs(scale.x), seen[0]->size().y * std::fabs(scale.y)};
            angle = seen[0]->rotation();
        } else {
            // Starts inside out, so the first corner sets all four bounds. The box is upright:
            // angle stays 0 even when the cards are turned.
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (const GameObject* o : seen) {
                Vec2 c[4];
                o->WorldCorners(c);
                for (const Vec2& v : c) {
                    x0 = std::min(x0, v.x);
                    y0 = std::min(y0, v.y);
                    x1 = std::max(x1, v.x);
                    y1 = std::max(y1, v.y);
                }
            }
            centre = {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
            size = {x1 - x0, y1 - y0};
        }
        // One bar's thickness on every side. A card of 100 by 140 gives 112 by 152; the top bar is
        // centred at 76 and covers 73 to 79, three units clear of the card's edge at 70.
        size = size + Vec2{kBar * 2.0f, kBar * 2.0f};
        frame->SetPosition(centre);
        frame->SetRotation(angle);
        if (frame->childCount() == 4) {
            const Vec2 sizes[4] = {{size.x, kBar}, {size.x, kBar}, {kBar, size.y}, {kBar, size.y}};
            const Vec2 places[4] = {{0, size.y * 0.5f}, {0, -size.y * 0.5f}, {-size.x * 0.5f, 0}, {size.x * 0.5f, 0}};
            for (int i = 0; i < 4; ++i) {
                GameObject* bar = frame->GetChild(i);
                bar->SetSize(sizes[i]);
                bar->SetLocalPosition(places[i]);
            }
        }
    }
}

// Counts marks and not different cards: the framed deck counts as one, and a card framed for two
// melds counts twice.
int TableHints::markedCards() const {
    int n = 0;
    for (const Mark& m : marks_) n += m.targets.size() == 1;
    return n;
}

int TableHints::markedMelds() const {
    int n = 0;
    for (const Mark& m : marks_) n += m.targets.size() > 1;
    return n;
}

void TableHints::Frame() {
    // The language goes first: relabel may rebuild the hints and store the key, and the comparison
    // after it then finds nothing left to do.
    if (language_ != Varnel::Localization::Language) relabel();
    const std::string key = positionKey();
    if (key != shownKey_) {
        shownKey_ = key;
        // Always-on hints are worked out anew, while hints from the button go away, as they spoke
        // of a position that is past. Always-on hints also first appear here, since Build does not
        // show them.
        if (hintsAlways) {
            ShowHints();
        } else if (showing_) {
            ClearHints();
        }
    }
    // Even when the position is the same, as a card can slide or turn without the key changing.
    placeMarks();
}

// ---- The warning before a 51-point discard ----

bool TableHints::HoldDiscard(int code, std::function<void()> discardAnyway) {
    // True means the discard is held and the caller must stop; false means the caller goes on
    // itself. confirming_ lets through a discard the player has already confirmed, since the kept
    // action may come back to this method.
    if (confirming_ || !warnBeforeDiscard || !warning_) return false;
    const lumora::SeatView view = lumora::SeatView::of(table, lumora::kHumanPlayer);
    const H::DiscardCheck check = H::checkDiscard(view, code);
    if (check.refused || check.penalty == 0) return false;
    warned_ = check;
    warnedCode_ = code;
    discardAnyway_ = std::move(discardAnyway);
    // Over everything on the table while it asks.
    if (GameObject* r = root_.Get()) r->SetAsLastSibling();
    if (GameObject* w = warning_.Get()) {
        w->SetActive(true);
        w->SetAsLastSibling();
    }
    relabel();
    return true;
}

bool TableHints::warningOpen() const {
    const GameObject* w = warning_.Get();
    return w && w->activeSelf();
}

void TableHints::ConfirmDiscard() {
    if (GameObject* w = warning_.Get()) w->SetActive(false);
    // Taken out of the member before it runs, so a second press finds nothing to do and a hold
    // made during the call is not wiped. A moved-from std::function has no certain content, hence
    // the explicit null.
    std::function<void()> discard = std::move(discardAnyway_);
    discardAnyway_ = nullptr;
    warnedCode_ = lumora::kEmpty;
    if (!discard) return;
    // Without this, an action that passes through HoldDiscard again would reopen the warning for
    // the same card instead of discarding it.
    confirming_ = true;
    discard();
    confirming_ = false;
}

void TableHints::TakeBackDiscard() {
    if (GameObject* w = warning_.Get()) w->SetActive(false);
    // The held action is dropped without having run, so there is no move to undo here.
    discardAnyway_ = nullptr;
    warnedCode_ = lumora::kEmpty;
}
