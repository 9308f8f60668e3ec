// The how-to-play panel on the whole scene: reached from the table's "?" and from the
// options, paged, closed by its buttons and the back key, and every text of it (and
// of the notes and labels that teach) fits its box in all five languages.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "LearningFixture.h"
#include "app/modes/WatchPlayer.h"
#include "engine/Input.h"
#include "localization/LearningTexts.h"
#include "localization/LocalizationManager.h"
#include "localization/Varnel.h"
#include "shell/ShellScene.h"

#ifdef LUMORA_HELP_MEASURE_TEXT
#include <SDL.h>

#include "engine/sdl/TextCache.h"
#endif

using engine::GameObject;
using lumora::help::Learning;

namespace {

class HowToPlay : public lumora::testing::LearningFixture {
protected:
    GameObject* Find(const std::string& name) { return learning->panel->FindDeep(name); }
    std::string PageTitle() { return learning->pageTitle->text; }
};

TEST_F(HowToPlay, OpensFromTheTablePagesAndClosesByItsButtons) {
    BuildWithLearning(21);
    EXPECT_FALSE(learning->panelOpen());
    Press(GameObject::FindGlobal("HowToPlayButton"));
    ASSERT_TRUE(learning->panelOpen());
    EXPECT_EQ(learning->page(), 0);
    EXPECT_FALSE(Find("BackButton")->activeSelf()) << "no way back from the first page";
    // While it is open the table takes no press: the deck lies under the backdrop.
    const engine::Vec2 deck = gm()->tableArea.deck->position();
    EXPECT_TRUE(engine::Input::Raycast(deck)->IsChildOf(learning->panel.Get()));

    // Every page has its own title, text and pictures; the last one's button closes.
    std::vector<std::string> titles;
    for (int p = 0; p < Learning::kPageCount; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(learning->page(), p);
        titles.push_back(PageTitle());
        EXPECT_FALSE(learning->pageText->text.empty());
        EXPECT_EQ(learning->pageNumber->text, std::to_string(p + 1) + " / 7");
        for (int q = 0; q < Learning::kPageCount; ++q)
            EXPECT_EQ(learning->pictures[static_cast<size_t>(q)]->activeSelf(), q == p);
        if (p + 1 < Learning::kPageCount) Press(Find("NextButton"));
    }
    for (size_t a = 0; a < titles.size(); ++a)
        for (size_t b = a + 1; b < titles.size(); ++b) EXPECT_NE(titles[a], titles[b]);
    EXPECT_EQ(learning->nextLabel->text, lumora::learning::Text("learn_close"));
    Press(Find("BackButton"));
    EXPECT_EQ(learning->page(), Learning::kPageCount - 2);
    Press(Find("NextButton"));
    Press(Find("NextButton"));
    EXPECT_FALSE(learning->panelOpen()) << "the last page's button closes";

    // Opened again it starts from the first page; the cross closes it at once.
    Press(GameObject::FindGlobal("HowToPlayButton"));
    EXPECT_EQ(learning->page(), 0);
    Press(Find("CloseButton"));
    EXPECT_FALSE(learning->panelOpen());
    // The table takes presses again.
    EXPECT_FALSE(engine::Input::Raycast(deck)->IsChildOf(learning->panel.Get()));
}

TEST_F(HowToPlay, TheBackKeyClosesThePanelAndNothingElse) {
    BuildWithLearning(21);
    // Over the table: the back key closes the panel and does not ask to quit.
    Press(GameObject::FindGlobal("HowToPlayButton"));
    backend().PressBack();
    Step();
    EXPECT_FALSE(learning->panelOpen());
    EXPECT_TRUE(platform().shownAlerts.empty()) << "no quit question over the panel";
    // The next press asks, as it always did.
    backend().PressBack();
    Step();
    EXPECT_EQ(platform().shownAlerts.size(), 1u);

    // Over the options: the panel goes, the options stay.
    lumora::shell::OpenOptionsPanel(*gm());
    Run(0.6);
    GameObject* options = gm()->frame.popUpPanel.Get();
    Press(options->FindDeep("HowToPlayOption"));
    ASSERT_TRUE(learning->panelOpen());
    Run(0.2);
    EXPECT_GT(learning->panel->GetSiblingIndex(), options->GetSiblingIndex())
        << "the panel stands over the options";
    backend().PressBack();
    Step();
    EXPECT_FALSE(learning->panelOpen());
    EXPECT_TRUE(options->activeSelf());
    EXPECT_EQ(platform().shownAlerts.size(), 1u);
}

TEST_F(HowToPlay, EveryLanguageHasItsOwnTextsAndTheLabelsSayWhatTheyCount) {
    BuildWithLearning(21);
    struct Case {
        const char* language;
        const char* title;
        const char* toOpen;
        const char* inHand;
    };
    const Case cases[] = {
        {"tr", "NASIL OYNANIR", "açmak için: 34/51", "elde: 23"},
        {"en", "HOW TO PLAY", "to open: 34/51", "in hand: 23"},
        {"de", "SPIELREGELN", "zum Öffnen: 34/51", "auf der Hand: 23"},
        {"es", "CÓMO JUGAR", "para abrir: 34/51", "en la mano: 23"},
        {"fr", "COMMENT JOUER", "pour ouvrir : 34/51", "en main : 23"},
    };
    std::vector<std::string> texts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Varnel::Localization::Language = c.language;
        learning->OpenPanel(2);
        Step();
        EXPECT_EQ(learning->panelTitle->text, c.title);
        texts.push_back(learning->pageText->text);
        EXPECT_EQ(lumora::learning::ToOpenLabel(34, 51), c.toOpen);
        EXPECT_EQ(lumora::learning::InHandLabel(23), c.inHand);
        learning->ClosePanel();
    }
    for (size_t a = 0; a < texts.size(); ++a)
        for (size_t b = a + 1; b < texts.size(); ++b) EXPECT_NE(texts[a], texts[b]);
    Varnel::Localization::Language = "en";
    EXPECT_EQ(lumora::learning::OpenedLabel(54, false), "opened 54");
    EXPECT_EQ(lumora::learning::OpenedLabel(5, true), "opened 5 pairs");
    EXPECT_EQ(lumora::learning::EarnedLabel(303), "+303 points earned");
}

