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
    // already holds the joker when this is called, unless it was full (then the joker
    // enters with GamePlayHelper::takeOwedJokers once the added card has left); the
    // human's rack adds it when the flight lands (givePlayerJoker).
    virtual void CreateTweenForJokerAI(int playerID) { (void)playerID; }

    // ---- Computer players' turns ----
    // The rules have already changed the state when these are called (the meld is in
    // GameCore.middleCardSetList, the discard in GameCore.droppedCards, the hand end in
    // GameCore.handEnd); the view only shows it.

    // The meld just appended at meldIndex gets its table cards ("Element_" + meld + "_" +
    // position), starting at playerID's seat and appearing after delayTime (-1: the
    // caller shows them itself). GameAI::cardSetsToMiddle does the append.
    virtual void CardSetsToMiddle(int meldIndex, int playerID, float delayTime) {
        (void)meldIndex;
        (void)playerID;
        (void)delayTime;
    }
    // The lay-down sound of one meld, after wait + delayMultiplier * delayIndex * 0.313 s.
    virtual void PlayBotOpenSound(float wait, int playerID, int delayIndex, int delayMultiplier) {
        (void)wait;
        (void)playerID;
        (void)delayIndex;
        (void)delayMultiplier;
    }
    // Lays out every table card, moving new ones into place after their delays.
    virtual void UpdateMiddleCardPosition() {}
    // Shows an already translated text on the warning line for 2 s.
    virtual void SetWarning(const std::string& warningText) { (void)warningText; }
    // Text for a Turkish message key in the current language; the key itself by default.
    virtual std::string GetLocalizedText(const std::string& key) const { return key; }
    // Text of a bot's name label (players 1..3) and its replacement.
    virtual std::string GetBotNameLabel(int playerID) const {
        return "AI_" + std::to_string(playerID);
    }
    virtual void SetBotNameLabel(int playerID, const std::string& text) {
        (void)playerID;
        (void)text;
    }
    // The draw sound (GameManager.flipCard_3) and the flight from the deck to the bot.
    virtual void PlayDrawSound() {}
    virtual void CreateTweenForAIBotsPull(int playerId) { (void)playerId; }
    // Refreshes the deck counter and the bots' card counters.
    virtual void UpdateTotalDeckCardsOnStartOfGame() {}
    // The discard of card (a code, already the top of GameCore.droppedCards): its picture
    // on the pile, hidden at the bot's seat; with nextMove it flies to the pile after
    // delayTime and the next turn starts when it lands, otherwise it stays hidden.
    virtual void CreateTweenForBotThrow(int playerId, int card, float delayTime, bool nextMove) {
        (void)playerId;
        (void)card;
        (void)delayTime;
        (void)nextMove;
    }
    // A bot took the top discard (already removed from GameCore.droppedCards).
    virtual void TweenFromCorner(int playerID) { (void)playerID; }
    // The hand has ended (GameCore.handEnd is set): start the hand-end routine after
    // delayTime. playerId/cardNum are the finisher and its last card, or -1, -1.
    virtual void OnFinishAction(int playerId, int cardNum, float delayTime) {
        (void)playerId;
        (void)cardNum;
        (void)delayTime;
    }
};

}  // namespace lumora
