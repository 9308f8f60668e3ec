// The bots' moves as the table shows them, on the headless scene with virtual time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LiveTable.h"
#include "../rules/RulesTestSupport.h"
#include "SceneFixture.h"
#include "rules/MiddleCardSet.h"
#include "engine/Components.h"
#include "engine/Engine.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "log/Log.h"
#include "rules/MiddleCardSet.h"
#include "settings/StoredKeys.h"
#include "scene/AllCardsHolder.h"
#include "scene/CardNumberHolder.h"
#include "shell/GameManager.h"
#include "table/AINameGenerator.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using lumora::CardList;
using lumora::kEmpty;
using lumora::kJoker;
using lumora::MiddleCardSet;
using lumora::testing::H;
using lumora::testing::S;
namespace keys = lumora::settings::keys;

constexpr float kSmallWidth = 30.0f;

class BotMoves : public lumora::testing::SceneFixture {
protected:
    void SetUp() override {
        previousSink_ = lumora::log::setSink([](lumora::log::Level, std::string_view) {});
        // The table without its start sequence: each test sets up the hand it needs.
        scene.random.Seed(3);
        gm_ = scene.gm = lumora::shell::BuildTableScene({.startFirstHand = false});
        gm_->startup.startOnCreate = false;
        Step();
        StandInTable();
        for (auto& hand : lumora::testing::LiveTable().playerCards) hand.fill(kEmpty);
        lumora::testing::LivePile().clear();
    }
    void TearDown() override { lumora::log::setSink(previousSink_); }

    // The scene objects the bot moves use; stand-ins where the table has none.
    void StandInTable() {
        GameObject* root = engine::Engine::Current().Root();
        auto at = [root](const char* name, Vec2 pos) {
            GameObject* o = GameObject::Create(name, root);
            o->SetAnchor({0, 0});
            o->SetLocalPosition(pos);
            return o;
        };
        if (!gm_->frame.canvas) gm_->frame.canvas = root;
        if (!gm_->tableArea.openedCards) {
            GameObject* area = at("OpenedCards", {540, 965});
            area->SetPivot({0, 1});
            area->SetSize({840, 450});
            gm_->tableArea.openedCards = area;
        }
        if (!gm_->tableArea.deck) gm_->tableArea.deck = at("Deck", {250, 560});
        if (!gm_->tableArea.thrownCardImgParent)
            gm_->tableArea.thrownCardImgParent = at("ThrownCards", {1670, 560});
        if (!gm_->tableArea.totalScoreText) {
            gm_->tableArea.totalScoreText =
                at("TotalScoreText", {150, 80})->AddComponent<engine::Text>();
        }
        const Vec2 seats[4] = {{0, 0}, {1790, 800}, {960, 1000}, {130, 800}};
        for (int p = 1; p <= 3; ++p) {
            TableArea::Seat& seat = gm_->tableArea.seats[static_cast<size_t>(p)];
            if (!seat.cards)
                seat.cards = at(("AI_" + std::to_string(p) + "_Cards").c_str(), seats[p]);
            if (!seat.cardImage) {
                GameObject* img =
                    GameObject::Create("card_Img_AI_" + std::to_string(p), seat.cards.Get());
                seat.cardImage = img->AddComponent<engine::Image>();
            }
        }
        // Table cards drawn at half the picture's width, so the scale is not 1 by chance.
        if (gm_->tableArea.smallCardWidth <= 0.0f) gm_->tableArea.smallCardWidth = kSmallWidth;
        if (!AllCardsHolder::instance) AllCardsHolder::Create();
    }

    static int CodeOf(const GameObject* card) {
        const auto* holder = card ? card->GetComponent<CardNumberHolder>() : nullptr;
        return holder ? holder->numberOfOpenedCard : -100;
    }
    static float AlphaOf(const GameObject* card) {
        const auto* image = card ? card->GetComponent<engine::Image>() : nullptr;
        return image ? image->color.a : -1.0f;
    }
    static int CountNamed(const std::string& name) {
        int n = 0;
        std::vector<const GameObject*> stack{engine::Engine::Current().Root()};
        while (!stack.empty()) {
            const GameObject* o = stack.back();
            stack.pop_back();
            if (o->name() == name && !o->IsDestroyed()) ++n;
            for (int i = 0; i < o->childCount(); ++i) stack.push_back(o->GetChild(i));
        }
        return n;
    }
    static int CountTagged(const char* tag) {
        return static_cast<int>(GameObject::FindGameObjectsWithTag(tag).size());
    }

