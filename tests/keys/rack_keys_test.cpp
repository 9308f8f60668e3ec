// Keyboard play: the focus walks the rack, Enter picks up and puts down, D and P draw,
// Escape puts the picked card back.
#include "LiveTable.h"
#include "RackFixture.h"
#include "engine/Input.h"

namespace lumora::testing {
namespace {

using engine::Key;

class RackKeysPlay : public RackFixture {
protected:
    void SetUp() override {
        RackFixture::SetUp();
        gm()->keys.Build();
    }
    void DealFourteen() { Deal({{0, 2, 4, 6, 8}, {13, 16, 19, 22, 25}, {27, 30, 33, 36}}); }
    void Press(Key k) {
        engine::Input::FeedKeyDown(k);
        engine::Input::FeedKeyUp(k);
        Step();
        Run(0.5);
    }
    void Press(std::initializer_list<Key> keys) {
        for (Key k : keys) Press(k);
    }
    GO* RowCard(int r, int i) { return (*gm()->rack.RowList(r))[static_cast<size_t>(i)].Get(); }
    GO* Focused() {
        const RackKeys::Target* t = gm()->keys.Focused();
        return t ? t->object.Get() : nullptr;
    }
    int Held() const { return lumora::testing::LiveTable().countTheCards(kHumanPlayer); }
};

TEST_F(RackKeysPlay, TheArrowsWalkTheRowsAndTheFrameIsDrawnAroundTheFocus) {
    DealFourteen();
    EXPECT_EQ(gm()->keys.Focused(), nullptr) << "no focus before a key";
    Press(Key::Right);
    EXPECT_EQ(Focused(), RowCard(0, 0));
    Press({Key::Right, Key::Right});
    EXPECT_EQ(Focused(), RowCard(0, 2));
    Press(Key::Left);
    EXPECT_EQ(Focused(), RowCard(0, 1));
    Press(Key::Down);
    EXPECT_EQ(gm()->rack.LineOfCard(Focused()), 1);
    Press({Key::Down, Key::Down});
    ASSERT_NE(gm()->keys.Focused(), nullptr);
    EXPECT_EQ(gm()->keys.Focused()->kind, RackKeys::Target::Button) << "the rack buttons below the rows";
    Press({Key::Left, Key::Left, Key::Left, Key::Left, Key::Left, Key::Left, Key::Left, Key::Left});
    Press(Key::Up);
    EXPECT_EQ(gm()->rack.LineOfCard(Focused()), 2);
    // The frame is drawn where the focus is.
    const engine::Seen frame = engine::Sight().Look(gm()->keys.focusFrame.Get(), true);
    ASSERT_TRUE(frame.visible);
    EXPECT_TRUE(frame.drawnBox.Contains(At(Focused())));
    // A press of the pointer hides it; the next key shows it again where it was.
    GO* focused = Focused();
    Down(V{960.0f, 300.0f});
    Up(V{960.0f, 300.0f});
    Run(0.2);
    EXPECT_FALSE(gm()->keys.focusFrame->activeInHierarchy());
    Press(Key::Right);
    EXPECT_TRUE(gm()->keys.focusFrame->activeInHierarchy());
    EXPECT_EQ(Focused(), focused);
}

TEST_F(RackKeysPlay, EnterPicksUpAndPutsDownInAnotherRowAndEscapePutsBack) {
    DealFourteen();
    Press({Key::Right, Key::Down, Key::Down});  // the first card of the lower row
    GO* card = Focused();
    ASSERT_EQ(gm()->rack.LineOfCard(card), 2);
    Press(Key::Enter);
    EXPECT_EQ(gm()->rack.selectedCard.Get(), card);
    Press(Key::Back);
    EXPECT_EQ(gm()->rack.selectedCard.Get(), nullptr);
    Press(Key::Space);
    ASSERT_EQ(gm()->rack.selectedCard.Get(), card);
    // Up to the upper row's third card, and down there.
    Press({Key::Up, Key::Up, Key::Right, Key::Right});
    ASSERT_EQ(gm()->rack.LineOfCard(Focused()), 0);
    Press(Key::Enter);
    EXPECT_EQ(gm()->rack.selectedCard.Get(), nullptr);
    EXPECT_EQ(gm()->rack.LineOfCard(card), 0);
    EXPECT_EQ(Focused(), card) << "the focus goes with the card put down";
    EXPECT_EQ(RowCodes(2), (std::vector<int>{30, 33, 36}));
    EXPECT_EQ(Held(), 14);
    ExpectRecordsAgree();
}

TEST_F(RackKeysPlay, DDrawsAndTheDiscardAreaTakesThePickedCard) {
    DealFourteen();
    MyTurnToDraw();
    NextDraw(45);
    Press(Key::D);
    EXPECT_EQ(Held(), 15);
    EXPECT_TRUE(gm()->rack.canThrowCard);
    Press({Key::Right, Key::Enter});  // the upper row's first card picked up
    GO* card = gm()->rack.selectedCard.Get();
    ASSERT_NE(card, nullptr);
    const int code = gm()->rack.FindCardNum(card);
    Press(Key::Up);  // the line above the rack: the discard area
    ASSERT_NE(gm()->keys.Focused(), nullptr);
    EXPECT_EQ(gm()->keys.Focused()->kind, RackKeys::Target::Discard);
    Press(Key::Enter);
    EXPECT_EQ(lumora::testing::PileCodes(), (std::vector<int>{code}));
    EXPECT_EQ(gm()->tableArea.shownTurn, 1);
    ExpectRecordsAgree();
}

TEST_F(RackKeysPlay, PTakesTheTopDiscardOnlyOnTheTurnToDraw) {
    DealFourteen();
    SetPile({40});
    SetTurn(1, false, false);
    Press(Key::P);
    EXPECT_EQ(Held(), 14);
    MyTurnToDraw();
    Press(Key::P);
    EXPECT_EQ(Held(), 15);
    EXPECT_TRUE(gm()->rack.isCardPullFromCorner);
    ExpectRecordsAgree();
}

}  // namespace
}  // namespace lumora::testing
