#pragma once
// The match as the scene runs it: the options of the match (length, opening minimum,
// doubling mode), the start of a match or a hand and the clean-up before it, the
// turns the scene follows with the warning line, and the hand end with its result,
// coins and buttons. The rules decide every move and score; this shows them and
// keeps the pace. The score board (ScoreBoard.h) is its own class, reached through
// here.
#include <array>
#include <functional>
#include <string>

#include "engine/Components.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"

class GameManager;

class MatchFlow {
public:
    // Doubling mode: every first opening raises the bar for the others.
    enum class GameMode { Katlamali = 0, Katlamasiz = 1 };

    explicit MatchFlow(GameManager& gm) : gm_(gm) {}
    MatchFlow(const MatchFlow&) = delete;
    MatchFlow& operator=(const MatchFlow&) = delete;
    MatchFlow(MatchFlow&&) = delete;
    MatchFlow& operator=(MatchFlow&&) = delete;

    // --- Match setup and options: match length, opening minimum, doubling mode,
    //     hand start and clean-up, cumulative points (src/match/setup.cpp).
    int tempMinTotalOpen = 51;  // chosen opening minimum, applied at the next hand start
    GameMode gameMode = GameMode::Katlamasiz;
    engine::Handle<engine::Image> katlamaliGO;  // mode buttons: selected opaque, other clear
    engine::Handle<engine::Image> katlamasizGO;
    // Match-length buttons; each object's name is its number.
    engine::Handle<engine::Image> buttonFor_1;
    engine::Handle<engine::Image> buttonFor_3;
    engine::Handle<engine::Image> buttonFor_5;
    engine::Handle<engine::Image> buttonFor_7;
    std::array<engine::Handle<engine::Image>, 4> gamePointList;  // 51, 71, 81, 101
    engine::Handle<engine::Text> gameTurnFadeInText;             // hand counter "2/5"
    engine::Handle<engine::Text> totalScoreText;                 // rack points label "34/51"
    bool canTouchable = true;                                    // the rack accepts input
    bool isGameStarted = false;                                  // a hand's scene exists
    bool isSignButtonClick = false;
    int cardCount = 14;  // the human's card objects: 15 when the human starts the hand
    bool playerWonLastGame = false;

    void StartNewGame();
    void StartNewHand();
    // Gives the computer players the level stored in the options (from the next deal).
    void UseStoredBotLevel();
    // The deal on the table (a new match first with newMatch), traced, given to the
    // rule state the rack still reads; the hand start's labels, hints and first turn.
    void DealOnTable(bool newMatch);
    void InitGame();
    // The new-match and next-hand buttons: a due interstitial shows first, and the
    // match or hand starts when it is closed.
    void RestartGame();
    void LoadNewHand();
    void OnGameStarted();
    void SetGameLenght();
    void SetGameFinishCount(int finishGameCount);
    void SetKatlamali();
    void SetKatlamasiz();
    void SetDefaultGameLenght();
    void SetDefaultGameFinishCount(int finishGameCount);
    void SetGameModeOnStartOfTheGame();
    void FindTheGameMode();
    void SetGameTurnText();
    void SendWarningOnStartOfTheGame();
    // The deck's count and the bots' card counts (their labels are the seats').
    void UpdateTotalDeckCardsOnStartOfGame();
    void UpdateCoins(int coin);
    void GiveGostergeCardToPlayer();
    // Rewrites the rack points label: series total on the rack "/" the minimum.
    void WritePointsLabel(int seriesTotal);
    bool CanTouch() const { return canTouchable; }
    // Called by the clean-up once the last hand's objects are gone and before
    // the next start (the scene checks use it).
    std::function<void()> afterHandCleanUp;
    void ShowBotNames();
    // The name picker draws or restores the bots' names; without one, the stored ones.
    void ChangeBotNamesOrShowThem();
    // Canvas scale and the reference image height, the units of the rack layout.
    void ReadCanvasScale();

    // --- Turns and the warning line (src/match/turns.cpp).
    bool canChangeHandOfPlayer = true;  // false while a bot's discard is flying
    // What the scene shows of the table's turn. The table passes the turn when a move
    // is made; the scene follows once the move's animation allows: a computer
    // player's discard has landed on the pile, the human's card has left the rack.
    int shownTurn = 1;  // the seat the turn marker and the gestures follow
    engine::Handle<engine::Text> gameWarningText;
    engine::Handle<engine::Image> parentOfWarnings;  // the warning line's background

    // The delayed calls and routines below run on the GameManager, so that the hand
    // clean-up's CancelInvoke and StopAllCoroutines on it stop them too.
    void InvokePlayBot();
    void PlayBotHand();
    engine::Routine DelayTime(engine::Handle<engine::GameObject> card, float delayTime);
    void NextPlayerMove(engine::Handle<engine::GameObject> parent, int indexOfCardParent);
    void SetWarning(const std::string& warningText);
    engine::Routine WaitForWarning();
    // Seat 0's draw and discard as table operations: the rule change, the card
    // objects, the permission flags and passing the turn on. The watch player
    // plays through them; false when the move is not allowed now.
    bool PlayerDrawFromDeck();
    bool PlayerDiscard(int slot);
    // Set while a bot's discard is flying to the pile (the turn passes when it lands).
    bool discardFlightStarted = false;
    // Turns completed in this run (the turn passed on, or the hand ended).
    long long turnsPassed = 0;

    // --- Hand end: scoring, result texts, coins, next-hand and new-match buttons
    //     (src/match/hand_end.cpp).
    engine::Handle<engine::GameObject> resumeButton;
    engine::Handle<engine::GameObject> newGameButton;  // new match
    engine::Handle<engine::GameObject> newHandButton;  // next hand
    engine::Handle<engine::Text> gameResultText;
    engine::Handle<engine::Image> cupImg;
    engine::SpritePtr cupSpriteWin;
    engine::SpritePtr cupSpriteLose;
    engine::Handle<engine::Text> coinGainedText;  // "+303": coins just earned
    int player1_earned = 0;                       // coins the human earned in the match just ended
    engine::Handle<engine::GameObject> handEndButtons;  // the score board's button row
    engine::Handle<engine::GameObject> buttonsPos_1;    // the buttons' place beside the X2 offer
    bool handEndRunning = false;                        // FinishGame has started for this hand
    // The hand end the scene shows: set when its routine starts, cleared by the next
    // deal. The table's own record (table.handEnd) is made with the ending move.
    bool handOverShown = false;

    void OnFinishAction(int playerId, int cardNum, float delayTime);
    engine::Routine FinishGame(int playerId, int cardNum, float delayTime);
    void OnGameWinEvent();
    void OnGameLoseEvent();
    void OnGameDrawEvent();
    // The resume button: closes the score board.
    void ResumeGame();
    void ShowScoreBoard();
    void HideScoreBoard();
    // The three buttons at their first place (beside the X2 offer) or their second.
    void MoveHandEndButtons(bool firstPosition);
    // The scene builder's part of the hand end (src/match/hand_end_scene.cpp): the
    // score board under `canvas` with the result line and cup, the next-hand and
    // new-match buttons beside its resume button, and the X2 offer. Gives back the
    // two buttons' labels (new match, next hand) for the language to write.
    std::array<engine::Handle<engine::Text>, 2> BuildHandEnd(engine::GameObject* canvas);

private:
    GameManager& gm_;
};