    // Lays a meld on the table and shows it as a bot's opening does; its index.
    int Lay(const CardList& codes, int type, int player, float delay) {
        auto& melds = gm_->table.middleCardSetList;
        melds.push_back(lumora::testing::MeldOf(codes, type, player));
        const int m = static_cast<int>(melds.size()) - 1;
        gm_->tableArea.CardSetsToMiddle(m, player, delay);
        return m;
    }
    // Seat `player` adds a card on the table (meld -1: the first that fits) and the
    // scene shows it as the bot turn does; false when the table refuses it.
    bool Add(int player, int code, int meld, float delay) {
        gm_->table.in_game_player_turn = player;
        gm_->table.phase = lumora::Phase::MayDiscard;
        gm_->table.playerData_didOpenned[static_cast<size_t>(player)] = true;
        lumora::Move add;
        add.type = lumora::MoveType::AddCard;
        add.seat = static_cast<std::int8_t>(player);
        add.card = static_cast<std::int8_t>(code);
        add.meld = static_cast<std::int8_t>(meld);
        lumora::Events events;
        if (!gm_->table.apply(add, &events).ok) return false;
        for (size_t i = 0; i < events.size(); ++i)
            if (events[i].type == lumora::EventType::CardAdded)
                gm_->tableArea.ShowAddedCard(player, events, i, delay);
        return true;
    }
    static void Hand(int player, const CardList& codes) {
        auto& hand = lumora::testing::LiveTable().playerCards[static_cast<size_t>(player)];
        hand.fill(kEmpty);
        std::copy(codes.begin(), codes.end(), hand.begin());
    }

    // Every table meld has one table card per card, in meld order, named after its
    // place and showing its code; "" when they agree.
    std::string TableDisagreement() const {
        const auto& melds = gm_->table.middleCardSetList;
        if (gm_->tableArea.middleSmallCardObjects.size() != melds.size())
            return "meld count differs";
        for (size_t m = 0; m < melds.size(); ++m) {
            const auto& codes = melds[m].cardNumbers;
            const auto& cards = gm_->tableArea.middleSmallCardObjects[m];
            if (cards.size() != codes.size()) return "meld " + std::to_string(m) + " size differs";
            for (size_t k = 0; k < codes.size(); ++k) {
                const std::string name = "Element_" + std::to_string(m) + "_" + std::to_string(k);
                const GameObject* card = cards[k].Get();
                if (!card) return name + " missing";
                if (card->name() != name) return name + " is named " + card->name();
                if (CodeOf(card) != codes[k]) return name + " shows another card";
                if (CountNamed(name) != 1) return name + " is not unique";
            }
        }
        return "";
    }

    GameManager* gm_ = nullptr;
    lumora::log::Sink previousSink_;
};

