// The objects of the how-to-play panel, its buttons on the table and in the options,
// and the coach marks' notes, made with the scene kit.
#include <string>
#include <vector>

#include "engine/Store.h"
#include "help/Learning.h"
#include "localization/LearningTexts.h"
#include "rules/Card.h"
#include "settings/StoredKeys.h"
#include "scene/Art.h"
#include "scene/CardPictures.h"
#include "shell/GameManager.h"
#include "scene/Layout.h"
#include "scene/SceneKit.h"

namespace lumora::help {

namespace H = lumora::layout::help;
namespace L = lumora::layout;
using engine::Color;
using engine::GameObject;
using engine::Text;
using engine::TextAlign;
using engine::Vec2;
using shell::AddClick;
using shell::AddImage;
using shell::MakeChoiceButton;
using shell::MakeChoiceLabel;
using shell::MakeLine;
using shell::MakeObject;
using shell::MakePicture;
using shell::MakeText;
using shell::WhileAlive;

namespace {

// Card codes by suit and rank as the faces read: suits in code order (diamonds,
// clubs, hearts, spades), ranks 2..14 with 14 the ace.
enum Suit { D = 0, C = 1, H_ = 2, S = 3 };
// Thirteen codes to a suit, counted from the two: card(D, 2) is 0, card(H_, 7) is 2 * 13 + 7 - 2 =
// 31 and card(S, 14) is 51. A rank outside 2..14 would land in a neighbouring suit; the joker is
// not made here but has its own code, kJoker.
constexpr int card(int suit, int rank) { return suit * 13 + rank - 2; }

// One row of a page's pictures: the cards, and a line under them.
struct PictureRow {
    // May be empty: the row is then a line of text alone, as the sum on the opening page.
    std::vector<int> codes;
    std::string caption;
};

// What each page shows, in page order. Captions are numbers and the cards' own
// letters, the same in every language.
std::vector<PictureRow> pagePictures(int page) {
    // A page without a case gets no rows. That is page 6, the last, where buildPictures puts a cup
    // instead; a page added to kPageCount needs a case here to have cards.
    switch (page) {
        case 0:  // the aim: a hand sorted into melds
            return {{{card(D, 5), card(D, 6), card(D, 7), card(D, 8)}, ""},
                    {{card(S, 12), card(H_, 12), card(C, 12)}, ""}};
        case 1:  // a run, a group, a pair
            return {{{card(H_, 7), card(H_, 8), card(H_, 9)}, ""},
                    {{card(S, 9), card(H_, 9), card(D, 9)}, ""},
                    {{card(C, 13), card(C, 13)}, ""}};
        case 2:  // an opening of 63 against 51
            return {{{card(S, 10), card(S, 11), card(S, 12)}, "10 + 10 + 10 = 30"},
                    {{card(H_, 14), card(D, 14), card(C, 14)}, "11 + 11 + 11 = 33"},
                    {{}, "30 + 33 = 63  \u2265 51"}};
        case 3:  // adding to a run, the joker taken back
            return {{{card(C, 5), card(C, 6), card(C, 7), card(C, 8)}, "5 6 7 + 8"},
                    {{card(D, 4), kJoker, card(D, 6)}, "\u2605 = 5"},
                    {{card(D, 4), card(D, 5), card(D, 6)}, "5 \u2192 \u2605"}};
        case 4:  // a discard that fits the table costs 51
            return {{{card(H_, 3), card(H_, 4), card(H_, 5)}, ""},
                    {{card(H_, 6)}, "+51"}};
        case 5:  // the end of a hand
            return {{{card(S, 13)}, "-100"}, {{card(S, 13), card(D, 9)}, "10 + 9 = 19"}};
        default:
            return {};
    }
}

// A button of the panel: the game's button picture, green, with a white label.
Text* panelButton(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size,
                  std::function<void()> onClick) {
    // The text is returned and not the button, since callers go on to work with the text; the
    // button is its parent. The label starts empty, so the caller writes it or keeps a handle to
    // it.
    GameObject* b = MakeChoiceButton(name, parent, pos, size, std::move(onClick));
    b->GetComponent<engine::Image>()->color = H::kButton;
    Text* label = MakeLine("Text", b, {0, 0}, size - H::kButtonLabelInset, 34, H::kButtonText,
                           TextAlign::MiddleCenter, engine::FontStyle::Bold);
    return label;
}

// Makes one holder per page and stacks the page's rows in it from kPictureTopY downwards, each row
// centred on the holder. All pages are built at once, so a page can be turned by switching
// holders.
void buildPictures(Learning& learning, GameObject* box) {
    const float w = L::kCardWidth * H::kPictureScale;
    const float h = L::kCardHeight * H::kPictureScale;
    for (int page = 0; page < Learning::kPageCount; ++page) {
        GameObject* holder =
            MakeObject("Pictures_" + std::to_string(page), box, {H::kPicturesX, 0}, {1, 1});
        const std::vector<PictureRow> rows = pagePictures(page);
        float y = H::kPictureTopY;
        for (size_t r = 0; r < rows.size(); ++r) {
            const PictureRow& row = rows[r];
            // Each card brings one gap with it, half on either side, so a row of any length stays
            // centred. With a step s = w + gap, three cards stand at -s, 0 and s, and two at -s/2
            // and s/2.
            const float rowWidth = static_cast<float>(row.codes.size()) * (w + H::kPictureGap);
            for (size_t k = 0; k < row.codes.size(); ++k) {
                const float x = -rowWidth / 2 + (w + H::kPictureGap) * (static_cast<float>(k) + 0.5f);
                MakePicture("Card_" + std::to_string(r) + "_" + std::to_string(k), holder,
                            {x, y}, {w, h}, shell::CardPicture(cardFileNameOf(row.codes[k])),
                            Color::White());
            }
            if (!row.caption.empty()) {
                // y is the middle of the row's cards. Under cards, the caption's top edge meets
                // their lower edge; without cards it stands a quarter card above the row's middle,
                // closer to the rows it sums up.
                const float captionY = row.codes.empty() ? y + h / 4 : y - h / 2 - H::kCaptionSize.y / 2;
                Text* caption = MakeLine("Caption_" + std::to_string(r), holder, {0, captionY},
                                         {H::kCaptionSize.x * 2, H::kCaptionSize.y},
                                         H::kCaptionFont, H::kTitle, TextAlign::MiddleCenter,
                                         engine::FontStyle::Bold);
                caption->text = row.caption;
            }
            // The same step for captioned and bare rows, so kPictureRowStep has to hold a card and
            // its caption, or the next row runs into them.
            y -= H::kPictureRowStep;
        }
        // pagePictures gives this page no rows, so the cup has the holder to itself. The test
        // follows kPageCount: with more pages the cup moves to the new last one.
        if (page == Learning::kPageCount - 1) {  // the match: the cup of the winner
            GameObject* cup = MakeObject("Trophy", holder, {0, 40}, {200, 200});
            AddImage(cup, H::kTitle, false)->sprite = art::IconSprite(art::Icon::Trophy);
        }
        holder->SetActive(false);
        learning.pictures[static_cast<size_t>(page)] = holder;
    }
}

// Builds backdrop, box and contents as one tree, so hiding the backdrop hides them all. Texts that
// depend on the page or the language stay empty here and are reached later through the handles
// stored in learning.
void buildPanel(Learning& learning, GameObject* canvas) {
    GameObject* panel =
        MakeObject(H::kPanelName, canvas, {0, 0}, {engine::kCanvasWidth, engine::kCanvasHeight});
    AddImage(panel, H::kBackdrop, true);  // keeps the pointer off the table
    GameObject* box = MakeObject("Box", panel, {0, 0}, H::kBoxSize);
    AddImage(box, Color::White(), true)->sprite =
        art::Panel(static_cast<int>(H::kBoxSize.x), static_cast<int>(H::kBoxSize.y));

    learning.panelTitle = MakeLine("Title", box, {0, H::kTitleY}, H::kTitleSize, H::kTitleFont,
                                   H::kTitle, TextAlign::MiddleCenter, engine::FontStyle::Bold);
    learning.pageTitle =
        MakeLine("PageTitle", box, {0, H::kPageTitleY}, H::kPageTitleSize, H::kPageTitleFont,
                 H::kText, TextAlign::MiddleCenter, engine::FontStyle::Bold);
    Text* body = MakeText("PageText", box, H::kBodyPos, H::kBodySize, "", H::kBodyFont, H::kText);
    body->alignment = TextAlign::UpperLeft;
    learning.pageText = body;
    buildPictures(learning, box);

    learning.pageNumber = MakeLine("PageNumber", box, {0, H::kButtonRowY}, H::kPageNumberSize, 34,
                                   H::kText);
    // The panel hangs on the canvas and not on the object that carries Learning, so the click is
    // bound to the component through WhileAlive and not by the object tree.
    Text* back = panelButton(box, "BackButton", {-H::kPageButtonX, H::kButtonRowY},
                             H::kPageButtonSize,
                             WhileAlive(learning, [](Learning& l) { l.PreviousPage(); }));
    learning.backLabel = back;
    // panelButton returned the label; its parent is the button object itself, the one to show or
    // hide.
    learning.backButton = back->gameObject()->parent();
    learning.nextLabel = panelButton(box, "NextButton", {H::kPageButtonX, H::kButtonRowY},
                                     H::kPageButtonSize,
                                     WhileAlive(learning, [](Learning& l) { l.NextPage(); }));
    Text* cross = panelButton(box, "CloseButton", H::kClosePos, H::kCloseSize,
                              WhileAlive(learning, [](Learning& l) { l.ClosePanel(); }));
    // The same sign in every language, so no handle is kept to rewrite it.
    cross->text = "\u00d7";
    cross->fontSize = 48;

    panel->SetActive(false);
    learning.panel = panel;
}

void buildNotes(Learning& learning, GameObject* canvas) {
    GameObject* holder = MakeObject("CoachMarks", canvas, {0, 0}, {1, 1}, shell::kCanvasAnchor);
    engine::SpritePtr plate = art::RoundedRect(static_cast<int>(H::kNoteSize.x),
                                               static_cast<int>(H::kNoteSize.y), 18);
    // In the order of Learning::Mark, because the enum's value is the index into names and notes
    // alike. A new or moved mark has to change in the enum, in kMarkCount and here together.
    const char* names[Learning::kMarkCount] = {"CoachDeck", "CoachPoints", "CoachOpen",
                                               "CoachDiscard"};
    for (int m = 0; m < Learning::kMarkCount; ++m) {
        // The note lets the pointer through to what it points at; only its
        // "hide tips" takes a press.
        GameObject* note = MakeObject(names[m], holder, {0, 0}, H::kNoteSize, shell::kCanvasAnchor);
        AddImage(note, H::kNote, false)->sprite = plate;
        GameObject* arrow = MakeObject("Arrow", note, {0, 0}, {H::kNoteArrowSize, H::kNoteArrowSize});
        AddImage(arrow, H::kNote, false)->sprite = art::IconSprite(art::Icon::Arrow);
        Text* text = MakeText("Text", note, {0, 18}, H::kNoteTextSize, "", H::kNoteFont, H::kNoteInk);
        text->style = engine::FontStyle::Bold;
        GameObject* off = MakeObject("TipsOff", note, {0, -H::kNoteSize.y / 2 + 24},
                                     H::kNoteOffButtonSize);
        // Transparent but still a pointer target: it gives the small text a full area to press
        // without drawing anything.
        AddImage(off, Color{0, 0, 0, 0}, true);
        AddClick(off, WhileAlive(learning, [](Learning& l) { l.TurnCoachMarksOff(); }));
        // Neither this label nor the note's Text is stored in Learning; code that writes them has
        // to find them through the note's children, so their names and order matter.
        MakeLine("OffLabel", off, {0, 0}, H::kNoteOffButtonSize, H::kNoteOffFont, H::kNoteOff);
        note->SetActive(false);
        learning.notes[static_cast<size_t>(m)] = note;
    }
}

void buildButtons(Learning& learning, GameManager& gm, GameObject* canvas) {
    // The table's "?" beside its options button.
    GameObject* ask = MakeChoiceButton("HowToPlayButton", canvas, H::kButtonFromCentre,
                                       H::kButtonSize,
                                       WhileAlive(learning, [](Learning& l) { l.OpenPanel(); }));
    ask->GetComponent<engine::Image>()->color = L::shell::kOptionsButton;
    Text* mark = MakeLine("Text", ask, {0, 2}, H::kButtonSize, H::kButtonFont, Color::White(),
                          TextAlign::MiddleCenter, engine::FontStyle::Bold);
    mark->text = "?";

    // In the options, either side of resume.
    GameObject* popUp = gm.frame.popUpPanel.Get();
    GameObject* content = popUp ? popUp->Find("Content") : nullptr;
    // Without the pop-up or its Content the table's "?" is still built, but the two option labels
    // stay empty handles, which code that writes them must allow for.
    if (!content) return;
    GameObject* help = MakeChoiceButton(
        "HowToPlayOption", content, {-H::kOptionsButtonX, L::options::kRowResume},
        H::kOptionsButtonSize, WhileAlive(learning, [](Learning& l) { l.OpenPanel(); }));
    learning.optionsHelpLabel = MakeChoiceLabel(help, "", H::kOptionsButtonFont);
    GameObject* tips = MakeChoiceButton(
        "ShowTipsOption", content, {H::kOptionsButtonX, L::options::kRowResume},
        H::kOptionsButtonSize, WhileAlive(learning, [](Learning& l) { l.ShowCoachMarksAgain(); }));
    learning.optionsTipsLabel = MakeChoiceLabel(tips, "", H::kOptionsButtonFont);
}

}  // namespace

// Returns null, with gm.learning left as it was, when the frame has no canvas. Otherwise the
// component is made first, since the builders store handles in it and bind clicks to it, and gm
// gets it last, when everything is in place.
Learning* BuildLearning(GameManager& gm, const LearningOptions& options) {
    GameObject* canvas = gm.frame.canvas.Get();
    if (!canvas) return nullptr;
    GameObject* holder = MakeObject("Learning", canvas, {0, 0}, {1, 1});
    // On an object of its own and not on the panel: the panel is switched off while closed, and
    // the component still has to follow the table then.
    auto* learning = holder->AddComponent<Learning>();
    learning->controller = &gm;
    learning->coachMarksAllowed = options.coachMarks;
    buildButtons(*learning, gm, canvas);
    buildPanel(*learning, canvas);
    buildNotes(*learning, canvas);
    const engine::KeyValueStore& store = engine::Storage();
    if (options.coachMarks) {
        // Three stored states: no key leaves the choice to the first frame, a value other than 0
        // starts the notes now, and 0 leaves them off. This comes after buildNotes so that the
        // notes exist when they are started.
        if (!store.HasKey(settings::keys::CoachMarks))
            learning->decideOnFirstFrame = true;
        else if (store.GetInt(settings::keys::CoachMarks) != 0)
            learning->StartCoachMarks();
    }
    gm.learning = learning;
    return learning;
}

}  // namespace lumora::help
