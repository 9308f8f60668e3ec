#pragma once
// The table on screen: the four seats with the turn marker the scene follows, the
// warning line, the table cards of the melds, the deck, the discard pile with its area
// and hint arrow, the indicator card, and the flights of the bots' moves. It holds the
// scene's link to the table model: seat 0's moves are applied here. The rules have
// already changed the table when any of the pictures run; nothing here decides a move.
// It sees the frame and the model only; the rack and the match flow sit above it.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "rules/Card.h"
#include "engine/Components.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/SoundSource.h"
#include "rules/Table.h"
#include "scene/TableFrame.h"
#include "settings/Options.h"

class AINameGenerator;

// A table card waiting to be moved into place, and when (UpdateMiddleCardPosition).
struct ObjectDelay {
    engine::Handle<engine::GameObject> go;
    float delay = 0.0f;
};

class TableArea {
public:
    // `host` is the coordinator component every routine and timer runs on (the hand's
    // clean-up stops them all there); the rest are the parts of it the table reads.
    TableArea(engine::Component& host, lumora::Table& table, TableFrame& frame,
              const PlaySpeeds& speeds)
        : host(host), table(table), frame(frame), speeds(speeds) {}
    engine::Component& host;
    lumora::Table& table;
    TableFrame& frame;
    const PlaySpeeds& speeds;
    TableArea(const TableArea&) = delete;
    TableArea& operator=(const TableArea&) = delete;
    TableArea(TableArea&&) = delete;
    TableArea& operator=(TableArea&&) = delete;

    // --- The seats (src/table/table_area.cpp). Seat 0 is the human's: it has a turn
    //     marker and a deal group, the rest of its fields stay empty.
    struct Seat {
        engine::Handle<engine::Text> name;         // the bot's name label
        engine::Handle<engine::GameObject> cards;  // the bot's card stack
        engine::Handle<engine::Image> cardImage;   // the stack's card: flights end there
        engine::Handle<engine::Text> cardCount;    // cards the bot holds
        engine::Handle<engine::GameObject> turnMarker;
        // The deal's cards flying to the seat, destroyed by the hand setup.
        engine::Handle<engine::GameObject> animCards;
    };
    std::array<Seat, lumora::kPlayerCount> seats;
    engine::Handle<engine::GameObject> activeTurnAnimation;  // the turn marker shown
    // What the scene shows of the table's turn. The table passes the turn when a move
    // is made; the scene follows once the move's animation allows: a computer
    // player's discard has landed on the pile, the human's card has left the rack.
    int shownTurn = 1;  // the seat the turn marker and the gestures follow
    bool canTouchable = true;  // the rack accepts input (no flight of its own running)
    bool canChangeHandOfPlayer = true;  // false while a bot's discard is flying
    bool isGameStarted = false;         // a hand's scene exists
    bool CanTouch() const { return canTouchable; }
    engine::Handle<engine::Text> totalScoreText;  // the human's points label "34/51"
    // The deck's count and the bots' card counts.
    void UpdateTotalDeckCardsOnStartOfGame();

    // --- The warning line (src/table/table_area.cpp).
    engine::Handle<engine::Text> gameWarningText;
    engine::Handle<engine::Image> parentOfWarnings;  // the warning line's background
    void SetWarning(const std::string& warningText);
    engine::Routine WaitForWarning();

    // --- Seat 0's moves on the table model (src/table/human_moves.cpp).
    // The move applied and traced (all but the hand end, which the hand-end routine
    // traces) and what it changed given back. A refused move changes nothing.
    lumora::MoveResult ApplyHumanMove(const lumora::Move& move, lumora::Events& events,
                                      bool traced = true);
    // Every applied move of seat 0 with its events, set by the coordinator (the match
    // is saved and the statistics counted from it).
    std::function<void(const lumora::Events&)> humanMoveApplied;
    // A move that ended the hand: the table scored it; the hand-end routine does not
    // score again.
    void TakeHandEndPoints(const lumora::Events& events);
    bool handScoredOnTable = false;

    // Shows the marker of the player on turn (every 0.1 s from the hand setup).
    void TurnAnimationActivator();
    // Bob the shown marker toward seat playerID, back and forth without end.
    void AnimateTurnAnimation(int playerID);
    std::string GetBotNameLabel(int playerID) const;
    void SetBotNameLabel(int playerID, const std::string& text);
    // The bots' name picker (AINameGenerator) for the scene builder: a component of
    // `canvas` itself, or (ownObject) one on an object of its own under it when no
    // picker has started yet.
    void AddBotNamePicker(engine::GameObject* canvas, bool ownObject);
    engine::Handle<AINameGenerator> namePicker;  // the picker added, none: stored names
    // The bot's seat card image (players 1..3), or null.
    engine::GameObject* SeatCardImage(int playerID) const;
    // Where a player's table cards start: the points label for the human, the stacks
    // for the bots; null when the scene has none.
    engine::GameObject* TableCardSeat(int playerID) const;