TEST_F(BotMoves, SecondMeldOfABotStartsHiddenAtItsSeatAndWaitsForItsTurn) {
    const float first = gm()->playSpeedFromCornerToBot;
    const float second = first + gm()->playSpeedOpenHand;
    Lay({S(9), H(9), lumora::testing::D(9)}, lumora::kSetGroup, 2, first);
    gm_->tableArea.PlayBotOpenSound(0.8f, 2, 0, 1);
    const int meld = Lay({H(12), H(13), H(14)}, lumora::kSetRun, 2, second);
    gm_->tableArea.PlayBotOpenSound(0.8f, 2, 1, 1);
    ASSERT_EQ(meld, 1);
    ASSERT_EQ(TableDisagreement(), "");

    const Vec2 seat = gm_->tableArea.seats[2].cards->position();
    for (int k = 0; k < 3; ++k) {
        GameObject* card = gm_->tableArea.middleSmallCardObjects[1][static_cast<size_t>(k)].Get();
        EXPECT_EQ(card->parent(), gm_->tableArea.openedCards.Get());
        EXPECT_EQ(card->position(), seat);
        EXPECT_EQ(AlphaOf(card), 0.0f);
        const auto waiting = std::find_if(
            gm_->tableArea.cardobjects_delay.begin(), gm_->tableArea.cardobjects_delay.end(),
            [card](const ObjectDelay& d) { return d.go.Get() == card; });
        ASSERT_NE(waiting, gm_->tableArea.cardobjects_delay.end());
        EXPECT_FLOAT_EQ(waiting->delay, second);
    }

    // One lay-down sound per meld: 0.8 s, then 0.313 s later; the clones go afterwards.
    auto layDowns = [this] {
        return std::count(platform().playedSounds.begin(), platform().playedSounds.end(),
                          "laydown");
    };
    Run(0.78);
    EXPECT_EQ(layDowns(), 0);
    Run(0.05);
    EXPECT_EQ(layDowns(), 1);
    Run(0.25);
    EXPECT_EQ(layDowns(), 1);
    Run(0.1);
    EXPECT_EQ(layDowns(), 2);
    Run(2.0);
    EXPECT_EQ(CountTagged("WillBeDeleted"), 0);
}

TEST_F(BotMoves, FirstTableCardPictureSetsTheScaleForAllLaterCards) {
    ASSERT_LT(gm_->tableArea.smallCardScale, 0.0f);
    const auto small = AllCardsHolder::instance->SmallCard(lumora::cardFileNameOf(H(5)));
    ASSERT_NE(small, nullptr);
    const float width = static_cast<float>(small->width());
    const float scale = gm_->tableArea.smallCardWidth / width;

    // A picture the lookup does not find (a code no card has) leaves the image
    // empty, keeps the table card's size and decides nothing.
    gm_->tableArea.CreateOpenedCardsForAI(99, 0, 0, 1, 0.0f);
    EXPECT_LT(gm_->tableArea.smallCardScale, 0.0f);
    GameObject* blank = gm_->tableArea.middleSmallCardObjects[0][0].Get();
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->GetComponent<engine::Image>()->sprite, nullptr);

    gm_->tableArea.CreateOpenedCardsForAI(H(5), 1, 0, 1, 0.0f);
    EXPECT_FLOAT_EQ(gm_->tableArea.smallCardScale, scale);
    EXPECT_FLOAT_EQ(gm_->tableArea.smallCardHeight, static_cast<float>(small->height()) * scale);
    const float firstWidth = gm_->tableArea.smallCardWidth;
    gm_->tableArea.smallCardWidth = firstWidth * 2.0f;  // a later card does not change it
    gm_->tableArea.CreateOpenedCardsForAI(H(6), 2, 0, 1, 0.0f);
    EXPECT_FLOAT_EQ(gm_->tableArea.smallCardScale, scale);
    EXPECT_FLOAT_EQ(gm_->tableArea.middleSmallCardObjects[0][1]->localScale().x, scale);
    EXPECT_FLOAT_EQ(gm_->tableArea.middleSmallCardObjects[0][2]->localScale().x, scale);
    // The blank card still has the table-card width on screen.
    EXPECT_FLOAT_EQ(blank->size().x * blank->localScale().x, firstWidth);
}

