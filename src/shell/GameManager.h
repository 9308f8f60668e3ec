#pragma once
// The one table controller. Its members are grouped by subsystem; each group's
// member functions are defined in that subsystem's folder, so the code for the
// sound toggle is in src/settings/, the rack's in src/rack/, and so on.
//
// Every group names the folder that defines it. Add members inside your own
// group; empty groups are left with a blank line so each folder inserts without
// touching another's lines.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/Card.h"
#include "engine/Components.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/SoundSource.h"
#include "engine/Sprite.h"
#include "rules/RackReading.h"
#include "rules/Table.h"
#include "rules/bots/BotPlayer.h"
// [rack include]
#include "table/TableArea.h"
#include "match/MatchFlow.h"
// [options include]
// [services include]

class DraggableItem;
class FireworksSpawner;
class PullCardFromDeckScript;
class PullCardFromThrownCards;
class ThrowCard;
class HandleScript;

class GameManager : public engine::Component {
  public:
    // The live controller; every caller reaches the table through it.
    static inline GameManager* instance = nullptr;

    GameManager() { instance = this; }
    GameManager(const GameManager&) = delete;
    ~GameManager() override {
        if (instance == this) instance = nullptr;
    }

    // --- The hands and the discard pile are the table's (the live controller's).
    using Pile = lumora::FixedList<std::int8_t, lumora::kDeckSize>;
    static lumora::Table::Hand& hand(int seat) {
        return instance->table.playerCards[static_cast<size_t>(seat)];
    }
    static Pile& pile() { return instance->table.droppedCards; }
    // The live controller's table, for code with no controller at hand (with none
    // alive, a table of a match not started).
    static lumora::Table& liveTable() {
        static lumora::Table none;
        return instance ? instance->table : none;
    }

    // --- The scene's components, each in its folder's own header. Each is given this
    //     coordinator by reference when it is made and reaches the others through it.
    // [rack component]
    TableArea tableArea{*this};
    MatchFlow match{*this};
    // [options component]
    // [services component]


    // --- Settings: sound toggle, player name, game speed and the cumulative
    //     points with their stored-value cipher (src/settings/preferences.cpp).

    // The two pictures of the sound toggle: the visible one shows the current state.
    engine::Handle<engine::Image> audioOpenGO;
    engine::Handle<engine::Image> audioClosedGO;
    engine::Handle<engine::InputField> inputField;   // the player's name entry
    engine::Handle<engine::Text> playerNameText;     // the name label on the table
    engine::Handle<engine::Slider> gameSpeedSlider;  // 0 is the slowest setting
    engine::Handle<engine::Text> coinText;           // label of the cumulative points
    std::string totalCoinOfPlayer;                   // the last deciphered "TotalScore"
    int newTotalCoin = 0;                            // the cumulative points

    // Cipher inputs and the ad-debugger trigger name. They start as the build's
    // values; configuration may replace them before the first read.
    static std::string PasswordHash;
    static std::string SaltKey;
    static std::string VIKey;
    static std::string AdDebuggerName;
    // Installed by the advertising controller while it exists; saving the trigger
    // name as the player's name calls it.
    static inline std::function<void()> openAdDebugger;

    void SetAudioOnStartOfTheGame();
    void OpenSound();
    void CloseSound();
    void SavePlayerName();
    void CheckPlayerName();
    void SetGameSpeed();
    // Hand setup: puts the stored "GameSpeed" on the slider, then applies it.
    void RestoreGameSpeed();
    void LoadMyPrefs();
    void SaveMyPrefs(std::string_view pointToSave);
    // Empty on failure (unusable cipher inputs, or text that does not decipher).
    static std::string Encrypt(std::string_view plainText);
    static std::string Decrypt(std::string_view encryptedText);
    // The one place the master volume is set from the game's sound toggle.
    static void SetMasterVolume(float volume);

    // --- Rack buttons (src/rack/). The arrange-pairs button's label is also
    //     relabelled when the language changes.
    engine::Handle<engine::Text> CiftDizBtnText;
    void SetPairsButtonLabel(const std::string& textKey);
    // What the human did with the rack so far (the autoplay summary reads them).
    int rackOpeningsSeries = 0;
    int rackOpeningsPairs = 0;
    int rackAdditions = 0;
    int rackJokersTaken = 0;

