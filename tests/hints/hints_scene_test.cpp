// The hint button and "show hints always" frame what the rules name on the rack and
// the table; a discard that costs 51 points asks first, and the player's answer
// decides whether the table charges it.
#include "LiveTable.h"
#include "RackFixture.h"
#include "localization/HintTexts.h"
#include "settings/StoredKeys.h"

namespace lumora::testing {
namespace {

namespace keys = lumora::settings::keys;

constexpr int D(int face) { return 0 * kRankCount + face - 2; }
constexpr int C(int face) { return 1 * kRankCount + face - 2; }
constexpr int H(int face) { return 2 * kRankCount + face - 2; }
constexpr int S(int face) { return 3 * kRankCount + face - 2; }

class HintsScene : public RackFixture {
protected:
    void SetUp() override {
        RackFixture::SetUp();
        gm()->hints.Build();
        Step();
    }
    TableHints& hints() { return gm()->hints; }
    void PressNamed(const char* name) {
        auto found = engine::GameObject::FindGlobal(name);
        ASSERT_TRUE(found) << name;
        const V at = Seen(found.Get());
        Down(at);
        Up(at);
        Run(0.2);
    }
    int Charged() const { return lumora::testing::LiveTable().playerPointDatas_positive[1][0]; }
    int Held() const { return lumora::testing::LiveTable().countTheCards(kHumanPlayer); }
    // Opened, on turn after the draw, with a run of hearts 5..7 on the table.
    void OpenedBesideARun() {
        gm()->table.playerData_didOpenned[kHumanPlayer] = true;
        Table({{{H(5), H(6), H(7)}, kSetRun}});
        Deal({{H(8), S(2), C(4)}, {D(10), S(12)}});
        MyTurnDrawn();
        Step();
    }
};

TEST_F(HintsScene, TheButtonFramesTheOpeningAndTheDiscardUntilThePositionChanges) {
    // Hearts ten to king (40) and three nines (27): 67 against 51.
    Deal({{H(10), H(11), H(12), H(13), S(9), C(9), D(9)}, {S(2), C(4), D(6), H(3)}, {S(5), C(7), D(13), S(14)}});
    MyTurnDrawn();
    PressNamed("HintButton");
    ASSERT_TRUE(hints().showing());
    const hints::Opening* open = hints().shown().allowedOpening();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->total, 67);
    EXPECT_NE(hints().hintLine().find("67/51"), std::string::npos) << hints().hintLine();
    ASSERT_NE(hints().shown().discard, kEmpty);
    // The seven opening cards and the discard, each on its rack card.
    EXPECT_EQ(open->slots.size(), 7u);
    EXPECT_EQ(hints().markedCards(), 8);

    // A second press puts them away; a move puts away what a press showed.
    PressNamed("HintButton");
    EXPECT_FALSE(hints().showing());
    PressNamed("HintButton");
    EXPECT_TRUE(hints().showing());
    DragTo(Aim(Card(14)), DiscardAt(), 20);  // the ace of spades: no opening card
    EXPECT_FALSE(hints().showing());
    EXPECT_EQ(hints().markedCards(), 0);
}

TEST_F(HintsScene, ACardThatFitsTheTableIsFramedWithItsMeld) {
    OpenedBesideARun();
    hints().ShowHints();
    Step();
    ASSERT_EQ(hints().shown().additions.size(), 1u);
    EXPECT_EQ(hints().shown().additions[0].card, H(8));
    EXPECT_EQ(hints().markedMelds(), 1);
    EXPECT_NE(hints().hintLine().find(cardName(H(8))), std::string::npos) << hints().hintLine();
}

TEST_F(HintsScene, ADiscardThatCosts51AsksAndTheAnswerDecides) {
    OpenedBesideARun();
    GO* card = Card(0);  // the eight of hearts
    // Taken back: nothing is charged, the card stays, the turn stays.
    DragTo(Aim(card), DiscardAt(), 20);
    ASSERT_TRUE(hints().warningOpen());
    EXPECT_EQ(hints().warned().reason, hints::Cost::FitsTableMeld);
    EXPECT_EQ(Held(), 5);
    PressNamed("WarnTakeBack");
    EXPECT_FALSE(hints().warningOpen());
    EXPECT_EQ(Held(), 5);
    EXPECT_EQ(Charged(), 0);
    EXPECT_EQ(gm()->tableArea.shownTurn, 0);
    ExpectRecordsAgree();

    // Confirmed: the table charges the penalty as it always has.
    DragTo(Aim(Card(0)), DiscardAt(), 20);
    ASSERT_TRUE(hints().warningOpen());
    PressNamed("WarnDiscardAnyway");
    EXPECT_FALSE(hints().warningOpen());
    EXPECT_EQ(Held(), 4);
    EXPECT_EQ(Charged(), kDiscardPenalty);
    EXPECT_EQ(Messages("İşler kart attınız!!!"), 1);
    EXPECT_EQ(lumora::testing::PileCodes(), (std::vector<int>{H(8)}));
    EXPECT_EQ(gm()->tableArea.shownTurn, 1);
}

TEST_F(HintsScene, TheOptionsAreStoredAndAHarmlessDiscardNeverAsks) {
    // A new player is asked; turned off, the discard goes at once and is charged.
    EXPECT_TRUE(hints().warnBeforeDiscard);
    hints().SetWarnBeforeDiscard(false);
    EXPECT_EQ(store().GetInt(keys::DiscardWarning, 1), 0);
    OpenedBesideARun();
    DragTo(Aim(Card(0)), DiscardAt(), 20);
    EXPECT_FALSE(hints().warningOpen());
    EXPECT_EQ(Charged(), kDiscardPenalty);

    Rebuild();
    store().SetInt(keys::DiscardWarning, 1);
    gm()->hints.Build();
    OpenedBesideARun();
    DragTo(Aim(Card(1)), DiscardAt(), 20);  // the two of spades fits nothing
    EXPECT_FALSE(hints().warningOpen());
    EXPECT_EQ(Charged(), 0);
    EXPECT_EQ(Held(), 4);

    // Shown always: after each change of position without a press, and stored.
    Rebuild();
    gm()->hints.Build();
    hints().SetHintsAlways(true);
    EXPECT_EQ(store().GetInt(keys::HintsAlways, 0), 1);
    OpenedBesideARun();
    Step();
    EXPECT_TRUE(hints().showing());
    EXPECT_EQ(hints().shown().additions.size(), 1u);
}

TEST_F(HintsScene, EveryTextIsWrittenInTheFiveLanguages) {
    const char* keysUsed[] = {"hint.button", "hint.series", "hint.pairs", "hint.canOpen", "hint.layMore",
                              "hint.add", "hint.joker", "hint.discard", "hint.draw", "hint.wait",
                              "hint.return", "warn.title", "warn.fits", "warn.joker", "warn.discard",
                              "warn.keep", "opt.hintsAlways", "opt.warn51"};
    for (const char* key : keysUsed) {
        for (const char* code : {"tr", "en", "de", "es", "fr"}) {
            const std::string text = HintTextIn(code, key, "A", "B");
            EXPECT_NE(text, key) << key << " in " << code;
            EXPECT_EQ(text.find('{'), std::string::npos) << key << " in " << code;
        }
    }
    EXPECT_EQ(HintTextIn("en", "hint.series", "34", "51"), "Series: 34/51");
}

}  // namespace
}  // namespace lumora::testing
