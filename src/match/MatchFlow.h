#pragma once
// The match as the scene runs it: the options of the match (length, opening minimum,
// doubling mode), the start of a match or a hand and the clean-up before it, the
// turns the scene follows with the warning line, and the hand end with its result,
// coins and buttons. The rules decide every move and score; this shows them and
// keeps the pace; the computer players' turns are played from here. The score board
// (ScoreBoard.h) is its own class, reached through here. It drives the rack and the
// table on screen below it; the start-up above it is reached through three hooks.
#include <array>
#include <functional>
#include <string>

#include "engine/Components.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "match/MatchRecorder.h"
#include "rack/Rack.h"
#include "rules/Table.h"
#include "rules/bots/BotPlayer.h"
#include "scene/TableFrame.h"
#include "scene/TableServices.h"
#include "settings/Options.h"
#include "table/TableArea.h"

class ScoreBoardScript;

class MatchFlow {
public:
    // Doubling mode: every first opening raises the bar for the others.
    enum class GameMode { Katlamali = 0, Katlamasiz = 1 };

    using Bots = std::array<lumora::BotPlayer, lumora::kPlayerCount>;
    // `host` is the coordinator component every routine and timer runs on (the hand's
    // clean-up stops them all there); `services` is the coordinator's pointer to the
    // services in use, which the services scene sets.
    MatchFlow(engine::Component& host, lumora::Table& table, Bots& bots, TableFrame& frame,
              const PlaySpeeds& speeds, TableArea& tableArea, Rack& rack, Options& options,
              TableServices*& services, MatchRecorder& recorder)
        : host(host), table(table), bots(bots), frame(frame), speeds(speeds),
          tableArea(tableArea), rack(rack), options(options), services(services),
          recorder(recorder) {}
    engine::Component& host;
    lumora::Table& table;
    Bots& bots;  // seats 1..3 play
    TableFrame& frame;
    const PlaySpeeds& speeds;
    TableArea& tableArea;
    Rack& rack;
    Options& options;
    TableServices*& services;
    // Saves the match after the deal and each computer player's move (the coordinator
    // hands it the human's moves).
    MatchRecorder& recorder;
    // The start-up's part, set by the coordinator: tweens cleared for a new hand, a
    // start under way dropped, the opening card and deal played (which start the hand).
    std::function<void()> clearTweens;
    std::function<void()> dropStartUnderWay;
    std::function<void()> playStartAnimation;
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
    // In place of the first deal: the saved match on the table and on screen as it was
    // (the rack in the saved rows, the melds, the pile, the counters, the score board's
    // hands), and play goes on at its turn; a computer player on turn plays its turn
    // again from the saved position (src/match/resume.cpp).
    void ResumeMatch(const lumora::save::SavedMatch& saved);
    bool resumingSaved = false;  // InitGame makes a card object for every slot of the hand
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
    void UpdateCoins(int coin);
    void GiveGostergeCardToPlayer();
    // Rewrites the rack points label: series total on the rack "/" the minimum.
    void WritePointsLabel(int seriesTotal);
    // Called by the clean-up once the last hand's objects are gone and before
    // the next start (the scene checks use it).
    std::function<void()> afterHandCleanUp;
    void ShowBotNames();
    // The computer players' names as stored (seats 1..3; empty where none is).
    std::array<std::string, lumora::kPlayerCount - 1> StoredBotNames() const;
    // The name picker draws or restores the bots' names; without one, the stored ones.
    void ChangeBotNamesOrShowThem();
    // Canvas scale and the reference image height, the units of the rack layout.
    void ReadCanvasScale();

    // --- Turns and the warning line (src/match/turns.cpp).

    // The delayed calls and routines below run on the host, so that the hand
    // clean-up's CancelInvoke and StopAllCoroutines on it stop them too.
    void InvokePlayBot();
    void PlayBotHand();
    engine::Routine DelayTime(engine::Handle<engine::GameObject> card, float delayTime);
    void NextPlayerMove(engine::Handle<engine::GameObject> parent, int indexOfCardParent);
    // Seat 0's draw and discard as table operations: the rule change, the card
    // objects, the permission flags and passing the turn on. The watch player
    // plays through them; false when the move is not allowed now.
    bool PlayerDrawFromDeck();
    bool PlayerDiscard(int slot);
    // The human's discard is on the pile: the turn passes (or the hand ends).
    void HumanDiscarded();
    // Set while a bot's discard is flying to the pile (the turn passes when it lands).
    bool discardFlightStarted = false;
    // Turns completed in this run (the turn passed on, or the hand ended).
    long long turnsPassed = 0;

    // --- A computer player's turn (src/match/bot_turns.cpp).
    // Plays the whole turn of computer player `seat` and starts its animations; the
    // discard flight passes the turn when it lands.
    void PlayBotTurn(int seat);
    // What one applied bot move shows: draw flight, opening warning and name label,
    // table cards with their delays and sounds, a joker's flight, the discard flight.
    // turnDelay and laid carry the turn's timing from move to move.
    void ShowBotMove(int seat, const lumora::Move& move, const lumora::Events& events,
                     float& turnDelay, bool& laid);
    // A bot's discard: its picture goes on top of the pile, hidden at the bot's seat
    // until the flight shows it; with nextMove its landing passes the turn.
    void CreateTweenForBotThrow(int playerId, int card, float delayTime, bool nextMove);
    void CreateTweenForBotThrow(int playerId, engine::GameObject* card, float delayTime,
                                bool nextMove);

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
    engine::Handle<engine::GameObject> buttonsPos_2;    // their resting place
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
    engine::Handle<ScoreBoardScript> scoreBoard;  // made by BuildHandEnd
    // The three buttons at their first place (beside the X2 offer) or their second.
    void MoveHandEndButtons(bool firstPosition);
    // The scene builder's part of the hand end (src/match/hand_end_scene.cpp): the
    // score board under `canvas` with the result line and cup, the next-hand and
    // new-match buttons beside its resume button, and the X2 offer. Gives back the
    // two buttons' labels (new match, next hand) for the language to write.
    std::array<engine::Handle<engine::Text>, 2> BuildHandEnd(engine::GameObject* canvas);
};