    // --- The table model and the bots: the moves that change it, the points of a hand
    //     it ended (src/table/bot_moves.cpp).
    // The table the computer players move on: one BotPlayer per seat names the moves,
    // table.apply makes them, and the scene shows their events with its own timing.
    lumora::Table table;
    std::array<lumora::BotPlayer, lumora::kPlayerCount> bots;  // seats 1..3
    // Plays the whole turn of computer player `seat` and starts its animations; the
    // discard flight passes the turn when it lands.
    void PlayBotTurn(int seat);
    // The human's addition on the table (meld -1: the first that fits); false when the
    // table refuses it. The card's slot is empty afterwards; a joker taken back joins
    // the rack when its flight lands.
    bool AddHumanCard(int code, int slot, int meld, lumora::JokerEnd end, float delay);
    // A move that ended the hand: the table scored it; its points go to the rule state
    // the score board reads, and the hand-end routine does not score again.
    void TakeHandEndPoints(const lumora::Events& events);
    bool handScoredOnTable = false;

    // --- Seat 0's draw and discard permissions, the animation times, seat 0's move on
    //     the table (src/table/bot_moves.cpp) and the text lookup (src/match/turns.cpp).
    bool canPullCard = true;      // the human may draw now
    bool canThrowCard = false;    // the human may lay down and discard now
    // Animation times from the game-speed option, in seconds (SetGameSpeed).
    float playSpeedOpenHand = 0.3f;         // between the melds of one opening
    float playSpeedTurn = 1.0f;             // a turn's pause and a discard's flight
    float playSpeedFromCornerToBot = 1.0f;  // a draw flying to a computer player
    float playSpeedSmallCardMove = 0.5f;    // a card gliding into a meld
    bool isCardPullFromCorner = false;  // the human's draw came from the discard pile
    void ClearCardPullFromCorner() { isCardPullFromCorner = false; }
    std::string GetLocalizedText(const std::string& key) const;
    // Seat 0's move on the table: the table is made up from the rule state, the move
    // applied and traced (all but the hand end, which the hand-end routine traces) and
    // what it changed given back. A refused move changes nothing.
    lumora::MoveResult ApplyHumanMove(const lumora::Move& move, lumora::Events& events,
                                      bool traced = true);

    // --- Rack rows and card objects (src/rack/rows.cpp).
    engine::Handle<engine::GameObject> playerCards;  // "Player_Cards": the rack's card images
    static constexpr int DEFAULT_MAX_CARD_SIZE = 7;
    using CardRow = std::vector<engine::Handle<engine::GameObject>>;
    CardRow upperRow;  // card objects of each row, left to right
    CardRow middleRow;
    CardRow lowerRow;
    int cardSize = DEFAULT_MAX_CARD_SIZE;  // a row takes a dragged card while it holds at most this
    int distanceBetweenCards = 10;         // spacing of a row's cards, in arc points
    engine::Handle<engine::GameObject> draggingCard;  // the card held by the pointer
    float cardBeingDragNewFirstY = 0.0f;  // y of the place the dragged card will take
    engine::Vec2 currentCardsFirstPosition{};  // pose saved at pointer-down
    float currentCardsFirstRotation = 0.0f;
    std::vector<int> tempList;        // codes of the row last converted
    engine::SpritePtr setSprite;       // picture of the meld dye overlay
    engine::SpritePtr isleIconSprite;  // the add-on icon
    engine::Vec2 rackCardSize{120.0f, 168.0f};  // a rack card without a picture

