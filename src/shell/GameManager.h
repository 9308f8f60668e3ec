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
#include "rack/Rack.h"
#include "table/TableArea.h"
#include "match/MatchFlow.h"
#include "shell/StartSequence.h"
#include "shell/TableFrame.h"
#include "settings/Options.h"
#include "shell/TableServices.h"

namespace lumora::help {
class Learning;
}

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
    //     coordinator by reference when it is made and reaches the others through it
    //     (the options get only what they write: the animation times and one hook).
    Rack rack{*this};
    TableArea tableArea{*this};
    MatchFlow match{*this};
    StartSequence startup{*this};
    TableFrame frame{*this};
    Options options{
        {playSpeedOpenHand, playSpeedTurn, playSpeedFromCornerToBot, playSpeedSmallCardMove},
        openAdDebugger};
    TableServices* services = &TableServices::None();  // the services scene's, or none
    // The how-to-play panel and the first match's coach marks (src/help/), a component
    // of its own on the canvas when the program builds it (help::BuildLearning).
    engine::Handle<lumora::help::Learning> learning;


    // --- Settings: sound toggle, player name, game speed and the cumulative
    //     points are `options` (src/settings/Options.h); it writes the playSpeed*
    //     times below and calls this hook when the trigger name is saved.

    // Saving the trigger name as the player's name opens the ad debugger, when the
    // services have one.
    std::function<void()> openAdDebugger = [this] { services->OpenAdDebugger(); };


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

    // --- Seat 0's move on the table and the animation times (src/table/bot_moves.cpp,
    //     src/match/turns.cpp).
    // Animation times from the game-speed option, in seconds (SetGameSpeed).
    float playSpeedOpenHand = 0.3f;         // between the melds of one opening
    float playSpeedTurn = 1.0f;             // a turn's pause and a discard's flight
    float playSpeedFromCornerToBot = 1.0f;  // a draw flying to a computer player
    float playSpeedSmallCardMove = 0.5f;    // a card gliding into a meld
    void ClearCardPullFromCorner() { rack.isCardPullFromCorner = false; }
    std::string GetLocalizedText(const std::string& key) const;
    // Seat 0's move on the table: the table is made up from the rule state, the move
    // applied and traced (all but the hand end, which the hand-end routine traces) and
    // what it changed given back. A refused move changes nothing.
    lumora::MoveResult ApplyHumanMove(const lumora::Move& move, lumora::Events& events,
                                      bool traced = true);

    // --- What the engine calls: the start-up (`startup`) runs them.
    void Start() override { startup.Start(); }
    void Update() override { startup.Update(); }
    void OnApplicationPause(bool pauseStatus) { startup.OnApplicationPause(pauseStatus); }
};
