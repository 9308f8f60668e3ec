/*
 * Keeps the player's running figures and turns them into JSON and back. Statistics::count takes
 * the events of one step of a match, adds up what concerns the human seat and, when the match's
 * last hand is over, hands on to countMatchEnd for the match figures. It then remembers the match
 * and step, and that pair stops a repeated step from counting twice. statisticsFromJson wraps
 * readStatistics, which checks the fields one by one and then the figures against each other,
 * using relations that count keeps. A new figure needs a place in toJson and readStatistics alike.
 */
#include "save/Statistics.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "rules/Scoring.h"
#include "save/JsonFields.h"

namespace lumora::save {

namespace {

using json::Fields;
using json::Json;

// Compared with the text's size before parsing, so an oversized document costs no parse.
constexpr std::size_t kMaxDocument = 64 * 1024;
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

void countMatchEnd(Statistics& s, const SavedMatch& match) {
    const Table& t = match.table;
    const int total = t.playersTotalPoints[kHumanPlayer];
    const bool won = scoring::humanWinsMatch(t.playersTotalPoints);
    ++s.matchesPlayed;
    ++(won ? s.matchesWon : s.matchesLost);
    // Lower is better. value_or(total) makes the first match its own best; after a best of 120, a
    // total of 95 replaces it and 130 does not.
    s.bestMatchTotal = std::min(s.bestMatchTotal.value_or(total), total);
    s.currentStreak = won ? s.currentStreak + 1 : 0;
    s.longestStreak = std::max(s.longestStreak, s.currentStreak);
    // operator[] makes an empty tally the first time a level or length turns up, so the maps hold
    // only what was played.
    for (Tally* tally : {&s.byLevel[match.options.level], &s.byLength[t.finishNum]}) {
        ++tally->played;
        tally->won += won ? 1 : 0;
    }
    s.lastTotals.push_back(total);
    // Drops from the front, where the oldest totals are: with 21 kept, the erased range is just
    // the first one.
    if (s.lastTotals.size() > kLastTotalsKept)
        s.lastTotals.erase(s.lastTotals.begin(),
                           s.lastTotals.end() - static_cast<std::ptrdiff_t>(kLastTotalsKept));
}

}  // namespace

bool Statistics::count(const SavedMatch& match, const Events& events) {
    // After step 12 of a match is counted, steps 11 and 12 of the same id are refused and 13
    // passes. Another id passes with any step, since only the last counted match is remembered.
    if (match.id == countedMatch && match.step <= countedStep) return false;
    const Table& t = match.table;
    bool changed = false;
    for (const Event& e : events) {
        switch (e.type) {
            case EventType::Opened:
                if (e.seat != kHumanPlayer) break;
                if (e.pairs) {
                    ++openingsPairs;
                } else {
                    ++openingsSeries;
                    // Only an opening by series can raise this record; one by pairs leaves it
                    // alone whatever its amount.
                    highestOpening = std::max(highestOpening, static_cast<int>(e.amount));
                }
                changed = true;
                break;
            case EventType::Penalty:
                if (e.seat != kHumanPlayer) break;
                ++penalties51;
                changed = true;
                break;
            case EventType::JokerReturned:
                if (e.seat != kHumanPlayer) break;
                ++jokersTakenBack;
                changed = true;
                break;
            case EventType::HandOver: {
                // Not filtered by seat like the cases above: a hand counts whoever ended it, and
                // the seat decides only handsFinished.
                ++handsPlayed;
                if (e.seat == kHumanPlayer) ++handsFinished;
                const int h = t.numOfPlayedGame;
                // h indexes the rows of the score board, so a number outside this range skips
                // bestHand while the hand itself still counts.
                if (h >= 1 && h <= kMaxHandNumber) {
                    const int points = t.playerPointDatas_positive[h][kHumanPlayer] +
                                       t.playerPointDatas_negative[h][kHumanPlayer];
                    bestHand = std::min(bestHand.value_or(points), points);
                }
                if (h >= t.finishNum) countMatchEnd(*this, match);
                changed = true;
                break;
            }
            default:
                break;
        }
    }
    // A step that counted nothing leaves the mark where it was; the same events given again would
    // count nothing again.
    if (changed) {
        countedMatch = match.id;
        countedStep = match.step;
    }
    return changed;
}

std::string toJson(const Statistics& s) {
    Json out = Json::object();
    out["version"] = kStatisticsVersion;
    out["matchesPlayed"] = s.matchesPlayed;
    out["matchesWon"] = s.matchesWon;
    out["matchesLost"] = s.matchesLost;
    out["winRate"] = s.winRate();  // for a reader of the file; worked out again on reading
    out["handsPlayed"] = s.handsPlayed;
    out["handsFinished"] = s.handsFinished;
    out["bestMatchTotal"] = s.bestMatchTotal ? Json(*s.bestMatchTotal) : Json(nullptr);
    out["bestHand"] = s.bestHand ? Json(*s.bestHand) : Json(nullptr);
    out["openingsSeries"] = s.openingsSeries;
    out["openingsPairs"] = s.openingsPairs;
    out["highestOpening"] = s.highestOpening;
    out["penalties51"] = s.penalties51;
    out["jokersTakenBack"] = s.jokersTakenBack;
    out["currentStreak"] = s.currentStreak;
    out["longestStreak"] = s.longestStreak;
    // Both maps have the same type, so the address tells which list is being written. A map
    // iterates in key order, which keeps the entries sorted.
    for (const auto* tallies : {&s.byLevel, &s.byLength}) {
        Json list = Json::array();
        for (const auto& [key, tally] : *tallies)
            list.push_back(Json{{tallies == &s.byLevel ? "level" : "length", key},
                                {"played", tally.played},
                                {"won", tally.won}});
        out[tallies == &s.byLevel ? "byLevel" : "byLength"] = list;
    }
    out["lastTotals"] = s.lastTotals;
    out["countedMatch"] = s.countedMatch;
    out["countedStep"] = s.countedStep;
    return out.dump(2);
}

namespace {

// Fills a local Statistics and returns it only if no error was noted, so the caller gets no
// half-read figures. The readers of nested entries share the same error string, so a fault in one
// tally refuses the whole document.
std::optional<Statistics> readStatistics(std::string_view text, std::string& why) {
    if (text.size() > kMaxDocument) {
        why = "the document is larger than any statistics";
        return std::nullopt;
    }
    const Json doc = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        why = "not a JSON document";
        return std::nullopt;
    }
    Statistics s;
    std::string error;
    Fields f(doc, "", &error);
    int version = 0;
    // Tested before the other fields, so a document of another version is refused for its version
    // and not for some field that differs. A missing version gets past this test and is left to
    // the integer read below.
    if (f.ok() && doc.contains("version") && doc["version"] != kStatisticsVersion) {
        why = "version " + doc["version"].dump() + " is not " + std::to_string(kStatisticsVersion) +
              ", the one this build reads";
        return std::nullopt;
    }
    f.integer("version", version, kStatisticsVersion, kStatisticsVersion);
    f.integer("matchesPlayed", s.matchesPlayed, 0, kIntMax);
    f.integer("matchesWon", s.matchesWon, 0, kIntMax);
    f.integer("matchesLost", s.matchesLost, 0, kIntMax);
    // Only the type matters; the value is dropped, because winRate() derives it from matchesWon
    // and matchesPlayed.
    if (const Json* rate = f.find("winRate"); rate != nullptr && !rate->is_number())
        f.fail("winRate is not a number");
    f.integer("handsPlayed", s.handsPlayed, 0, kIntMax);
    f.integer("handsFinished", s.handsFinished, 0, kIntMax);
    for (auto [name, field] : {std::pair{"bestMatchTotal", &s.bestMatchTotal},
                               std::pair{"bestHand", &s.bestHand}}) {
        const Json* j = f.find(name);
        // A null leaves the optional empty, matching what toJson writes before there is a best.
        if (j == nullptr || j->is_null()) continue;
        int v = 0;
        f.readInteger(*j, v, kIntMin, kIntMax, std::string(name) + " ");
        *field = v;
    }
    f.integer("openingsSeries", s.openingsSeries, 0, kIntMax);
    f.integer("openingsPairs", s.openingsPairs, 0, kIntMax);
    f.integer("highestOpening", s.highestOpening, 0, kIntMax);
    f.integer("penalties51", s.penalties51, 0, kIntMax);
    f.integer("jokersTakenBack", s.jokersTakenBack, 0, kIntMax);
    f.integer("currentStreak", s.currentStreak, 0, kIntMax);
    f.integer("longestStreak", s.longestStreak, 0, kIntMax);
    struct TallyList {
        const char* name;
        const char* keyName;
        std::map<int, Tally>* tallies;
        int low, high;
    };
    for (const TallyList& t : {TallyList{"byLevel", "level", &s.byLevel, 0, kMaxLevel},
                               TallyList{"byLength", "length", &s.byLength, 1, kMaxHandNumber}}) {
        f.list(t.name, 16, [&](const Json& j, const std::string& at) {
            Fields tf(j, at, &error);
            int key = 0;
            Tally tally;
            tf.integer(t.keyName, key, t.low, t.high);
            tf.integer("played", tally.played, 0, kIntMax);
            tf.integer("won", tally.won, 0, kIntMax);
            tf.finish();
            // toJson writes one entry per map key, so a key seen twice is refused, as is a tally
            // with 3 won of 2 played.
            if (tf.ok() && (tally.won > tally.played || t.tallies->count(key) > 0))
                tf.fail(at + " is not a tally of its own");
            (*t.tallies)[key] = tally;
        });
    }
    f.list("lastTotals", kLastTotalsKept, [&](const Json& j, const std::string& at) {
        int v = 0;
        f.readInteger(j, v, kIntMin, kIntMax, at + " ");
        s.lastTotals.push_back(v);
    });
    f.unsignedInteger("countedMatch", s.countedMatch);
    // -1 is the value before any step has been counted, so it has to be accepted.
    f.integer("countedStep", s.countedStep, -1, kIntMax);
    f.finish();
    if (!error.empty()) {
        why = error;
        return std::nullopt;
    }
    // Relations that count keeps: each match is won or lost, a finished hand is also a played one,
    // and no streak exceeds the wins. Each match adds one total up to the limit, so 7 matches need
    // 7 totals and 25 need 20. The sum is taken in long long because two valid ints can exceed an
    // int.
    if (s.matchesWon + static_cast<long long>(s.matchesLost) != s.matchesPlayed ||
        s.handsFinished > s.handsPlayed || s.currentStreak > s.longestStreak ||
        s.longestStreak > s.matchesWon ||
        s.lastTotals.size() != std::min<std::size_t>(kLastTotalsKept, s.matchesPlayed)) {
        why = "the figures do not go together";
        return std::nullopt;
    }
    return s;
}

}  // namespace

std::optional<Statistics> statisticsFromJson(std::string_view text, std::string* why) {
    std::string reason;
    std::optional<Statistics> s;
    // Turns an exception from the reading into a refusal with a reason, which keeps the promise
    // never to throw on a bad document.
    try {
        s = readStatistics(text, reason);
    } catch (const std::exception& e) {
        reason = std::string("unreadable document: ") + e.what();
        s.reset();
    }
    if (!s && why != nullptr) *why = reason.empty() ? "unreadable document" : reason;
    return s;
}

}  // namespace lumora::save