    // --- Table cards, the deck, the discard pile and area, the indicator
    //     (src/table/table_area.cpp).
    engine::Handle<engine::GameObject> openedCards;  // parent of every table card
    // Table cards: one inner list per meld of table.middleCardSetList, in meld order.
    std::vector<std::vector<engine::Handle<engine::GameObject>>> middleSmallCardObjects;
    std::vector<ObjectDelay> cardobjects_delay;
    float smallCardWidth = 0.0f;
    float smallCardScale = -1.0f;  // from the first table card made
    float smallCardHeight = 0.0f;
    float tableCardScale = 1.0f;              // the table layout's, below 1 on a crowded table
    engine::Handle<engine::GameObject> deck;  // closed deck: image, child image, count text
    engine::Handle<engine::Text> deckCountText;
    engine::Handle<engine::GameObject> thrownCardImgParent;    // discard pile; last child on top
    engine::Handle<engine::Image> pullCardFromThrownCardsImg;  // the pile's hit area
    engine::Handle<engine::GameObject> throwCardPanel;
    engine::Handle<engine::Image> throwCardBG;
    engine::Handle<engine::Image> throwCardArrow;
    std::optional<lumora::Card> gostergeCard;
    engine::Handle<engine::GameObject> dropCard;  // the indicator's picture "DropCard"

    void CreateGostergeCard();
    void InitDeck();
    void OpenCardsThrowBG(bool openTutorial);
    void CloseCardsThrowBG();
    void OpenPullCardAnimation(bool doKill);
    void ThrowCardArrowMoveSecondPos(bool isLeftHanded);
    void ThrowCardArrowMoveFirstPos(bool isLeftHanded);
    void PullCardArrowMoveSecondPos(bool isLeftHanded);
    void PullCardArrowMoveFirstPos(bool isLeftHanded);
    // Pile pictures made or dropped to match the discard pile.
    void SyncDiscardPile();
    // The pictures that show the discard pile, oldest first: the pile's live children
    // that carry a code (a taken picture flying away carries none any more).
    std::vector<engine::GameObject*> PilePictures() const;
    void SetDiscardPileReceivesHits(bool receivesHits);
    // The ad image and the discard arrow over everything else of the table.
    void SetSiblingIndexOfAdImage();
    bool GetTableCardPosition(int meldIndex, int position, float& x, float& y) const;

    // --- Bot moves on the table: table cards of the bots' melds and additions, the
    //     lay-down sound, the draw, discard and taken-discard flights, the joker
    //     coming back (src/table/bot_moves.cpp).
    // Sound sources, made on first use when the scene gives none: the draw sound and
    // the lay-down sound (cloned once per meld so the sounds of one opening overlap).
    engine::Handle<SoundSource> flipCard_3;
    engine::Handle<SoundSource> openBotHandSound;
    // Where the flight of a joker taken back starts: its table card's top-left corner.
    float jokerX = 0.0f;
    float jokerY = 0.0f;
    // The last bot turn's lay-down time: its discard flies playSpeedTurn after it.
    float botTurnDelay = 0.0f;
    // Jokers taken back by the human whose flight to the rack has not landed.
    int jokersInFlight = 0;
    // Where a joker taken back by the human lands: the rack (set by the coordinator).
    std::function<void(engine::GameObject*)> humanJokerLanded;
    // The table cards of an added card (events[index], a CardAdded) and the flight of a
    // joker it took back, the card appearing after delay.
    void ShowAddedCard(int seat, const lumora::Events& events, size_t index, float delay);
    // A table card for every player: parent openedCards, started at the player's seat.
    void OpenAIHand(int cardNum, int countOfThisSet, int listIndex, int indexInCardSet,
                    int playerID, float delayTime);
    // The table card "Element_<indexInCardSet>_<listIndex>" showing cardNum under
    // _transform; registered in middleSmallCardObjects, and in cardobjects_delay when it
    // appears after a delay. -1 as delayTime: the caller shows it itself.
    engine::GameObject* CreateOpenedCardsForAI(engine::GameObject* _transform, int cardNum,
                                               int listIndex, int indexInCardSet, int playerID,
                                               float delayTime);
    void CreateOpenedCardsForAI(int cardNum, int position, int meldIndex, int playerID,
                                float delayTime);
    // The table cards of the meld just appended (OpenAIHand per card).
    void CardSetsToMiddle(int meldIndex, int playerID, float delayTime);
    void ShiftTableCardsUp(int meldIndex);
    void DestroyJoker(int meldIndex, int position);
    void PlayBotOpenSound(float wait, int playerID, int delayIndex, int delayMultiplier);
    engine::Routine PlayBotOpenHandSound(float wait, int playerID, int delayIndex,
                                         int delayMultiplier);
    void PlayDrawSound();
    void CreateTweenForAIBotsPull(int playerId);
    void DestroyOnAIPullCard(engine::Handle<engine::GameObject> go);
    // A bot's discard picture: on top of the pile, hidden until its flight shows it.
    engine::GameObject* CreateBotDiscardPicture(int code);
    void CreateTweenForJokerAI(int playerID);
    // The joker's picture over the table card it leaves ("JokerToAI" under the canvas).
    engine::GameObject* MakeFlyingJoker();
    void TweenFromCorner(int playerID);
    void DestroyOnTweenFromCornerFinish(engine::Handle<engine::GameObject> latestGo,
                                        engine::Handle<engine::GameObject> latestGoParent,
                                        int indexOfLatestGoParent);
};