// Cards added to a run at either end, jokers included, keep names and codes in step.
TEST_F(BotMoves, RunGrowsAtBothEndsWithNamesInStep) {
    struct Addition {
        int code;
        CardList after;
    };
    const Addition additions[] = {
        {H(4), {H(4), H(5), H(6), H(7)}},
        {H(8), {H(4), H(5), H(6), H(7), H(8)}},
        {H(3), {H(3), H(4), H(5), H(6), H(7), H(8)}},
        {H(2), {H(2), H(3), H(4), H(5), H(6), H(7), H(8)}},
    };
    lumora::testing::LiveTable().playerData_didOpenned[1] = true;
    Lay({H(5), H(6), H(7)}, lumora::kSetRun, 2, 0.0f);
    for (const Addition& a : additions) {
        Hand(1, {a.code, S(2), S(3)});
        ASSERT_TRUE(Add(1, a.code, -1, 0.5f)) << a.code;
        EXPECT_EQ(lumora::testing::MeldCodes(0), a.after);
        EXPECT_EQ(TableDisagreement(), "") << "after adding " << a.code;
    }
    // A bot's joker goes to the top while there is room, else to the front.
    const int top = Lay({H(12), H(13), H(14)}, lumora::kSetRun, 2, 0.0f);
    Hand(1, {kJoker, S(2), S(3)});
    ASSERT_TRUE(Add(1, kJoker, top, 0.0f));
    EXPECT_EQ(lumora::testing::MeldCodes(1), (CardList{kJoker, H(12), H(13), H(14)}));
    EXPECT_EQ(TableDisagreement(), "");
}

TEST_F(BotMoves, JokerTakenByABotIsInItsHandBeforeItsFlightLands) {
    lumora::testing::LiveTable().playerData_didOpenned[1] = true;
    const int meld = Lay({S(7), kJoker, S(9)}, lumora::kSetRun, 3, 0.0f);
    Step();
    GameObject* tableJoker = gm_->tableArea.middleSmallCardObjects[0][1].Get();
    ASSERT_NE(tableJoker, nullptr);
    Hand(1, {S(8), H(2), H(3)});

    // Player 1 adds the eight in the joker's place, on the table, as its turn does.
    ASSERT_TRUE(Add(1, S(8), meld, 1.0f));
    const auto& hand = lumora::testing::LiveTable().playerCards[1];
    EXPECT_EQ(std::count(hand.begin(), hand.end(), kJoker), 1);
    EXPECT_EQ(TableDisagreement(), "");
    EXPECT_EQ(CodeOf(gm_->tableArea.middleSmallCardObjects[0][1].Get()), S(8));

    GameObject* flying = GameObject::FindGlobal("JokerToAI");
    ASSERT_NE(flying, nullptr);
    EXPECT_TRUE(flying->IsChildOf(gm_->frame.canvas.Get()));
    const Vec2 seat = gm_->tableArea.seats[1].cardImage->gameObject()->position();
    Run(0.5);
    EXPECT_NE(flying->position(), seat);  // still on its way, the joker already held
    Run(0.7);
    EXPECT_EQ(GameObject::FindGlobal("JokerToAI"), nullptr);
    // The replaced table joker goes 2 s after it was taken; the flight never doubled it.
    EXPECT_EQ(CountNamed("ReplacedJoker_0_1"), 1);
    Run(1.0);
    EXPECT_EQ(CountNamed("ReplacedJoker_0_1"), 0);
    EXPECT_EQ(std::count(hand.begin(), hand.end(), kJoker), 1);
    EXPECT_EQ(TableDisagreement(), "");
}

