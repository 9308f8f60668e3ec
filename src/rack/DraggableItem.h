#pragma once
// The components of the human player's rack: the draggable card, the two draw
// sources (closed deck and discard pile) and the two drop areas (discard area
// and table area). Every handler runs on the main thread inside a frame.
#include <array>
#include <vector>

#include "engine/Components.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Input.h"
#include "engine/Tween.h"

class Rack;
class ThrowCard;
class HandleScript;

// One per rack card object ("Card_<slot>"): pick-up, swaps and row changes while
// dragged, and the drop (discard, adding to a table meld, or back to the rack).
class DraggableItem final : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler,
                      public engine::IPointerUpHandler,
                      public engine::ICancelHandler {
public:
    enum class Swap { SwapRight = 0, SwapLeft = 1 };

    // The component that started last: a handle for calls needing any instance.
    static inline DraggableItem* instance = nullptr;

    // The controller whose rack this is, given by the rack when it builds the script.
    engine::PartHandle<Rack> controller;

    engine::Handle<engine::GameObject> cardBeingDrag;
    engine::Handle<engine::GameObject> previousCardObject;
    engine::Handle<engine::GameObject> nextCardObject;
    // A swap needs the pointer this far from firstXLocation (pointer x where the
    // drag began or the last swap happened) and past the middle to the neighbour's place.
    float draggingThresholdRight = 0.0f;
    float draggingThresholdLeft = 0.0f;
    float firstXLocation = 0.0f;
    float yValueOfAnimation = 85.0f;
    float yLocForTween = 0.0f;
    engine::Handle<ThrowCard> throwCardArea;
    engine::Handle<HandleScript> handleArea;
    engine::Handle<engine::GameObject> temp;
    static inline int p = 0;  // running number of discard-pile object names
    // The row layout's glide of this card; a new layout replaces it. The targets
    // let a layout that asks for the same glide again keep the one not yet begun.
    engine::TweenHandle rowMove;
    engine::TweenHandle rowRotate;
    engine::Vec2 rowMoveTo{};
    float rowRotateTo = 0.0f;
    float rowRotateSeconds = 0.0f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData&) override {}
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnCancel(engine::PointerEventData& e) override;
    // A freshly drawn card becomes the dragged card of the press that drew it.
    void OnPointerDownForPullingCard(engine::PointerEventData& e);

    bool IsFirstCardOnTheLine() const;
    bool IsLastCardOnTheLine() const;
    void SwapCardsLeft();
    void SwapCardsRight();
    void FindTheLineListAndReAssingList(int row, Swap direction);
    void ChangeLine(int row);
    void FindTheNextAndPreviousCardsOnLineChange(int row);
    void FindTheNextAndPreviousCardsOnRowChange(int row) {
        FindTheNextAndPreviousCardsOnLineChange(row);
    }
    void SendBackToFirstLocation();

    // A card that has left the hand leaves the rack: its record and its row (the table
    // move took it out of the hand).
    static void DeleteCardFromPlayersList(Rack* rk, engine::GameObject* cardThatWeWantToDelete);
    // The rack row whose band the pointer is in (0, 1, 2), -1 above the rack.
    static int RowUnderPointer(Rack* rk, engine::Vec2 p);
    // Drops destroyed card objects from the three row lists.
    void FixTheRows();
    // This card goes onto the discard pile and the turn passes on (or the hand
    // ends): the drop on the discard area, and the watch player's discard.
    void discard();
    // Carries this card from `from` through `via` to `to` as a drag of the pointer
    // would (pick-up, moves, swaps and row changes on the way) and lets it go at
    // `to`: click to move and the keyboard's put-down. The two drop areas see the
    // carried points, not where the real pointer is.
    void CarryTo(engine::Vec2 from, const std::vector<engine::Vec2>& via, engine::Vec2 to);

private:
    Rack* rack() const { return controller.Get(); }
    void findAreas();

    // A sideways swap when the pointer has gone far enough toward a neighbour.
    void swapSideways(float pointerX);
    void pickUp(engine::PointerEventData& e);
    void moveRowHighlight(int newRow, bool movingUp);
    void enterRow(int row);
    void dropOnTable(engine::PointerEventData& e);
    void onPointerExitComplete();
    void rewindTakenDiscard();
    void destroyDragCard();
    void changeDropCardsImageOnDropTable(int code);
    void tableHighlight(engine::Vec2 pointer);

    engine::TweenHandle scaleTween_;
    bool clickedWhileSelected_ = false;  // the press began on the selected card
    bool destinationPress_ = false;      // the press names the selected card's destination
    bool pulled_ = false;                // the card was drawn by this press
};

// The discard area: knows whether the pointer is over it.
class ThrowCard : public engine::Component,
                  public engine::IPointerEnterHandler,
                  public engine::IPointerExitHandler {
public:
    // The controller whose rack this is, given by the rack when it builds the script.
    engine::PartHandle<Rack> controller;
    bool isPointerInArea = false;
    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;

private:
    Rack* rack() const { return controller.Get(); }
};

// The table area above the melds: knows whether the pointer is over it, and
// shrinks the dragged card while it may be added to a meld.
class HandleScript : public engine::Component,
                     public engine::IPointerEnterHandler,
                     public engine::IPointerExitHandler {
public:
    // The controller whose rack this is, given by the rack when it builds the script.
    engine::PartHandle<Rack> controller;
    bool isInHandleArea = false;
    bool canScaleCardObject = false;
    engine::Handle<engine::GameObject> cardFollower;  // end piece of the meld highlight frame
    engine::TweenHandle tween;                        // the dragged card's shrink
    engine::Handle<engine::Image> middleFade;         // shade over the table while adding

    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;

private:
    Rack* rack() const { return controller.Get(); }
};

// Shared part of the two draw sources: a proxy image the player pulls toward the
// rack; once it is low enough a card enters the hand and takes over the drag.
class PullCardSource : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IDragHandler,
                       public engine::IPointerUpHandler,
                       public engine::ICancelHandler {
public:
    // The controller whose rack this is, given by the rack when it builds the script.
    engine::PartHandle<Rack> controller;
    engine::Color c{1, 1, 1, 1};
    engine::Vec2 firstPos{};
    int firstSiblingIndex = 0;
    bool isCardAdded = false;
    engine::Handle<engine::GameObject> tempGo;
    engine::Handle<DraggableItem> tempGoDragComponent;

    void Awake() override;
    void Start() override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnCancel(engine::PointerEventData& e) override;
    // The proxy is at rest again: resting position and place, touchable, clear.
    void OnPointerUpComplete();

protected:
    Rack* rack() const { return controller.Get(); }
    engine::Image* image() const;
    virtual int takeCode() = 0;     // the code of the card taken, -1 for none
    virtual void afterTake(engine::GameObject* card) = 0;  // what else taking the card does
    void takeCard(engine::PointerEventData& e);
    void handOver(engine::PointerEventData& e, bool cancelled);
    // A press let go without a drag draws too: true when it took a card, which then
    // goes to its row as a card let go on the rack does.
    bool takeOnClick(engine::PointerEventData& e);
    bool pressed_ = false;
};

// The closed deck's draw source.
class PullCardFromDeckScript : public PullCardSource {
public:
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

protected:
    int takeCode() override;
    void afterTake(engine::GameObject* card) override;
};

// The discard pile's draw source: takes the top discard.
class PullCardFromThrownCards : public PullCardSource {
public:
    engine::Handle<engine::Button> isleBtn;  // the add button, held off while taking

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

protected:
    int takeCode() override;
    void afterTake(engine::GameObject* card) override;
};
