#pragma once
#include <string>

namespace lumora {

// The rules' only way to reach the scene. The table controller derives from this
// class, overrides what it shows and registers itself at start-up with Set(this);
// tests register a recording fake. Every method has an empty default body and the
// queries have neutral defaults, so the rules run the same with no view at all:
// rule state is always changed by the rules themselves, never by a view.
//
// Table card objects are identified by (meld index, position in the meld); the
// scene names them "Element_" + meld + "_" + position.
class TableView {
public:
    virtual ~TableView() = default;

    // Registered view, or nullptr when none is registered.
    static TableView* Get();
    // Registers a view (nullptr unregisters). The caller keeps ownership and must
    // unregister before the view dies.
    static void Set(TableView* view);
    // The registered view, or a shared do-nothing view: lets rules call without checks.
    static TableView& Current();

    // ---- Queries ----

    // GameManager.canTouchable: the rack accepts input (meld detection runs only then).
    virtual bool CanTouch() const { return true; }
    // Screen position of a table card; false (and x, y untouched) when there is none.
    virtual bool GetTableCardPosition(int meldIndex, int position, float& x, float& y) const {
        (void)meldIndex;
        (void)position;
        (void)x;
        (void)y;
        return false;
    }

    // ---- Hand start ----

    // Show the bots' stored names ("Bot_1_Name" .. "Bot_3_Name") in their labels.
    virtual void ShowBotNames() {}
    // Last hand of the match: preload a rewarded video for the match-end offer.
    virtual void PreloadRewardedVideo() {}
    // GameManager.isCardPullFromCorner = false.
    virtual void ClearCardPullFromCorner() {}
    // Label of the pairs button, by text key (hand start passes "textList_19").
    virtual void SetPairsButtonLabel(const std::string& textKey) { (void)textKey; }
    // Whether the discard-pile image receives pointer hits.
    virtual void SetDiscardPileReceivesHits(bool receivesHits) { (void)receivesHits; }
    // GameManager.OpenCardsThrowBG(show) / CloseCardsThrowBG: the discard hint.
    virtual void OpenCardsThrowBG(bool show) { (void)show; }
    virtual void CloseCardsThrowBG() {}
    // Schedule the turn of the computer player on turn (GameManager.InvokePlayBot).
    virtual void InvokePlayBot() {}

    // ---- Table melds ----

    // A table card for cardNum at (meld, position), seated at playerID, shown after
    // delayTime seconds (-1: the caller shows it itself). Replaces the registered
    // object at that position if there is one (a replaced joker is destroyed by
    // DestroyJoker, which is always called first).
    virtual void CreateOpenedCardsForAI(int cardNum, int position, int meldIndex, int playerID,
                                        float delayTime) {
        (void)cardNum;
        (void)position;
        (void)meldIndex;
        (void)playerID;
        (void)delayTime;
    }
    // A card is about to be put in front of the meld: every table card of the meld
    // moves up one position and is renamed to it; position 0 is then created anew.
    virtual void ShiftTableCardsUp(int meldIndex) { (void)meldIndex; }
    // The replaced joker's table card at (meld, position) is destroyed after 2 s.
    virtual void DestroyJoker(int meldIndex, int position) {
        (void)meldIndex;
        (void)position;
    }
    // The joker flight from (GamePlayHelper.jokerX, jokerY) to the player. A bot's hand
    // already holds the joker when this is called; the human's rack adds it when the
    // flight lands (givePlayerJoker).
    virtual void CreateTweenForJokerAI(int playerID) { (void)playerID; }
};

}  // namespace lumora