    std::array<float, 3> GetCardPosition(int order) const;  // x, y, angle in degrees
    void SortCards();
    void SortLineOnEndOfDrag(int lineNum);
    void SortLine(int lineNum);
    void SortAllLines();
    void SortCardLayers();
    int GetLineSize(int lineNumber) const;
    CardRow* RowList(int line);  // null for a number other than 0..2
    const CardRow* RowList(int line) const;
    int LineOfCard(const engine::GameObject* card) const;  // its row, -1 when not a rack card
    void MoveCardToNewLine(engine::GameObject* currentCard, int selectedLine);
    void SetNewLineForThisCard(engine::GameObject* currentCard, int selectedLine);
    // The hand slot a rack card object stands for, -1 when it is none.
    static int FindIndexOnThePlayerCardList(const engine::GameObject* go);
    // The code a rack card object shows, -1 once it has left the hand.
    int FindCardNum(const engine::GameObject* go) const;
    engine::GameObject* FindCardFromList(const CardRow& allCards, int search_card) const;
    std::vector<int> ConvertPlayerListToInt(const CardRow& list);
    // Reads the three rows into rackReading and shows the dyes and add-on marks. While
    // the rack takes no input the last reading stays.
    void UpdateCardSets();
    // The series and pairs the rows showed at the last reading, with their slots; the
    // open button, the watch and pointer players read it.
    lumora::RackReading rackReading;
    void WriteRackPoints();
    void GetCurrentCardsPositionAndRotation(engine::GameObject* currentCard);
    void SendCardsFirstPosAndRot(engine::GameObject* currentCard);
    void MarkCardsForDye(engine::GameObject* card);
    void MarkForIsCard(engine::GameObject* card);
    // "Card_<slot>" under "Player_Cards" with its face picture, its RackCard (slot,
    // code, row) and a DraggableItem.
    engine::GameObject* CreateRackCardObject(int slot);
    engine::SpritePtr FindCardSprite(const std::string& cardFileName) const;
    // The card object of a card the hand already holds in `slot` (the table's move put
    // it there), placed in the first row with room. Null when the slot is empty.
    engine::GameObject* ShowCardInHand(int slot, engine::Vec2 worldPosition);
    int FirstFreeSlot() const;  // the human's lowest empty slot, -1 for none
    // "" while the hand and the rack card objects in the rows agree, else what differs.
    std::string CheckRackRecords() const;

    // --- Drawing and discarding (src/rack/drawing.cpp).
    engine::Handle<engine::GameObject> firstDropCard;  // the card made from a taken discard
    engine::Handle<PullCardFromDeckScript> pullCardDFromDeckScript;
    engine::Handle<PullCardFromThrownCards> pullCardFromThrownCards;
    engine::Handle<ThrowCard> throwCardArea;  // the discard area's drop target
    engine::Handle<HandleScript> handleScript;  // the table area's drop target
    int jokersInFlight = 0;  // table jokers on their way to the rack
    // The hand slots where the table put those jokers, oldest first: the rack shows
    // each one's card when its flight lands.
    std::vector<int> jokerSlotsAwaited;
    // Rack refusals and penalties shown so far, by message key (for the summaries).
    std::map<std::string, int> rackMessages;

    // Shows a rack message (a Turkish key) on the warning line and counts it.
    void RackWarning(const std::string& key);

    // The pile picture of a discard, on top of the pile.
    engine::GameObject* ChangeDropCardsImageOnDropTable(int code);
    // The picture of a card just put on the discard pile (the pile already holds it).
    engine::GameObject* MakePilePicture(int code);

    // --- Opening (src/rack/opening.cpp).
    std::vector<engine::Handle<engine::GameObject>> setCardObjects;  // cards being laid
    std::vector<lumora::RackCandidate> meldsBeingLaid;  // the melds of the opening in flight
    int firstLaidMeld = -1;
    // The joker waiting on the end panel: the run it goes to and its hand slot.
    int jokerMeld = -1;
    int jokerSlot = -1;                             // the table index of the first of them
    // The opening on the table (the rack's own checks came first); on a refusal its
    // message shows and nothing changes.
    bool LayRackMelds(const lumora::FixedList<lumora::RackCandidate, lumora::kMaxMovesMelds>& melds,
                      bool pairs);
    engine::Handle<engine::Button> openButton;

    void OpenHand();
    void OpenHandWhenTweenFinishs();
    void UpdateMiddleCardPosition();
    void DeleteFromRowWhenHandOpened(engine::GameObject* card);
    void DeleteCardDyes();
    void OnCompleteOpenHandTween();
    // The rack card of a slot, or null.
    engine::GameObject* RackCardOfSlot(int slot) const;

    // --- Adding to table melds and jokers (src/rack/adding.cpp).
    engine::Handle<engine::Button> isleButton;  // adds every card that fits
    engine::Handle<engine::GameObject> handleJokerPanel;  // choice of end for a joker
    engine::Handle<engine::GameObject> jokerCenterPanel;
    engine::Handle<engine::GameObject> leftButton;
    engine::Handle<engine::GameObject> rightButton;
    std::array<engine::Handle<engine::Image>, 11> middleFrameImages;  // the highlight frame

