/*
 * Plays matches straight on the rule table and writes the match and the statistics after every
 * deal and move. run picks the first match, new or saved, and playMatch loops through its hands:
 * when match_.plannedMoves is empty, planTurn fills it, and the moves are then taken from its
 * front one at a time. Every deal or move is followed by step, which counts, checks and saves
 * match_, the state these methods share. A failure is put into words by fail and travels back to
 * the caller of run as false.
 */
#include "app/modes/SavingSelfPlay.h"

#include "base/Random.h"
#include "rules/Scoring.h"
#include "rules/TableTrace.h"

namespace lumora::selfplay {

namespace {

constexpr int kMaxTurnsPerHand = 2000;  // as the unsaved driver: a longer hand is stuck

}  // namespace

// Without a data folder both file members stay empty, and the later tests on them skip loading and
// saving while the play goes on.
SavingDriver::SavingDriver(SavingOptions options) : options_(std::move(options)) {
    for (BotPlayer& bot : bots_) bot = BotPlayer(BotOptions{options_.play.takeDiscard});
    if (!options_.dataDir.empty()) {
        matchFile_.emplace(options_.dataDir);
        statisticsFile_.emplace(options_.dataDir);
        matchFile_->steps = options_.durable;
        statisticsFile_->steps = options_.durable;
    }
}

// Returns false so that a caller can end with "return fail(...)". The seed, deal and step say
// where in the run to look.
bool SavingDriver::fail(const std::string& what) {
    failure_ = what + " (match seed " + std::to_string(match_.seed) + ", deal " +
               save::toString(match_.deal()) + ", step " + std::to_string(match_.step) + ")";
    return false;
}

bool SavingDriver::run() {
    int first = 0;
    bool resumed = false;
    // Loaded even without resume, so a new run in the same folder adds to the counts already
    // there.
    if (statisticsFile_) {
        if (auto loaded = statisticsFile_->load(); loaded.value) statistics_ = *loaded.value;
    }
    if (options_.resume && matchFile_) {
        save::Loaded<save::SavedMatch> loaded = matchFile_->load();
        if (loaded.value) {
            // The subtraction is unsigned, so a saved seed below the run's first one wraps to a
            // huge index and fails the range test. With seed 10 and 5 matches, a saved 12 is index
            // 2, while a saved 9 gives 2^64 - 1 and is refused.
            const std::uint64_t index = loaded.value->seed - options_.play.seed;
            const bool ours = index < static_cast<std::uint64_t>(options_.play.matches) &&
                              loaded.value->options.length == options_.play.length &&
                              loaded.value->options.minimum == options_.play.minimum &&
                              loaded.value->options.doubling == options_.play.doubling;
            if (!ours) {
                refusedSave_ = "the saved match is not one of this run's";
            } else {
                match_ = *loaded.value;
                first = static_cast<int>(index);
                // A finished match leaves nothing to continue: if it was index 2, the run starts
                // match 3 afresh.
                resumed = !match_.finished();
                if (!resumed) ++first;
                resumedFromStep_ = match_.step;
            }
        } else if (loaded.state != save::LoadState::Missing) {
            refusedSave_ = loaded.reason;
        }
    }
    for (int m = first; m < options_.play.matches; ++m) {
        if (!playMatch(m, resumed && m == first)) return false;
    }
    return true;
}

bool SavingDriver::playMatch(int matchIndex, bool resumed) {
    Events events;
    if (resumed) {
        // The deals to come are drawn where the unbroken match would draw them.
        save::restoreDeals(match_.deal());
        // A fresh player plans as the one before the restart did: what it keeps between
        // decisions only saves time.
        for (BotPlayer& bot : bots_) bot = BotPlayer(BotOptions{options_.play.takeDiscard});
    } else {
        match_ = save::SavedMatch{};
        match_.seed = options_.play.seed + static_cast<std::uint64_t>(matchIndex);
        match_.firstDeal = 1;
        if (matchIndex == 0 && options_.deal) {
            match_.seed = options_.deal->seed;
            match_.firstDeal = options_.deal->hand;
        }
        // New for every match started in the folder, and the same in a run continued
        // after a kill as in the unbroken one (the statistics there are the same).
        match_.id = SplitMix64(statistics_.countedMatch + match_.seed + 1);
        match_.options = {options_.play.length, options_.play.minimum, options_.play.doubling,
                          options_.play.takeDiscard, 0};
        match_.botNames = options_.botNames;
        save::applyOptions(match_.table, match_.options);
        save::startMatchFromDeal(match_.table, {match_.seed, match_.firstDeal}, &events);
        traceEvents(match_.table, events);
        turns_ = 0;
        // The deal is a step of its own, so a kill before the first move still leaves a match to
        // continue.
        if (!step(events)) return false;
    }
    Table& table = match_.table;
    for (;;) {
        if (table.handEnd.ended) {
            ++stats_.hands;
            if (table.handEnd.finisher >= 0) {
                ++stats_.handsFinished;
                ++stats_.finishes[table.handEnd.finisher];
            } else {
                ++stats_.handsDeckEmpty;
            }
            if (table.numOfPlayedGame >= table.finishNum) break;
            events.clear();
            table.StartNewHand(&events);
            traceEvents(table, events);
            turns_ = 0;
            if (!step(events)) return false;
            continue;
        }
        // A resumed match may arrive here with moves left in its plan. They are played first, and
        // the turn is not planned again.
        if (match_.plannedMoves.empty()) {
            if (++turns_ > kMaxTurnsPerHand) return fail("the hand does not end");
            ++stats_.turns;
            if (!planTurn()) return false;
        }
        const Move move = match_.plannedMoves[0];
        // Taken out before step saves, because the saved table will already hold this move. Left
        // in the plan, it would be made a second time after a restart.
        match_.plannedMoves.erase(match_.plannedMoves.begin());
        events.clear();
        const MoveResult r = table.apply(move, &events);
        traceEvents(table, events);
        if (!r.ok) return fail("the table refused a planned move: " + r.refusal);
        if (!step(events)) return false;
    }
    ++stats_.matches;
    if (scoring::humanWinsMatch(table.playersTotalPoints)) ++stats_.humanMatchWins;
    return true;
}

// The seat on turn works its whole turn out on a copy of the table.
bool SavingDriver::planTurn() {
    const Table& table = match_.table;
    const int seat = table.in_game_player_turn;
    TurnMoves& moves = match_.plannedMoves;
    moves.clear();
    if (seat == kHumanPlayer) {
        std::string refusal;
        if (!planStandInTurn(table, moves, &refusal)) {
            return fail(refusal.empty() ? "seat 0 could not discard"
                                        : "the table refused seat 0: " + refusal);
        }
        return true;
    }
    // Each move is made on the copy so that the bot's next choice sees its result. No events are
    // collected here; they come when playMatch makes the move on the real table, so nothing is
    // counted twice.
    Table copy = table;
    BotPlayer& bot = bots_[seat];
    for (std::size_t n = 0; n <= kMaxPlanMoves + 1; ++n) {
        SeatView::fill(view_, copy, seat);
        const Move move = bot.next(view_);
        const MoveResult r = copy.apply(move);
        if (!r.ok) return fail("the table refused player " + std::to_string(seat) + ": " + r.refusal);
        if (moves.full()) break;
        moves.push_back(move);
        // The move that ends the turn or the hand is already in the plan, so the plan is complete.
        // Leaving the loop any other way means the turn never ended.
        if (copy.phase == Phase::HandOver || copy.in_game_player_turn != seat) return true;
    }
    return fail("player " + std::to_string(seat) + " did not discard");
}

// After each deal and move: counted, checked, saved (the statistics first, so that a
// kill between the two files counts the step once: it is made again and skipped).
bool SavingDriver::step(const Events& events) {
    ++match_.step;
    countEvents(events, stats_);
    // Checked before anything is written, so a table that breaks a rule does not replace the last
    // saved one.
    if (options_.play.checkInvariants) {
        const std::string why = match_.table.check();
        if (!why.empty()) return fail("violation: " + why);
    }
    const Table::Hand& hand = match_.table.playerCards[kHumanPlayer];
    const RackRows rows = arrangeRack(std::span<const std::int8_t>(hand.begin(), hand.end()));
    int r = 0;
    for (const auto* row : {&rows.upper, &rows.middle, &rows.bottom})
        match_.rack[r++].assign(row->begin(), row->end());
    // count runs even when there is no statistics file. The file is written only when count
    // returns true.
    if (statistics_.count(match_, events) && statisticsFile_ &&
        !statisticsFile_->save(statistics_))
        return fail("the statistics could not be written");
    if (matchFile_ && !matchFile_->save(match_)) return fail("the match could not be written");
    if (afterStep) afterStep(match_);
    return true;
}

}  // namespace lumora::selfplay
