// A computer player's turn as the match flow plays it: the bot names its moves from
// its seat's view, the table applies them, and each applied move is shown on the
// table with the timing of the options; the discard's flight passes the turn on.
#include <string>
#include <vector>

#include "engine/Components.h"
#include "engine/Platform.h"
#include "engine/Tween.h"
#include "localization/LearningTexts.h"
#include "localization/LocalizationManager.h"
#include "log/Log.h"
#include "match/BotThinking.h"
#include "match/MatchFlow.h"
#include "rack/Rack.h"
#include "rules/TableTrace.h"
#include "table/TableArea.h"

using engine::GameObject;
using engine::Handle;

void MatchFlow::PlayBotTurn(int seat) {
    if (table.in_game_player_turn != seat || table.phase == lumora::Phase::HandOver) {
        lumora::log::error("PlayBotTurn: player " + std::to_string(seat) + " is not on turn");
        return;
    }
    float turnDelay = speeds.fromCornerToBot;
    bool laid = false;
    tableArea.botTurnDelay = turnDelay;
    lumora::BotPlayer& bot = bots[static_cast<size_t>(seat)];
    // A turn worked out off the frame loop is played as it was worked out, and the
    // player is then as it left it.
    std::vector<lumora::Move> thought;
    const bool worked = lumora::match::TakeBotTurn(*this, seat, thought, bot);
    // A turn is a draw, a few lay-downs and the discard; the bound only guards a
    // player that would never discard.
    for (int step = 0; step < 64; ++step) {
        if (worked && static_cast<size_t>(step) >= thought.size()) break;
        const lumora::Move move =
            worked ? thought[static_cast<size_t>(step)] : bot.next(lumora::SeatView::of(table, seat));
        lumora::Events events;
        const lumora::MoveResult result = table.apply(move, &events);
        if (!result.ok) {
            lumora::log::error("PlayBotTurn: player " + std::to_string(seat) +
                               " named a move the rules refuse (" + result.refusal + ")");
            return;
        }
        lumora::traceEvents(table, events);
        tableArea.TakeHandEndPoints(events);
        recorder.Step(events);
        ShowBotMove(seat, move, events, turnDelay, laid);
        if (move.type == lumora::MoveType::Discard) return;
    }
    lumora::log::error("PlayBotTurn: player " + std::to_string(seat) + " did not discard");
}

namespace {

// The line over a computer player's name (made with the seat) says what it opened
// with; the hand's clean-up hides it.
void ShowOpeningLine(TableArea& area, int seat, const std::string& text) {
    engine::Text* name = area.seats[static_cast<size_t>(seat)].name.Get();
    engine::GameObject* line = name ? name->gameObject()->Find("OpeningLine") : nullptr;
    if (!line) return;
    line->GetComponent<engine::Text>()->text = text;
    line->SetActive(true);
}

}  // namespace

void MatchFlow::ShowBotMove(int seat, const lumora::Move& move, const lumora::Events& events,
                            float& turnDelay, bool& laid) {
    using lumora::EventType;
    const float openStep = speeds.openHand;
    int laidInMove = 0;
    for (size_t i = 0; i < events.size(); ++i) {
        const lumora::Event& e = events[i];
        switch (e.type) {
            case EventType::Drawn:
                tableArea.PlayDrawSound();
                tableArea.CreateTweenForAIBotsPull(seat);
                tableArea.UpdateTotalDeckCardsOnStartOfGame();
                break;
            case EventType::TookDiscard:
                tableArea.TweenFromCorner(seat);
                break;
            case EventType::Opened: {
                const std::string label = tableArea.GetBotNameLabel(seat);
                const std::string n = std::to_string(e.amount);
                if (e.pairs) {
                    tableArea.SetWarning(label + " " + n + " " +
                                         LocalizationManager::Localize("çift açıyor!"));
                    ShowOpeningLine(tableArea, seat, lumora::learning::OpenedLabel(e.amount, true));
                } else {
                    tableArea.SetWarning(label + " " + n + " " +
                                         LocalizationManager::Localize("puanlık seri açıyor!"));
                    ShowOpeningLine(tableArea, seat, lumora::learning::OpenedLabel(e.amount, false));
                }
                break;
            }
            case EventType::MeldLaid:
                tableArea.CardSetsToMiddle(
                    e.meld, seat,
                    speeds.fromCornerToBot + openStep * static_cast<float>(laidInMove));
                // Series are laid with a sound each; pairs go down quietly.
                if (!move.pairs) tableArea.PlayBotOpenSound(0.8f, seat, laidInMove, 1);
                ++laidInMove;
                break;
            case EventType::CardAdded: {
                const bool joker = e.card == lumora::kJoker;
                // The joker goes down at once; a card after the lay-downs before it.
                if (!joker) turnDelay += openStep;
                tableArea.ShowAddedCard(seat, events, i, joker ? 0.0f : turnDelay);
                if (joker) turnDelay += openStep;
                laid = true;
                break;
            }
            case EventType::Discarded: {
                if (laid) rack.UpdateMiddleCardPosition();
                laid = false;
                tableArea.botTurnDelay = turnDelay;
                const float throwDelay = turnDelay + speeds.turn;
                bool finished = false;
                for (const lumora::Event& after : events)
                    finished =
                        finished || (after.type == EventType::HandOver && after.seat == seat);
                if (finished) {
                    OnFinishAction(seat, e.card, throwDelay);
                    CreateTweenForBotThrow(seat, e.card, throwDelay, false);
                } else {
                    CreateTweenForBotThrow(seat, e.card, throwDelay, true);
                }
                break;
            }
            default:
                break;
        }
    }
    if (laidInMove > 0) {
        turnDelay += openStep * static_cast<float>(laidInMove);
        laid = true;
    }
}

void MatchFlow::CreateTweenForBotThrow(int playerId, int card, float delayTime, bool nextMove) {
    GameObject* picture = tableArea.CreateBotDiscardPicture(card);
    CreateTweenForBotThrow(playerId, picture, delayTime, nextMove);
}

void MatchFlow::CreateTweenForBotThrow(int playerId, GameObject* card, float delayTime,
                                       bool nextMove) {
    if (card) {
        if (GameObject* seat = tableArea.SeatCardImage(playerId)) card->SetPosition(seat->position());
        if (auto* image = card->GetComponent<engine::Image>()) image->color.a = 0.0f;
    }
    // The flight shows the card and passes the turn on when it lands. A bot that
    // finished leaves its card hidden; the hand end takes over.
    if (nextMove)
        engine::StartCoroutine(&host, DelayTime(Handle<GameObject>(card), delayTime));
}