    void PlayerIsle();
    void DestroyCardDelay(int slot);
    void OpenJokerPanel();
    void onJokerButtonLeft();
    void onJokerButtonRight();
    void HandleJokerPanelClose();
    // A table joker taken by the human has flown to the rack: it joins the hand.
    void givePlayerJoker(engine::GameObject* jokerImage);
    // The rack's card replaced a table joker: the joker is flying to the rack
    // (CreateTweenForJokerAI) and input waits for it. An arrival that was not
    // expected only removes its picture.
    void ExpectJokerFlight();
    // The highlight frame around the meld under a dragged card; false when none is hit.
    bool ShowMeldFrame(engine::Vec2 cardPosition);
    void HideMeldFrame();
    // Index of the table meld whose band holds the point, or -1.
    int MeldUnder(engine::Vec2 cardPosition) const;

    // --- Automatic arrangement (src/rack/arrangement.cpp).
    CardRow allCards;  // working list of a rebuild
    engine::Handle<engine::Button> seriDizButton;
    engine::Handle<engine::Button> ciftDizButton;

    void AlignOnButtonClick();
    void AlignPairsOnButtonClick();
    // Puts the card objects into the rows named by three code lists (upper first).
    void RebuildRows(const lumora::CardList& upper, const lumora::CardList& middle,
                     const lumora::CardList& lower);

    // --- Dragging (src/rack/dragging.cpp).
    engine::Handle<engine::GameObject> rackRoot;  // the rack's buttons, proxies and panels

    void BreakTheMultiTouch() {}  // the engine has one pointer
    // Builds the rack's scene objects (draw proxies, drop areas, buttons, highlight,
    // joker panel) on the table built by the shell.
    void BuildRack();
    // Per frame: a card left held with no pointer goes back to its row.
    void RackFrame();

    // --- Start-up, frame loop, pause (src/shell/startup.cpp).
    // The opening card and the deal before every hand; the shell scene turns it on
    // (a bare table starts its hands at once).
    bool animateOnStart = false;
    // Off: the controller does not start the first hand itself (tests call
    // AfterStartAnimation or PlayAfterSplashScreenAnimation when they want).
    bool startOnCreate = true;
    bool isGameStartSequenceRunning = false;  // from the start request to AfterStartAnimation
    // A start asked for (by a splash skipped at once) before the creation step ran: the
    // creation step starts the match after its own set-up, which would otherwise cut the
    // start short or run it a second time.
    bool startRequestedBeforeCreation = false;
    bool creationStepDone = false;
    bool splashScreen = true;           // the logo still to play before the first deal
    bool isGameServicesLoaded = false;  // the first start has finished
    engine::Handle<engine::GameObject> referanceImg;  // its height is a layout unit
    engine::Handle<engine::GameObject> buttonsPos_2;  // resting place of the hand-end buttons
    engine::Handle<engine::GameObject> onStartAnimationPosition;  // where dealt cards start
    engine::Handle<engine::GameObject> onAnimationStartPosition;  // hidden when the deal ends
    engine::SpritePtr backSprite_0;  // the two card backs
    engine::SpritePtr backSprite_1;
    std::string longShuffle = "shuffle";  // the deal's sound
    // Rack-row highlights; the first is where the player's dealt cards fly.
    std::vector<engine::Handle<engine::GameObject>> positionOfLineHighlights;
    float startingAnimationLenght = 0.11f;  // seconds per dealt card
    engine::Handle<engine::GameObject> layerHighLight;  // shown while a rack card is held
    // Asks the platform for a runtime permission; empty where there is none to ask.
    static inline std::function<void(const std::string&)> requestRuntimePermission;

    // Creation step and scene-start step, in that order, before the first frame.
    void Start() override;
    // The frame step: home key, pop-up on top, drag highlight, back key.
    void Update() override;
    // The application goes to the background (true) or comes back (false).
    void OnApplicationPause(bool pauseStatus);
    void AppQuit();
    void PlayAfterSplashScreenAnimation();
    void AnimateLastSiblingBeforeAnimateOnStart(bool isSplashPlayed);
    void AnimateOnStartOfGame(engine::GameObject* destroyCard);
    // Plays the start animation, which ends in AfterStartAnimation.
    void PlayStartAnimation();
    // Starts the match (no hand played yet) or the next hand.
    void AfterStartAnimation();
    void SetDefaultFrameRate(int frameRate);
    void ClearTweens();
    void ClearTweenCache();
    void NotificationPermission();
    void CheckAndroidVersionForNotificationPermission();
    // The back key's question; its "Evet" quits.
    void ShowQuitAlert();

