// A saved match continued in the scene: the table model taken from the file, the hand's
// objects made from it without a deal, and the turn handed on as the table has it.
#include "engine/Store.h"
#include "log/Log.h"
#include "match/MatchFlow.h"
#include "settings/StoredKeys.h"

namespace keys = lumora::settings::keys;

void MatchFlow::ResumeMatch(const lumora::save::SavedMatch& saved) {
    // The names the match was played with, shown as the stored ones are.
    engine::KeyValueStore& store = engine::Storage();
    const char* nameKeys[] = {keys::Bot_1_Name, keys::Bot_2_Name, keys::Bot_3_Name};
    for (int p = 1; p < lumora::kPlayerCount; ++p) {
        const std::string& name = saved.botNames[static_cast<size_t>(p - 1)];
        if (!name.empty()) store.SetString(nameKeys[p - 1], name);
    }
    ShowBotNames();
    table = saved.table;
    recorder.Resumed(saved);
    tableArea.shownTurn = table.in_game_player_turn;
    handOverShown = false;
    tableArea.handScoredOnTable = false;

    // The hand start's scene, with the table's own options kept: the stored ones are
    // for the hands to come.
    const lumora::Table kept = table;
    tempMinTotalOpen = kept.minTotalOpen;
    resumingSaved = true;
    InitGame();
    resumingSaved = false;
    table.finishNum = kept.finishNum;
    table.minTotalOpen = kept.minTotalOpen;
    table.tempMinTotalOpen = kept.tempMinTotalOpen;
    table.isKatlamali = kept.isKatlamali;
    tempMinTotalOpen = kept.tempMinTotalOpen;
    SetGameTurnText();
    WritePointsLabel(rack.rackReading.seriCount);

    // The rack in the rows the player left them.
    const bool arranged = !saved.rack[0].empty() || !saved.rack[1].empty() || !saved.rack[2].empty();
    if (arranged) {
        rack.RebuildRows(saved.rack[0], saved.rack[1], saved.rack[2]);
    } else {
        rack.SortCards();
    }
    rack.UpdateCardSets();

    // The melds on the table and the pile.
    for (std::size_t i = 0; i < table.middleCardSetList.size(); ++i)
        tableArea.CardSetsToMiddle(static_cast<int>(i), table.middleCardSetList[i].owner, 0.0f);
    tableArea.SyncDiscardPile();
    tableArea.UpdateTotalDeckCardsOnStartOfGame();

    // The turn as the table has it.
    rack.isCardPullFromCorner = false;
    rack.canPullCard = false;
    rack.canThrowCard = false;
    if (table.phase == lumora::Phase::HandOver) {
        // The move that ended the hand scored it: the hand end shows it, never again.
        tableArea.handScoredOnTable = true;
        OnFinishAction(table.handEnd.finisher, table.handEnd.cardNum, speeds.turn);
    } else if (table.in_game_player_turn != lumora::kHumanPlayer) {
        tableArea.CloseCardsThrowBG();
        tableArea.SetDiscardPileReceivesHits(false);
        InvokePlayBot();
    } else if (table.phase == lumora::Phase::MayDraw) {
        rack.canPullCard = true;
        tableArea.OpenPullCardAnimation(true);
        tableArea.SetDiscardPileReceivesHits(true);
    } else {
        rack.canThrowCard = true;
        tableArea.OpenCardsThrowBG(true);
    }
    lumora::log::info("saved match continued: hand " + std::to_string(table.numOfPlayedGame) +
                      ", step " + std::to_string(saved.step) + ", player " +
                      std::to_string(table.in_game_player_turn) + " on turn");
}