#ifdef LUMORA_HELP_MEASURE_TEXT

// Measures texts as the window draws them: a text fits when, at the size it is drawn
// at, no line is wider than its box and its lines are no taller than it, and that
// size is not shrunk below what reads well.
class TextsFit : public HowToPlay {
protected:
    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        texts_ = std::make_unique<engine::sdl::TextCache>(renderer_);
        ASSERT_TRUE(texts_->HasFont()) << "install fonts-dejavu-core";
    }
    void TearDown() override {
        texts_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    // "" when it fits, else what sticks out.
    std::string Check(const engine::Text& t, bool onlyShown = true) {
        if (t.text.empty() || (onlyShown && !t.gameObject()->activeInHierarchy())) return "";
        const engine::Vec2 box = t.gameObject()->size();
        const int w = static_cast<int>(std::lround(box.x));
        const int h = static_cast<int>(std::lround(box.y));
        const int wrap = t.wrap ? w : 0;
        const int size = t.shrinkToFit ? texts_->FitSize(t.text, t.fontSize, t.style, wrap, w, h)
                                       : t.fontSize;
        const auto block = texts_->Measure(t.text, size, t.style, wrap);
        const bool fits = block.width <= w && (block.lines <= 1 || block.height <= h);
        if (fits && size >= t.fontSize * kReadable) return "";
        return t.gameObject()->name() + " \"" + t.text + "\" at " + std::to_string(size) + " of " +
               std::to_string(t.fontSize) + ": " + std::to_string(block.width) + "x" +
               std::to_string(block.height) + " in " + std::to_string(w) + "x" + std::to_string(h);
    }
    void CheckAllUnder(GameObject* root) {
        std::vector<engine::Text*> found;
        collect(root, found);
        for (const engine::Text* t : found) {
            const std::string problem = Check(*t);
            EXPECT_TRUE(problem.empty()) << problem;
        }
    }
    static constexpr float kReadable = 0.7f;

private:
    static void collect(GameObject* o, std::vector<engine::Text*>& out) {
        if (!o->activeSelf()) return;
        if (auto* t = o->GetComponent<engine::Text>()) out.push_back(t);
        for (int i = 0; i < o->childCount(); ++i) collect(o->GetChild(i), out);
    }
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<engine::sdl::TextCache> texts_;
};

