#pragma once
// A hard computer player's turn worked out off the frame loop. The turn's pause
// starts it on a worker thread, on copies of the table and of the player (the
// player still decides from its seat's views alone); the turn is played once the
// answer is there, so the window keeps its frame rate while the player thinks.
// Off (the default, and always in headless runs) every turn is worked out when it
// is played, on the frame loop, as before.
#include <vector>

#include "rules/Table.h"
#include "rules/bots/BotPlayer.h"

class MatchFlow;

namespace lumora::match {

// Whether turns may be worked out on a worker thread (the window turns it on).
void ThinkOffTheFrameLoop(bool on);

// Starts working out the turn of the computer player on turn, when it is hard and
// thinking off the frame loop is on; nothing otherwise or when it is under way.
void StartBotThinking(MatchFlow& gm);
// Whether the turn of `seat` may be played now: its answer is in, or none is needed.
// Starts the thinking when it has not started.
bool BotTurnReady(MatchFlow& gm, int seat);
// The moves worked out for this very position, and the player as it stands after
// them; false when there are none (the turn is then worked out as it is played).
bool TakeBotTurn(MatchFlow& gm, int seat, std::vector<Move>& moves, BotPlayer& player);

}  // namespace lumora::match
