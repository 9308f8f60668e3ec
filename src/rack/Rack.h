#pragma once
// The player's rack: the three rows of card objects on the arc, the rack buttons,
// the human's draw, discard, opening and additions, the automatic arrangement and
// the dragging. It sees the table model, the frame and the table on screen below it;
// the match flow above it drives it.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Components.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Sprite.h"
#include "rules/RackReading.h"
#include "rules/Table.h"
#include "scene/TableFrame.h"
#include "settings/Options.h"
#include "table/TableArea.h"

class PullCardFromDeckScript;
class PullCardFromThrownCards;
class ThrowCard;
class HandleScript;

class Rack {
public:
    // `host` is the coordinator component every routine and timer runs on.
    Rack(engine::Component& host, lumora::Table& table, TableFrame& frame,
         const PlaySpeeds& speeds, TableArea& tableArea)
        : host(host), table(table), frame(frame), speeds(speeds), tableArea(tableArea) {}
    engine::Component& host;
    lumora::Table& table;
    TableFrame& frame;
    const PlaySpeeds& speeds;
    TableArea& tableArea;
    Rack(const Rack&) = delete;
    Rack& operator=(const Rack&) = delete;
    Rack(Rack&&) = delete;
    Rack& operator=(Rack&&) = delete;

    // --- Rack buttons (src/rack/). The arrange-pairs button's label is also
    //     relabelled when the language changes.
    engine::Handle<engine::Text> CiftDizBtnText;
    void SetPairsButtonLabel(const std::string& textKey);
    // What the human did with the rack so far (the autoplay summary reads them).
    int rackOpeningsSeries = 0;
    int rackOpeningsPairs = 0;
    int rackAdditions = 0;
    int rackJokersTaken = 0;

    // --- The human's gestures: what the rack accepts now (the turns set them).
    bool canPullCard = true;            // the human may draw now
    bool canThrowCard = false;          // the human may lay down and discard now
    bool isCardPullFromCorner = false;  // the human's draw came from the discard pile

    // --- The rack arc: the points the cards stand on and the rows' heights
    //     (src/rack/arc.cpp).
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
    void CreateElipsLine();
    void GetYValuesOfCards();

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
    float cardBeingDragNewFirstY = 0.0f;              // y of the place the dragged card will take
    engine::Vec2 currentCardsFirstPosition{};         // pose saved at pointer-down
    float currentCardsFirstRotation = 0.0f;
    std::vector<int> tempList;                  // codes of the row last converted
    engine::SpritePtr setSprite;                // picture of the meld dye overlay
    engine::SpritePtr isleIconSprite;           // the add-on icon
    engine::Vec2 rackCardSize{120.0f, 168.0f};  // a rack card without a picture

    std::array<float, 3> GetCardPosition(int order) const;  // x, y, angle in degrees
    void SortCards();
    void SortLineOnEndOfDrag(int lineNum);
    void SortLine(int lineNum);
    void SortAllLines();
    void SortCardLayers();
    int GetLineSize(int lineNumber) const;
    // The card objects of the human's dealt hand (cardCount slots).
    void CreateCardSprites(int cardCount);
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
    engine::Handle<ThrowCard> throwCardArea;    // the discard area's drop target
    engine::Handle<HandleScript> handleScript;  // the table area's drop target
    // The hand slots where the table put those jokers, oldest first: the rack shows
    // each one's card when its flight lands.
    std::vector<int> jokerSlotsAwaited;
    // The human's discard has reached the pile: the match flow passes the turn (set by
    // the coordinator).
    std::function<void()> humanDiscarded;
    // Asked before the human's discard of a card: true when the discard waits for the
    // player's answer (`discardAnyway` then makes it). Set by the coordinator.
    std::function<bool(int code, std::function<void()> discardAnyway)> holdDiscard;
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
    int firstLaidMeld = -1;                             // the table index of the first of them
    // The joker waiting on the end panel: the run it goes to and its hand slot.
    int jokerMeld = -1;
    int jokerSlot = -1;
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
    engine::Handle<engine::Button> isleButton;            // adds every card that fits
    engine::Handle<engine::GameObject> handleJokerPanel;  // choice of end for a joker
    engine::Handle<engine::GameObject> jokerCenterPanel;
    engine::Handle<engine::GameObject> leftButton;
    engine::Handle<engine::GameObject> rightButton;
    std::array<engine::Handle<engine::Image>, 11> middleFrameImages;  // the highlight frame

    // The human's addition on the table (meld -1: the first that fits); false when the
    // table refuses it. The card's slot is empty afterwards; a joker taken back joins
    // the rack when its flight lands.
    bool AddHumanCard(int code, int slot, int meld, lumora::JokerEnd end, float delay);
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

    // --- Left-handed mirroring (src/rack/handedness.cpp).
    void SetHandOrientationOnStart();
    void SetLeftHanded();
    void SetRightHanded();
    void ChangeHand(bool isLeftHanded);

    // --- Click to move (src/rack/click_move.cpp): a clicked card is selected (raised
    //     and framed); the next click on a place carries it there the way a drag would
    //     and lets it go, so the drop's own code decides (a rack place, a table meld,
    //     the discard area). The keyboard's pick-up and put-down use the same calls.
    engine::Handle<engine::GameObject> selectedCard;
    engine::Handle<engine::GameObject> selectionFrame;  // the frame around the selected card
    void SelectCard(engine::GameObject* card);
    void Deselect();
    // The selected card carried to `point` (canvas) as a drag would carry it, and let
    // go there; false when no card is selected or the rack takes no move now.
    bool MoveSelectedTo(engine::Vec2 point);
    // A point in row `row`'s band at x (as the drag reads the bands), as near to
    // `nearY` as there is one.
    std::optional<engine::Vec2> PointInRow(int row, float x, float nearY);
    // A click that no object took: the destination of the selected card.
    void ClickOnPlace(engine::Vec2 point);
    // Draws the way a click on the deck (or the pile) draws; false when it does not.
    bool DrawByClick(bool fromPile);
    // A frame of bars around a box turned by `angle` degrees (the selection, the
    // keyboard focus), drawn just above `above` (a sibling), or above its siblings.
    static engine::GameObject* MakeFrame(const std::string& name, engine::GameObject* parent,
                                         engine::Color colour);
    static void PlaceFrame(engine::GameObject* frame, engine::Vec2 centre, engine::Vec2 size,
                           float angle, const engine::GameObject* above = nullptr);

    // --- Dragging (src/rack/dragging.cpp).
    engine::Handle<engine::GameObject> rackRoot;  // the rack's buttons, proxies and panels
    // Rack-row highlights; the first is where the player's dealt cards fly.
    std::vector<engine::Handle<engine::GameObject>> positionOfLineHighlights;
    engine::Handle<engine::GameObject> layerHighLight;  // shown while a rack card is held

    void BreakTheMultiTouch() {}  // the engine has one pointer
    // Builds the rack's scene objects (draw proxies, drop areas, buttons, highlight,
    // joker panel) on the table built by the shell.
    void BuildRack();
    // Per frame: a card left held with no pointer goes back to its row; the selected
    // card stays raised and framed.
    void RackFrame();

private:
    engine::Vec2 selectedRaised_{};  // where the selected card was last raised to
    void keepSelectionShown();
};
