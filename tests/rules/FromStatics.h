#pragma once
// Today's rule state (the static classes) as a Table, to prove Table::check on every
// position today's self-play reaches. Temporary: it goes with the statics.
//
// GameCore.h and rules/Table.h both define HandEndRecord, so no file includes both:
// FromStatics.cpp reads the statics into this plain image, FromStaticsTable.cpp
// makes the Table of it.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Card.h"

namespace lumora {
struct Table;
}

namespace lumora::testing {

struct StaticsImage {
    struct Meld {
        std::vector<int> cards;
        int setType = 0;
        int owner = -1;  // the seat that laid it, as the table view was told
    };
    std::array<int, kDeckSize> deck{};
    int card_index = 0;
    std::array<std::array<int, kHandSlots>, kPlayerCount> hands{};
    int GOSTERGE_CARD = 0;
    int player_turn = 0;
    int in_game_player_turn = 0;
    std::vector<int> dropped;
    std::vector<Meld> melds;
    int minTotalOpen = 0;
    int minTotalOpenPair = 0;
    bool isPairOpenned = false;
    bool isKatlamali = false;
    bool IS_OPENNED_AND_FINISHED = false;
    bool isClickedCiftButton = false;
    std::array<bool, kPlayerCount> didOpenned{};
    std::array<bool, kPlayerCount> isPair{};
    std::array<int, kPlayerCount> jokersOwed{};
    int tempMinTotalOpen = 0;
    int finishNum = 0;
    int numOfPlayedGame = 0;
    std::array<int, kPlayerCount> totals{};
    std::array<std::array<int, kPlayerCount>, 8> positive{};
    std::array<std::array<int, kPlayerCount>, 8> negative{};
    bool ended = false;
    int finisher = -1;
    int cardNum = -1;
};

struct SelfPlayConfig {
    std::uint64_t seed = 1;
    int matches = 1;
    int length = 3;
    int minimum = 51;
    bool doubling = false;
    bool takeDiscard = false;
};

// Plays the matches of today's self-play and passes every position to onPosition:
// each dealt hand, the table before every computer player's turn (so after every
// turn but the last of a round) and each hand once it is over and scored. Returns
// the driver's failure, "" when the matches ran through.
std::string playSelfPlay(const SelfPlayConfig& config,
                         const std::function<void(const StaticsImage&)>& onPosition);

// The Table of an image. The phase is read off the state: the hand over, the player
// on turn holding 15 cards (it has drawn, or starts the hand), else before the draw.
Table tableOf(const StaticsImage& image);

}  // namespace lumora::testing
