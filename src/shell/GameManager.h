#pragma once
// The table's coordinator: the engine component that owns the table model, the
// computer players and the scene's components, builds them bottom-up with references
// to the parts each one reads, and wires the few calls that go upward (a joker landing
// on the rack, the start-up the match flow asks for). Every routine and timer of the
// components runs on it, so the hand's clean-up stops them all in one place.
//
//   frame      the canvas, pop-up and handles every component reads (src/scene)
//   tableArea  seats, turn marker, warning line, melds, deck, pile (src/table)
//   rack       the human's rows, gestures, opening and additions (src/rack)
//   hints      the hint button and the 51-point discard warning (src/hints)
//   keys       keyboard play: the focus, pick-up and put-down, the draw keys, and the
//              panel keys over the options and every panel (src/keys)
//   match      setup, turns, the bots' turns, hand end, score board (src/match)
//   recorder   the match and the statistics saved after every move (src/match)
//   statistics the player's figures and chart, from the options (src/stats)
//   options    sound, name, game speed, points (src/settings)
//   startup    creation, frame step, deal animation, pause (src/shell)
#include <array>
#include <functional>

#include "engine/Components.h"
#include "hints/TableHints.h"
#include "keys/PanelKeys.h"
#include "keys/RackKeys.h"
#include "match/MatchFlow.h"
#include "rack/Rack.h"
#include "rules/Table.h"
#include "rules/bots/BotPlayer.h"
#include "scene/PreferenceControls.h"
#include "scene/TableFrame.h"
#include "scene/TableServices.h"
#include "settings/Options.h"
#include "shell/StartSequence.h"
#include "stats/StatisticsPanel.h"
#include "table/TableArea.h"

class LocalizationManager;
namespace lumora::help {
class Learning;
}

namespace lumora::help {
class Learning;
}

class GameManager : public engine::Component {
  public:
    GameManager();
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    // The table model the scene shows, and the computer players of seats 1..3.
    lumora::Table table;
    MatchFlow::Bots bots;

    // Animation times from the game-speed option, in seconds (Options::SetGameSpeed).
    float playSpeedOpenHand = 0.3f;         // between the melds of one opening
    float playSpeedTurn = 1.0f;             // a turn's pause and a discard's flight
    float playSpeedFromCornerToBot = 1.0f;  // a draw flying to a computer player
    float playSpeedSmallCardMove = 0.5f;    // a card gliding into a meld
    PlaySpeeds speeds{playSpeedOpenHand, playSpeedTurn, playSpeedFromCornerToBot,
                      playSpeedSmallCardMove};

    TableServices* services = &TableServices::None();  // the services scene's, or none
    // Saving the trigger name as the player's name opens the ad debugger, when the
    // services have one.
    std::function<void()> openAdDebugger = [this] { services->OpenAdDebugger(); };

    // The components, each built on the ones above it in this list.
    TableFrame frame;
    TableArea tableArea{*this, table, frame, speeds};
    Rack rack{*this, table, frame, speeds, tableArea};
    TableHints hints{*this, table, frame, tableArea, rack};
    RackKeys keys{*this, table, tableArea, rack};
    PanelKeys panelKeys{*this};  // the keyboard over whatever is open above the table
    Options options{speeds, openAdDebugger};
    MatchRecorder recorder{table, rack};
    MatchFlow match{*this, table, bots, frame, speeds, tableArea, rack, options, services,
                    recorder};
    StatisticsPanel statistics{*this, frame, recorder};
    StartSequence startup{*this};
    // The how-to-play panel and the first match's coach marks (src/help/): a component
    // of its own on the canvas when the program builds it (help::BuildLearning).
    engine::Handle<lumora::help::Learning> learning;

    // What the options pop-up's preference controls act on.
    lumora::settings::PreferenceTargets PreferenceWiring();
    // The texts relabel what only this table knows (the pairs button's mode).
    void ConnectTexts(LocalizationManager& texts);

    // What the engine calls: the start-up runs them. A splash already in the scene
    // hands over to this table's start-up.
    void Awake() override;
    void Start() override { startup.Start(); }
    void Update() override { startup.Update(); }
    void OnApplicationPause(bool pauseStatus) { startup.OnApplicationPause(pauseStatus); }
};