TEST_F(BotMoves, DiscardGoesOnTopOfThePileHiddenAtTheSeat) {
    GameObject* pile = gm_->tableArea.thrownCardImgParent.Get();
    const Vec2 seat = gm_->tableArea.seats[2].cardImage->gameObject()->position();
    const int turn = gm()->tableArea.shownTurn;
    for (bool nextMove : {false, true}) {
        SCOPED_TRACE(nextMove ? "the hand goes on" : "the bot finished");
        const int code = nextMove ? H(10) : S(4);
        if (nextMove) {
            // The table passed the turn with the discard; the scene shows it on landing.
            gm_->table.in_game_player_turn = (turn + 1) % 4;
            gm_->table.phase = lumora::Phase::MayDraw;
        }
        lumora::testing::LivePile().push_back(static_cast<std::int8_t>(code));
        gm_->match.CreateTweenForBotThrow(2, code, 1.5f, nextMove);
        GameObject* top = pile->GetChild(pile->childCount() - 1);
        EXPECT_EQ(top->tag(), "Card_drop");
        EXPECT_EQ(top->name().rfind("DropCard_", 0), 0u);
        EXPECT_EQ(CodeOf(top), code);
        EXPECT_EQ(gm_->tableArea.PilePictures().size(), lumora::testing::LivePile().size());
        EXPECT_FLOAT_EQ(top->localScale().x, 0.6f);
        EXPECT_EQ(AlphaOf(top), 0.0f);
        EXPECT_EQ(top->position(), seat);
        Step();
        const float tilt = top->localRotation();
        EXPECT_GE(tilt, -11.0f);
        EXPECT_LE(tilt, 10.0f);
        EXPECT_EQ(tilt, static_cast<float>(static_cast<int>(tilt)));
        if (!nextMove) {
            // No flight: the card stays hidden at the seat for the hand end.
            Run(5.0);
            EXPECT_EQ(AlphaOf(top), 0.0f);
            EXPECT_EQ(top->position(), seat);
            EXPECT_EQ(gm()->tableArea.shownTurn, turn);
        } else {
            // Shown after the delay, on the pile a second later, and the turn passes.
            Run(1.4);
            EXPECT_EQ(AlphaOf(top), 0.0f);
            EXPECT_EQ(gm()->tableArea.shownTurn, turn) << "not before the card lands";
            Run(1.2);
            EXPECT_EQ(AlphaOf(top), 1.0f);
            EXPECT_EQ(top->position(), pile->position());
            EXPECT_EQ(gm()->tableArea.shownTurn, (turn + 1) % 4);
        }
    }
}

TEST_F(BotMoves, DrawFlightEndsAtTheSeatAndLeavesNothingBehind) {
    for (int bot = 1; bot <= 3; ++bot) gm_->tableArea.CreateTweenForAIBotsPull(bot);
    EXPECT_EQ(CountTagged("TempCardObject"), 3);
    EXPECT_EQ(std::count(platform().playedSounds.begin(), platform().playedSounds.end(), "draw"),
              1);
    Run(1.0);
    EXPECT_EQ(CountTagged("TempCardObject"), 3);
    Run(0.4);
    EXPECT_EQ(CountTagged("TempCardObject"), 0);
}

// A flight whose card is destroyed on the way (a clean-up) runs none of its ending.
TEST_F(BotMoves, DestroyedFlightsDoNotLand) {
    gm_->tableArea.CreateTweenForJokerAI(0);
    EXPECT_FALSE(gm_->tableArea.canTouchable);
    Step();
    EXPECT_EQ(gm_->tableArea.jokersInFlight, 1);
    GameObject* joker = GameObject::FindGlobal("JokerToAI");
    ASSERT_NE(joker, nullptr);
    EXPECT_EQ(joker->tag(), "AnimationCards");

    lumora::testing::SetPile({H(3)});
    gm_->match.CreateTweenForBotThrow(3, H(3), 0.0f, false);
    GameObject* pile = gm_->tableArea.thrownCardImgParent.Get();
    const int pileLayer = pile->GetSiblingIndex();
    lumora::testing::LivePile().pop_back();
    gm_->tableArea.TweenFromCorner(1);
    EXPECT_TRUE(
        gm_->tableArea.PilePictures().empty());  // the flying picture no longer shows the pile
    EXPECT_NE(pile->GetSiblingIndex(), pileLayer);

    Run(0.5);
    engine::Destroy(joker);
    engine::Destroy(pile->GetChild(pile->childCount() - 1));
    Run(2.0);
    const auto& human = lumora::testing::LiveTable().playerCards[0];
    EXPECT_EQ(std::count(human.begin(), human.end(), kJoker), 0);
    EXPECT_EQ(gm_->tableArea.jokersInFlight, 0);  // nothing is awaited any more
    EXPECT_EQ(pile->GetSiblingIndex(), pileLayer);
}

