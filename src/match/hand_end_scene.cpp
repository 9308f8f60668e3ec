// The hand end's part of the table scene, made by the scene builder: the score board
// with the result line and cup above its panel, the next-hand and new-match buttons
// in its button row beside its resume button, and the X2 offer.
#include <array>

#include "engine/Components.h"
#include "match/MatchFlow.h"
#include "match/ScoreBoard.h"
#include "scene/Art.h"
#include "scene/Layout.h"
#include "scene/SceneKit.h"

namespace L = lumora::layout;
using engine::Color;
using engine::GameObject;
using lumora::kPlayerCount;
using lumora::shell::BackingPlate;
using lumora::shell::MakeButton;
using lumora::shell::MakeImage;
using lumora::shell::MakeObject;
using lumora::shell::MakeText;

// Builds the hand-end objects and stores their handles in the flow, its frame and the board.
// Returns the labels of the new-match button (index 0) and the next-hand button (index 1), both
// still empty, so the caller has to give them their text.
std::array<engine::Handle<engine::Text>, 2> MatchFlow::BuildHandEnd(GameObject* canvas) {
    std::array<engine::Handle<engine::Text>, 2> labels{};
    // The click handlers below hold this handle instead of a bare this, so a click after the flow
    // is gone does nothing.
    engine::PartHandle<MatchFlow> owner(&host, this);
    ScoreBoardScript* board = ScoreBoardScript::Build(canvas);
    scoreBoard = board;
    board->controller = owner;
    // Seat 0 is the human and has no entry here, so the index shifts by one: seat 1 goes to entry
    // 0 and seat 3 to entry 2.
    for (int p = 1; p < kPlayerCount; ++p)
        board->tableBotNames[static_cast<size_t>(p - 1)] =
            tableArea.seats[static_cast<size_t>(p)].name;
    board->popUpOptionPanel = frame.popUpPanel;
    frame.scoreBoardPlace = board->gameObject();
    // The flow shares the board's own label, so the amount FinishGame writes appears on the board.
    coinGainedText = board->coinGainedText;
    GameObject* panel = board->content.Get();

    // Starts fully transparent; the BackingPlate added below is given the result text and an
    // opacity of 0.8.
    engine::Image* plate = MakeImage("GameResultPlate", panel, L::kResultOffset,
                                     L::kResultPlateSize, Color{0, 0, 0, 0});
    // Keeps the plate from catching clicks meant for what lies beneath it.
    plate->raycastTarget = false;
    plate->sprite = art::RoundedRect(static_cast<int>(L::kResultPlateSize.x),
                                     static_cast<int>(L::kResultPlateSize.y), 18);
    engine::Text* result = MakeText("GameResultText", panel, L::kResultOffset, {700, 80}, "", 56,
                                    Color{1.0f, 0.86f, 0.3f, 1.0f});
    auto* backing = plate->gameObject()->AddComponent<BackingPlate>();
    backing->line = result;
    backing->alpha = 0.8f;
    result->style = engine::FontStyle::Bold;
    gameResultText = result;
    engine::Image* cup = MakeImage("CupImg", panel, L::kCupOffset,
                                   {art::kCupSize * 0.7f, art::kCupSize * 0.7f}, Color::White());
    // Hidden until a win or lose event picks one of the two sprites made here and switches the cup
    // on.
    cup->gameObject()->SetActive(false);
    cupImg = cup;
    cupSpriteWin = art::CupWin();
    cupSpriteLose = art::CupLose();

    // Turns a MatchFlow method into a click handler. The inner lambda copies owner and the method
    // pointer, so it stays valid after BuildHandEnd returns.
    auto call = [owner](void (MatchFlow::*action)()) {
        return [owner, action] {
            if (MatchFlow* g = owner.Get()) (g->*action)();
        };
    };
    GameObject* row = board->buttonRow.Get();
    handEndButtons = row;
    // Two anchors that MoveHandEndButtons reads positions from: the row's centre, and an offset
    // spot for when the X2 button is shown too.
    buttonsPos_2 = MakeObject("buttonsPos_2", row, {0, 0}, {10, 10});
    buttonsPos_1 = MakeObject("buttonsPos_1", row, L::kButtonsPos1Offset, {10, 10});
    // Shares the row's centre with the next-hand button; the two never clash because a hand end
    // shows one or the other.
    engine::Button* newGame =
        MakeButton("NewGameButton", row, {0, 0}, L::kButtonSize, "", call(&MatchFlow::RestartGame));
    engine::Button* newHand =
        MakeButton("NewHandButton", row, {0, 0}, L::kButtonSize, "", call(&MatchFlow::LoadNewHand));
    for (engine::Button* b : {newGame, newHand}) {
        b->gameObject()->GetComponent<engine::Image>()->sprite =
            art::Button(static_cast<int>(L::kButtonSize.x), static_cast<int>(L::kButtonSize.y));
        b->gameObject()->SetActive(false);
    }
    // A board without a resume button leaves this empty, and the hand-end code skips empty
    // handles.
    resumeButton = board->resumeButton ? board->resumeButton->gameObject() : nullptr;
    newGameButton = newGame->gameObject();
    newHandButton = newHand->gameObject();
    // Relies on MakeButton naming the label child "Text"; the lookup result is used without a
    // check, so a rename there must be followed here.
    labels[0] = newGame->gameObject()->Find("Text")->GetComponent<engine::Text>();
    labels[1] = newHand->gameObject()->Find("Text")->GetComponent<engine::Text>();

    // Written out instead of using call, because the click goes to the flow's services and not to
    // a MatchFlow method.
    engine::Button* x2 =
        MakeButton("RewardedVideoButton", row, L::kRewardedButtonOffset, L::kButtonSize, "", [owner] {
            if (MatchFlow* g = owner.Get()) g->services->ShowRewardedVideo();
        });
    x2->gameObject()->GetComponent<engine::Image>()->sprite =
        art::Button(static_cast<int>(L::kButtonSize.x), static_cast<int>(L::kButtonSize.y));
    x2->gameObject()->GetComponent<engine::Image>()->color = Color{0.98f, 0.75f, 0.25f, 1};
    // Stays hidden until FinishGame finds a rewarded video ready at the end of a match.
    x2->gameObject()->SetActive(false);
    frame.rewardedVideoButton = x2->gameObject();
    frame.rewardedVideoButtonText =
        x2->gameObject()->Find("Text")->GetComponent<engine::Text>();
    return labels;
}