    // --- Table layout and card visuals: the table built by code, the rack arc,
    //     left-handed mirroring (src/shell/layout.cpp, src/shell/table.cpp).
    engine::Handle<engine::GameObject> canvas;
    engine::Handle<engine::GameObject> anchorPanel;
    float show_startY = 0.0f;
    engine::Handle<engine::GameObject> popUpPanel;
    engine::Handle<engine::GameObject> adImageTransform;
    engine::Handle<engine::GameObject> scoreBoardPlace;  // where the score board panel sits
    engine::Handle<engine::Image> leftHandedImg;
    engine::Handle<engine::Image> rightHandedImg;
    static constexpr int kCurveCapacity = 200;
    std::array<float, kCurveCapacity> curve_points_x{};
    std::array<float, kCurveCapacity> curve_points_y{};
    int curve_size = 0;
    int stepSize = 90;
    float upperLineY = 0.0f;
    float middleLineY = 0.0f;
    float lowerLineY = 0.0f;
    float heightVariable = 0.0f;
    bool isEllipseCreated = false;
    float scaleX = 1.0f;  // canvas scale
    float scaleY = 1.0f;
    float heightOfReferanceImg = 0.0f;

    void CreateCardSprites();
    void CreateElipsLine();
    void GetYValuesOfCards();
    void SetSiblingIndexOfAdImage();
    void SetSiblingIndexOfPopUpPanel();
    void SetHandOrientationOnStart();
    void SetLeftHanded();
    void SetRightHanded();
    void ChangeHand(bool isLeftHanded);
    bool IsLeftHanded() const;

    // --- Effects: fireworks, panels (src/shell/table_effects.cpp).
    engine::Handle<FireworksSpawner> fireworksSpawner;

    void ResetFireworks();

    // --- Services hooks (src/services/). Installed by the service controllers
    //     while they exist; empty hooks mean "no such service" and are skipped.
    static inline std::function<void()> requestInterstitial;
    // An interstitial falls due at a hand end but never covers the result: it shows
    // when the player leaves the score board (next hand, new match). `proceed` (the
    // button's own action) runs once the ad is closed, or at once when none shows.
    static inline std::function<void()> interstitialDueAtHandEnd;
    static inline std::function<void(std::function<void()> proceed)> showDueInterstitial;
    static inline std::function<bool()> isRewardedVideoReady;
    static inline std::function<void()> showRewardedVideo;  // the X2 button
    // The rules ask for a rewarded ad ahead of the X2 offer: when the last hand of a
    // match starts, and when a one-hand match is chosen (src/services/table_hooks.cpp).
    void PreloadRewardedVideo();
    // The match end: shows the X2 offer (label, button, end-of-hand buttons moved) when
    // a rewarded ad is ready; true when it is shown. The reward pays once per offer.
    static inline std::function<bool()> offerDoublePoints;
    // Installed by the hand end: puts the resume, new-match and next-hand buttons beside
    // the X2 offer (true) or back in their usual place (false).
    static inline std::function<void(bool offerShown)> placeEndOfHandButtons;
    static inline std::function<void(int)> reportScore;     // leaderboard
    static inline std::function<void(const std::string&)> logAnalyticsEvent;
    engine::Handle<engine::GameObject> rewardedVideoButton;
    engine::Handle<engine::Text> rewardedVideoButtonText;
    // The ad button: the banner's place on the table, pressable once the banner is up.
    // ShowAd (run when the banner shows) makes its press show an interstitial, during
    // a hand too, since the player asked for it (src/services/table_hooks.cpp).
    engine::Handle<engine::Button> adButton;
    void ShowAd();
    // The rating prompt (src/services/rate_prompt.cpp); the rating check reads and
    // clears playerWonLastGame, which the hand end sets.
    bool isPlayerSaidRateLater = false;  // a scene value; nothing sets it
    // The rate prompt's title, message and rate / later / reject button texts.
    std::string RB_Title;
    std::string RB_Message;
    std::string RB_Rate;
    std::string RB_Post;
    std::string RB_Reject;
    // Fills the five texts for the current language.
    void RatePromptDefaults();
    // Waits 0.3 s, then shows the rate prompt with those texts.
    engine::Routine ShowRatePrompt();
    // Shows the rate prompt with those texts now.
    void OpenRatePrompt();
};