// The human's joker taken back by the rack's move is in the hand at once and joins
// the rack once, when its flight lands.
TEST_F(BotMoves, JokerTakenByTheHumanJoinsTheRackOnce) {
    lumora::testing::LiveTable().playerData_didOpenned[0] = true;
    gm_->table.in_game_player_turn = gm_->tableArea.shownTurn = 0;
    gm_->table.phase = lumora::Phase::MayDiscard;
    gm()->rack.canThrowCard = true;
    const int meld = Lay({S(7), kJoker, S(9)}, lumora::kSetRun, 1, 0.0f);
    Hand(0, {S(8), H(2), H(3)});
    ASSERT_TRUE(gm_->rack.AddHumanCard(S(8), 0, meld, lumora::JokerEnd::Auto, 0.0f));
    gm_->rack.ExpectJokerFlight();
    const auto& hand = lumora::testing::LiveTable().playerCards[0];
    EXPECT_EQ(std::count(hand.begin(), hand.end(), kJoker), 1);
    auto jokersOnRack = [&] {
        int n = 0;
        for (int r = 0; r < 3; ++r)
            for (const auto& card : *gm_->rack.RowList(r))
                n += card && gm_->rack.FindCardNum(card.Get()) == kJoker;
        return n;
    };
    EXPECT_EQ(jokersOnRack(), 0);  // not before it lands
    Run(1.5);
    EXPECT_EQ(jokersOnRack(), 1);
    EXPECT_TRUE(gm_->rack.jokerSlotsAwaited.empty());
    EXPECT_EQ(gm_->tableArea.jokersInFlight, 0);
    EXPECT_TRUE(gm_->tableArea.canTouchable);
    EXPECT_EQ(GameObject::FindGlobal("JokerToAI"), nullptr);
    Run(1.0);
    EXPECT_EQ(std::count(hand.begin(), hand.end(), kJoker), 1);
    EXPECT_EQ(jokersOnRack(), 1);
}

TEST_F(BotMoves, TakenDiscardFliesToTheBotAndThePileGoesBack) {
    lumora::testing::SetPile({H(3)});
    gm_->match.CreateTweenForBotThrow(3, H(3), 0.0f, false);
    GameObject* pile = gm_->tableArea.thrownCardImgParent.Get();
    const int pileLayer = pile->GetSiblingIndex();
    lumora::testing::LivePile().pop_back();
    gm_->tableArea.TweenFromCorner(2);
    Run(gm()->playSpeedFromCornerToBot + 0.1);
    EXPECT_EQ(pile->childCount(), 0);
    EXPECT_EQ(pile->GetSiblingIndex(), pileLayer);
}

// A pile changed without the view showing it is made up from the rules: pictures
// added and dropped at the top, while a taken picture still flying to its bot is not
// counted as part of the pile.
TEST_F(BotMoves, ThePileIsMadeToMatchTheRulesWithATakenPictureStillFlying) {
    const auto codes = [this] {
        std::vector<int> out;
        for (GameObject* pic : gm_->tableArea.PilePictures()) out.push_back(CodeOf(pic));
        return out;
    };
    lumora::testing::SetPile({H(3), S(5)});
    gm_->tableArea.SyncDiscardPile();
    EXPECT_EQ(codes(), (std::vector<int>{H(3), S(5)}));

    lumora::testing::LivePile().pop_back();
    gm_->tableArea.TweenFromCorner(2);  // S(5) flies to seat 2
    EXPECT_EQ(codes(), (std::vector<int>{H(3)}));
    gm_->tableArea
        .SyncDiscardPile();  // nothing to change: the flying picture is not destroyed twice
    EXPECT_EQ(codes(), (std::vector<int>{H(3)}));

    lumora::testing::SetPile({H(3), H(9), S(2)});
    gm_->tableArea.SyncDiscardPile();
    EXPECT_EQ(codes(), (std::vector<int>{H(3), H(9), S(2)}));
    lumora::testing::SetPile({H(3)});
    gm_->tableArea.SyncDiscardPile();
    EXPECT_EQ(codes(), (std::vector<int>{H(3)}));
    Run(gm()->playSpeedFromCornerToBot + 0.1);
    GameObject* pile = gm_->tableArea.thrownCardImgParent.Get();
    EXPECT_EQ(pile->childCount(), 1);
    EXPECT_EQ(CodeOf(pile->GetChild(0)), H(3));
}