TEST_F(TextsFit, EveryPageNoteAndLabelInEveryLanguage) {
    BuildWithLearning(21);
    for (const char* language : LocalizationManager::kLanguageCodes) {
        SCOPED_TRACE(language);
        Varnel::Localization::Language = language;
        for (int p = 0; p < Learning::kPageCount; ++p) {
            SCOPED_TRACE(p);
            learning->OpenPanel(p);
            Step();
            CheckAllUnder(learning->panel.Get());
        }
        learning->ClosePanel();
        // The notes, each shown in turn where it is drawn.
        for (const auto& note : learning->notes) {
            note->SetActive(true);
            Step();
            note->SetActive(true);  // the scene hides a note whose move is not due
            CheckAllUnder(note.Get());
            note->SetActive(false);
        }
        // The options' two buttons, and the table's labels at their longest.
        lumora::shell::OpenOptionsPanel(*gm());
        Run(0.6);
        CheckAllUnder(gm()->frame.popUpPanel->FindDeep("HowToPlayOption"));
        CheckAllUnder(gm()->frame.popUpPanel->FindDeep("ShowTipsOption"));
        gm()->frame.popUpPanel->SetActive(false);
        // The labels that say what they count, at their longest (the score board's
        // are measured where it is hidden).
        engine::Text* points = gm()->tableArea.totalScoreText.Get();
        for (const std::string& label :
             {lumora::learning::ToOpenLabel(101, 101), lumora::learning::InHandLabel(388)}) {
            points->text = label;
            EXPECT_EQ(Check(*points), "");
        }
        engine::Text* earned = gm()->match.coinGainedText.Get();
        earned->text = lumora::learning::EarnedLabel(12345);
        EXPECT_EQ(Check(*earned, false), "");
        GameObject* rule = gm()->frame.canvas->FindDeep("LowestWins");
        ASSERT_NE(rule, nullptr);
        rule->GetComponent<engine::Text>()->text = lumora::learning::Text("learn_lowest_wins");
        EXPECT_EQ(Check(*rule->GetComponent<engine::Text>(), false), "");
    }
}


// A computer player's opening says what it is on a line over its name, the name
// itself left as it is; the line goes with the next hand. Measured in every language.
TEST_F(TextsFit, TheOpeningLineOverAComputerPlayersName) {
    BuildWithLearning(21, false);
    gm()->gameObject()->AddComponent<WatchPlayer>(*gm());  // seat 0 plays too
    int seat = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (int p = 1; p < lumora::kPlayerCount; ++p)
                if (gm()->table.playerData_didOpenned[static_cast<size_t>(p)]) seat = p;
            return seat != 0;
        },
        900));
    Step();
    engine::Text* name = gm()->tableArea.seats[static_cast<size_t>(seat)].name.Get();
    GameObject* line = name->gameObject()->Find("OpeningLine");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->activeSelf());
    auto* text = line->GetComponent<engine::Text>();
    EXPECT_EQ(text->text.rfind(lumora::learning::Text(gm()->table.playerData_isPair[static_cast<size_t>(seat)]
                                                          ? "learn_opened_pairs"
                                                          : "learn_opened")
                                   .substr(0, 3),
                               0),
              0u)
        << text->text;
    EXPECT_EQ(name->text.find('('), std::string::npos) << "the name plate keeps the name only";
    for (const char* language : LocalizationManager::kLanguageCodes) {
        SCOPED_TRACE(language);
        Varnel::Localization::Language = language;
        for (const std::string& label :
             {lumora::learning::OpenedLabel(101, false), lumora::learning::OpenedLabel(6, true)}) {
            text->text = label;
            EXPECT_EQ(Check(*text), "");
        }
    }
    Varnel::Localization::Language = "en";
    const int hand = gm()->table.numOfPlayedGame;
    ASSERT_TRUE(RunUntil([&] { return gm()->table.numOfPlayedGame != hand; }, 900));
    Step();
    EXPECT_FALSE(line->activeSelf()) << "a new hand: nobody has opened";
}

#endif  // LUMORA_HELP_MEASURE_TEXT

}  // namespace
