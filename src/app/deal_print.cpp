// The default mode until the table scene exists: plays out the start of a match and
// prints the deal, so a seed can be checked and replayed from the command line.
#include <cstdint>
#include <iostream>
#include <random>
#include <string>

#include "AppOptions.h"
#include "base/Random.h"
#include "rules/Card.h"
#include "rules/Table.h"

namespace {

std::string handLine(const lumora::Table& table, int player) {
    std::string line;
    int count = 0;
    for (int code : table.playerCards[static_cast<size_t>(player)]) {
        if (code == lumora::kEmpty) continue;
        if (!line.empty()) line += ' ';
        line += lumora::cardName(code);
        ++count;
    }
    return "(" + std::to_string(count) + ") " + line;
}

}  // namespace

int runDealPrint(const AppOptions& options) {
    uint64_t seed = 0;
    if (options.seed) {
        seed = *options.seed;
    } else {
        // Draw a seed and print it, so this very deal can be replayed with --seed.
        std::random_device device;
        seed = (static_cast<uint64_t>(device()) << 32) ^ device();
    }
    lumora::Random::Seed(seed);
    std::cout << "Seed: " << seed
              << (options.seed ? "" : " (replay with --seed " + std::to_string(seed) + ")") << '\n';

    lumora::Table table;
    table.StartNewGame();

    const int starter = table.player_turn;
    std::cout << "Indicator: " << lumora::cardName(table.GOSTERGE_CARD) << '\n';
    for (int p = 0; p < lumora::kPlayerCount; ++p) {
        const std::string who =
            p == lumora::kHumanPlayer ? "Player  " : "AI_" + std::to_string(p) + "    ";
        std::cout << who << handLine(table, p) << (p == starter ? "  <- starts" : "") << '\n';
    }
    std::cout << "Starter: "
              << (starter == lumora::kHumanPlayer ? std::string("Player")
                                                  : "AI_" + std::to_string(starter))
              << '\n';
    std::cout << "Cards left in the deck: " << table.getNumOfCardsInMainDeck() << '\n';
    return 0;
}