// Bots play a whole hand among themselves; after every turn's flights the table
// shows the rule state.
TEST_F(BotMoves, WholeHandOfBotTurnsKeepsTheTableInStep) {
    gm_->table.StartNewGame();
    engine::CancelInvoke(gm_);
    gm_->tableArea.middleSmallCardObjects.clear();
    int turns = 0;
    while (!gm_->table.handEnd.ended && turns < 200) {
        // Every seat plays as a computer player here, the human's too.
        gm_->match.PlayBotTurn(gm_->table.in_game_player_turn);
        // The turn passing is not under test: only the flights are.
        engine::StopAllCoroutines(gm_);
        engine::CancelInvoke(gm_);
        ASSERT_EQ(TableDisagreement(), "") << "turn " << turns << " seed 3";
        ASSERT_EQ(gm_->tableArea.PilePictures().size(), lumora::testing::LivePile().size());
        if (!lumora::testing::LivePile().empty()) {
            GameObject* pile = gm_->tableArea.thrownCardImgParent.Get();
            ASSERT_GT(pile->childCount(), 0);
            EXPECT_EQ(CodeOf(pile->GetChild(pile->childCount() - 1)), lumora::testing::LivePile().back());
            EXPECT_EQ(CodeOf(gm_->tableArea.PilePictures().back()), lumora::testing::LivePile().back());
        }
        Run(4.0);
        ASSERT_EQ(CountTagged("TempCardObject"), 0);
        ASSERT_EQ(CountTagged("AnimationCards"), 0);
        ++turns;
    }
    EXPECT_TRUE(gm_->table.handEnd.ended);
    EXPECT_FALSE(gm_->table.middleCardSetList.empty());
}

// The table's own generator, which drew when the scene started.
class BotNames : public BotMoves {
protected:
    void SetUp() override {
        BotMoves::SetUp();
        gen_ = AINameGenerator::instance;
        ASSERT_NE(gen_, nullptr);
    }
    std::vector<std::string> Shown() const {
        return {gm_->tableArea.seats[1].name->text, gm_->tableArea.seats[2].name->text,
                gm_->tableArea.seats[3].name->text};
    }
    AINameGenerator* gen_ = nullptr;
};

TEST_F(BotNames, NewMatchDrawsThreeNamesThatTheFollowingHandsKeep) {
    ASSERT_GE(gen_->names.size(), 12u);
    const auto first = Shown();
    for (const auto& name : first) {
        EXPECT_NE(std::find(gen_->names.begin(), gen_->names.end(), name), gen_->names.end());
    }
    EXPECT_NE(first[0], first[1]);
    EXPECT_NE(first[1], first[2]);
    EXPECT_NE(first[0], first[2]);
    EXPECT_EQ(store().GetString(keys::Bot_2_Name), first[1]);
    EXPECT_EQ(store().GetInt(keys::BotNames), 1);
    EXPECT_EQ(gen_->names, AINameGenerator::DefaultNames());

    // A later hand of the match: the stored names again, the opening amounts gone.
    lumora::testing::LiveTable().numOfPlayedGame = 2;
    gm_->tableArea.seats[1].name->text += " (67)";
    gen_->ChangeBotNames();
    EXPECT_EQ(Shown(), first);

    // A new match draws again; a run of new matches shows more than one set.
    bool changed = false;
    for (int i = 0; i < 10 && !changed; ++i) {
        lumora::testing::LiveTable().numOfPlayedGame = 0;
        gen_->ChangeBotNames();
        changed = Shown() != first;
    }
    EXPECT_TRUE(changed);
}

TEST_F(BotNames, ShortPoolChangesNothing) {
    gen_->names = {"Ali", "Veli", "Ali"};
    store().DeleteKey(keys::BotNames);
    store().DeleteKey(keys::Bot_1_Name);
    const auto before = Shown();
    lumora::testing::LiveTable().numOfPlayedGame = 0;
    gen_->ChangeBotNames();
    EXPECT_EQ(Shown(), before);
    EXPECT_FALSE(store().HasKey(keys::BotNames));
    EXPECT_FALSE(store().HasKey(keys::Bot_1_Name));
    EXPECT_EQ(gen_->names, (std::vector<std::string>{"Ali", "Veli", "Ali"}));
}

}  // namespace
