/*
 * Writes a match as one JSON document and reads it back, accepting only a document that agrees
 * with itself. The writer stores the table and, beside it, facts derived from it: the deal, the
 * turn, the phase and the scores. The reader first checks the form of each field, then computes
 * those facts again from the table it read and compares them. Last it tries the planned moves on a
 * copy of the table. A failure at any stage yields no match and one reason, never a partly filled
 * match.
 */
#include "save/SavedMatch.h"

#include <algorithm>
#include <exception>

#include "rules/TableJson.h"
#include "save/JsonFields.h"

namespace lumora::save {

namespace {

using json::Json;
using json::Fields;

// Checked before parsing. It is lower than the file limit of 1024 * 1024 bytes, so a 300 KB file
// is read from disk but refused here.
constexpr std::size_t kMaxDocument = 256 * 1024;
// In these lists a name's index is the number of its enum value, for writing and reading alike.
// Reordering a list or its enum alone would change what saved documents mean.
constexpr std::array<const char*, 3> kPhaseNames = {"MayDraw", "MayDiscard", "HandOver"};
constexpr std::array<const char*, 7> kMoveNames = {"DrawFromDeck", "TakeDiscard",
                                                   "ReturnDiscard", "Discard",
                                                   "Open",         "AddCard",
                                                   "SwitchToPairs"};
constexpr std::array<const char*, 3> kEndNames = {"Auto", "Front", "Back"};
constexpr std::array<const char*, 3> kSetTypeNames = {"run", "group", "pair"};
// Ties the last move name, index 6 of seven, to its enum value; a value inserted before it stops
// the build until the list is brought in line. The next line does the same for the joker ends.
static_assert(static_cast<int>(MoveType::SwitchToPairs) == 6);
static_assert(static_cast<int>(JokerEnd::Back) == 2);

// An index outside the list gives "?", which is in none of the lists, so the reader would refuse
// it.
template <std::size_t N>
const char* nameOf(const std::array<const char*, N>& names, int i) {
    return i >= 0 && i < static_cast<int>(N) ? names[static_cast<std::size_t>(i)] : "?";
}

// The index of `text` among names, or -1 (with the fault kept).
template <std::size_t N>
int readName(Fields& f, const char* field, const std::array<const char*, N>& names) {
    std::string text;
    f.string(field, text, 32);
    // A missing, mistyped or overlong field has already left its own reason, which the message
    // below must not be built over.
    if (!f.ok()) return -1;
    for (std::size_t i = 0; i < N; ++i) {
        if (text == names[i]) return static_cast<int>(i);
    }
    f.fail(f.where(field) + "\"" + text + "\" is not one of its names");
    return -1;
}

// The points each seat scored in each hand played to its end.
std::vector<std::array<int, kPlayerCount>> handsPlayed(const Table& t) {
    std::vector<std::array<int, kPlayerCount>> hands;
    // The current hand counts only once it is over: during hand 3 the rows are those of hands 1
    // and 2, and in HandOver those of 1 to 3.
    const int last = t.phase == Phase::HandOver ? t.numOfPlayedGame : t.numOfPlayedGame - 1;
    for (int h = 1; h <= std::min(last, kMaxHandNumber); ++h) {
        std::array<int, kPlayerCount> row{};
        for (int p = 0; p < kPlayerCount; ++p)
            row[p] = t.playerPointDatas_positive[h][p] + t.playerPointDatas_negative[h][p];
        hands.push_back(row);
    }
    return hands;
}

// Counterpart of decodeMove, which refuses missing and unknown fields. Each field is therefore
// written even when the move type has no use for it, and a new one must be added to both
// functions.
Json encodeMove(const Move& m) {
    Json out = Json::object();
    out["type"] = nameOf(kMoveNames, static_cast<int>(m.type));
    out["seat"] = static_cast<int>(m.seat);
    out["card"] = static_cast<int>(m.card);
    out["slot"] = static_cast<int>(m.slot);
    out["meld"] = static_cast<int>(m.meld);
    out["end"] = nameOf(kEndNames, static_cast<int>(m.end));
    out["pairs"] = m.pairs;
    Json melds = Json::array();
    for (const TableMeld& meld : m.melds) {
        Json cards = Json::array();
        for (int code : meld.cardNumbers) cards.push_back(code);
        melds.push_back(Json{{"cardNumbers", cards},
                             {"setType", nameOf(kSetTypeNames, meld.setType)},
                             {"owner", static_cast<int>(meld.owner)}});
    }
    out["melds"] = melds;
    Json slots = Json::array();
    for (int s : m.slots) slots.push_back(s);
    out["slots"] = slots;
    return out;
}

// N is the capacity of out and also the limit given to list, so a longer array is refused before
// its first entry is pushed.
template <std::size_t N>
void readCodes(Fields& f, const char* field, FixedList<std::int8_t, N>& out, int low, int high) {
    out.clear();
    f.list(field, N, [&](const Json& j, const std::string& at) {
        std::int8_t v = 0;
        f.readInteger(j, v, low, high, at + " ");
        out.push_back(v);
    });
}

// Faults go into the caller's error, and the move is returned even then, so the caller must test
// error before using it.
Move decodeMove(const Json& j, const std::string& at, std::string& error) {
    Move m;
    Fields f(j, at, &error);
    m.type = static_cast<MoveType>(std::max(0, readName(f, "type", kMoveNames)));
    f.integer("seat", m.seat, 0, kPlayerCount - 1);
    f.integer("card", m.card, kEmpty, kJoker);
    f.integer("slot", m.slot, -1, kHandSlots - 1);
    f.integer("meld", m.meld, -1, kMaxTableMelds - 1);
    m.end = static_cast<JokerEnd>(std::max(0, readName(f, "end", kEndNames)));
    f.boolean("pairs", m.pairs);
    f.list("melds", kMaxMovesMelds, [&](const Json& mj, const std::string& mat) {
        TableMeld meld;
        // The nested reader shares error with the outer one, so a fault in one meld also stops the
        // reading of the melds and fields after it.
        Fields mf(mj, mat, &error);
        readCodes(mf, "cardNumbers", meld.cardNumbers, 0, kJoker);
        meld.setType = static_cast<std::int8_t>(std::max(0, readName(mf, "setType", kSetTypeNames)));
        mf.integer("owner", meld.owner, -1, kPlayerCount - 1);
        mf.finish();
        m.melds.push_back(meld);
    });
    readCodes(f, "slots", m.slots, -1, kHandSlots - 1);
    f.finish();
    return m;
}

// Whether the rows hold exactly the human's cards (each copy once).
bool rackHoldsHand(const RackArrangement& rack, const Table::Hand& hand) {
    // Counts the hand's cards by code and takes the rack's away. With a hand of 5, 5, 9, a rack of
    // 5, 9, 9 brings the count of 9 to -1 and fails at once, while a rack of 5, 9 leaves one 5
    // over and fails at the end.
    std::array<int, kCardCodeCount> count{};
    for (int code : hand) {
        if (code != kEmpty) ++count[static_cast<std::size_t>(code)];
    }
    for (const auto& row : rack) {
        for (int code : row) {
            // The range is tested first because the code is then used as an index.
            if (code < 0 || code > kJoker || --count[static_cast<std::size_t>(code)] < 0)
                return false;
        }
    }
    return std::all_of(count.begin(), count.end(), [](int c) { return c == 0; });
}

bool isOneOf(int v, std::initializer_list<int> allowed) {
    return std::find(allowed.begin(), allowed.end(), v) != allowed.end();
}

std::optional<SavedMatch> readMatch(std::string_view text, std::string& why) {
    if (text.size() > kMaxDocument) {
        why = "the document is " + std::to_string(text.size()) + " bytes, larger than any match";
        return std::nullopt;
    }
    // With exceptions off, bad syntax gives a discarded value, which the next test catches.
    const Json doc = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        why = "not a JSON document";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        why = "the document is not an object";
        return std::nullopt;
    }
    // Looked at before the other fields, so that a document of another version is refused for its
    // version and not for some field that differs.
    const auto version = doc.find("version");
    if (version == doc.end()) {
        why = "the document has no version";
        return std::nullopt;
    }
    if (!version->is_number_integer() || *version != kSavedMatchVersion) {
        why = "version " + version->dump() + " is not " + std::to_string(kSavedMatchVersion) +
              ", the one this build reads";
        return std::nullopt;
    }

    SavedMatch m;
    // All readers below keep their first fault here. Once it is set, further lookups return null
    // and do nothing, so the fields can be read in a row without a test after each.
    std::string error;
    Fields f(doc, "", &error);
    // The version was checked above, but it must also be read through f, or finish would report it
    // as an unknown field.
    int ignored = 0;
    f.integer("version", ignored, kSavedMatchVersion, kSavedMatchVersion);
    f.unsignedInteger("id", m.id);
    f.unsignedInteger("seed", m.seed);
    f.integer("firstDeal", m.firstDeal, 1, kMaxDealIndex);
    f.integer("step", m.step, 0, std::numeric_limits<int>::max());
    std::string deal;
    f.string("deal", deal, 32);
    if (const Json* o = f.find("options")) {
        Fields of(*o, "options", &error);
        of.integer("length", m.options.length, 1, kMaxHandNumber);
        of.integer("minimum", m.options.minimum, 0, 1000);
        of.boolean("doubling", m.options.doubling);
        of.boolean("takeDiscard", m.options.takeDiscard);
        of.integer("level", m.options.level, 0, kMaxLevel);
        of.finish();
    }
    std::size_t names = 0;
    // The limit is the size of botNames, which keeps names++ inside the array. A shorter list
    // passes list, so the count is checked afterwards.
    f.list("botNames", m.botNames.size(), [&](const Json& j, const std::string& at) {
        f.readString(j, m.botNames[names++], kMaxNameBytes, at + " ");
    });
    if (f.ok() && names != m.botNames.size()) f.fail("botNames has " + std::to_string(names) + " names, not 3");
    int turn = 0;
    f.integer("turn", turn, 0, kPlayerCount - 1);
    const int phase = readName(f, "phase", kPhaseNames);
    std::vector<std::array<int, kPlayerCount>> hands;
    f.list("hands", kMaxHandNumber, [&](const Json& j, const std::string& at) {
        std::array<int, kPlayerCount> row{};
        Fields rf(Json::object(), at, &error);
        if (!j.is_array() || j.size() != kPlayerCount) {
            return rf.fail(at + " is not a list of " + std::to_string(kPlayerCount) + " points");
        }
        for (int p = 0; p < kPlayerCount; ++p) {
            rf.readInteger(j[static_cast<std::size_t>(p)], row[p], std::numeric_limits<int>::min(),
                           std::numeric_limits<int>::max(), at + "[" + std::to_string(p) + "] ");
        }
        hands.push_back(row);
    });
    std::array<int, kPlayerCount> totals{};
    std::size_t seats = 0;
    f.list("totals", kPlayerCount, [&](const Json& j, const std::string& at) {
        f.readInteger(j, totals[seats++], std::numeric_limits<int>::min(),
                      std::numeric_limits<int>::max(), at + " ");
    });
    if (f.ok() && seats != kPlayerCount) f.fail("totals has " + std::to_string(seats) + " seats, not 4");
    if (const Json* t = f.find("table")) {
        std::string tableWhy;
        // The table has a reader of its own that takes text, so its part is dumped back to text
        // and that reader's reason is passed on with a prefix.
        if (std::optional<Table> table = fromJson(t->dump(), &tableWhy)) {
            m.table = *table;
        } else {
            f.fail("table: " + tableWhy);
        }
    }
    std::size_t rows = 0;
    f.list("rack", kRackRows, [&](const Json& j, const std::string& at) {
        std::vector<int>& row = m.rack[rows++];
        Fields rf(Json::object(), at, &error);
        if (!j.is_array() || j.size() > static_cast<std::size_t>(kHandSlots)) {
            return rf.fail(at + " is not a list of at most 15 cards");
        }
        // Only the range of each code is checked here; whether the cards match the hand is checked
        // further down, when the table is known to be good.
        for (std::size_t i = 0; i < j.size() && rf.ok(); ++i) {
            int code = 0;
            rf.readInteger(j[i], code, 0, kJoker, at + "[" + std::to_string(i) + "] ");
            row.push_back(code);
        }
    });
    if (f.ok() && rows != kRackRows) f.fail("rack has " + std::to_string(rows) + " rows, not 3");
    f.list("plannedMoves", kMaxPlanMoves, [&](const Json& j, const std::string& at) {
        m.plannedMoves.push_back(decodeMove(j, at, error));
    });
    // Must stay after the last field of f: it takes each name not looked up by then as unknown.
    f.finish();
    if (!error.empty()) {
        why = error;
        return std::nullopt;
    }

    // What the document says twice must say the same.
    const Table& t = m.table;
    // From here on the form is right and the table is filled, so the checks compare values and
    // give their reasons directly.
    auto refuse = [&why](std::string reason) -> std::optional<SavedMatch> {
        why = std::move(reason);
        return std::nullopt;
    };
    // Narrower than the ranges above: a length of 4 or a minimum of 60 is a valid number but not
    // an option of the game.
    if (!isOneOf(m.options.length, {1, 3, 5, 7}) || !isOneOf(m.options.minimum, {51, 71, 81, 101}))
        return refuse("options: no match is played with these options");
    if (m.options.length != t.finishNum || m.options.minimum != t.tempMinTotalOpen ||
        m.options.doubling != t.tempIsKatlamali)
        return refuse("options disagree with the table");
    if (t.numOfPlayedGame < 1) return refuse("the table holds no hand of the match");
    // Hand 1 is deal firstDeal, hence the - 1: with firstDeal 98, hand 2 is deal 99 and passes,
    // while hand 3 would be deal 100.
    if (m.firstDeal + t.numOfPlayedGame - 1 > kMaxDealIndex)
        return refuse("the hand's deal is beyond deal " + std::to_string(kMaxDealIndex));
    // Compared as text with what toString writes, so the variants that parseDealNumber forgives,
    // such as lower case, are refused here.
    if (deal != toString(m.deal())) return refuse("deal " + deal + " is not the table's hand");
    if (turn != t.in_game_player_turn || phase != static_cast<int>(t.phase))
        return refuse("turn and phase disagree with the table");
    // The rows are computed by the same function that wrote them, so a change to either the board
    // or the table's points shows up.
    if (hands != handsPlayed(t) || totals != t.playersTotalPoints)
        return refuse("the score board disagrees with the table");
    // Rows that are all empty mean that no arrangement was saved, which goes with any hand. As
    // soon as one card is placed, the rows must hold the whole hand.
    const bool noArrangement =
        std::all_of(m.rack.begin(), m.rack.end(), [](const auto& row) { return row.empty(); });
    if (!noArrangement && !rackHoldsHand(m.rack, t.playerCards[kHumanPlayer]))
        return refuse("the rack arrangement does not hold the player's cards");
    // The moves are applied in order to a copy, so each is judged in the position left by those
    // before it, while the match returned keeps the saved position.
    Table after = t;
    for (std::size_t i = 0; i < m.plannedMoves.size(); ++i) {
        const Move& move = m.plannedMoves[i];
        // Compared with the saved table, not with after, whose turn may have passed on: the plan
        // belongs to one seat.
        if (move.seat != t.in_game_player_turn)
            return refuse("planned move " + std::to_string(i) + " is not the turn's seat's");
        const MoveResult r = after.apply(move);
        if (!r.ok) return refuse("planned move " + std::to_string(i) + " is refused by the rules");
    }
    return m;
}

}  // namespace

// Sets the fields that readMatch later compares with the options. It belongs before
// startMatchFromDeal, which expects them on the table; takeDiscard and level are not stored there.
void applyOptions(Table& table, const MatchOptions& options) {
    table.finishNum = options.length;
    table.tempMinTotalOpen = options.minimum;
    table.tempIsKatlamali = options.doubling;
}

std::string toJson(const SavedMatch& m) {
    const Table& t = m.table;
    Json out = Json::object();
    out["version"] = kSavedMatchVersion;
    out["id"] = m.id;
    out["seed"] = m.seed;
    out["firstDeal"] = m.firstDeal;
    out["step"] = m.step;
    // Like the turn, phase, hands and totals below, this is derived when written and checked
    // against the table when read.
    out["deal"] = toString(m.deal());
    out["options"] = Json{{"length", m.options.length},
                          {"minimum", m.options.minimum},
                          {"doubling", m.options.doubling},
                          {"takeDiscard", m.options.takeDiscard},
                          {"level", m.options.level}};
    Json names = Json::array();
    for (const std::string& n : m.botNames) names.push_back(n);
    out["botNames"] = names;
    out["turn"] = t.in_game_player_turn;
    out["phase"] = nameOf(kPhaseNames, static_cast<int>(t.phase));
    Json hands = Json::array();
    for (const auto& row : handsPlayed(t)) hands.push_back(row);
    out["hands"] = hands;
    out["totals"] = t.playersTotalPoints;
    out["table"] = nullptr;  // the table's own document goes here, as TableJson writes it
    Json rack = Json::array();
    for (const auto& row : m.rack) rack.push_back(row);
    out["rack"] = rack;
    Json planned = Json::array();
    for (const Move& move : m.plannedMoves) planned.push_back(encodeMove(move));
    out["plannedMoves"] = planned;
    // A name with broken UTF-8 is written with replacement characters, not refused.
    std::string text = out.dump(-1, ' ', false, Json::error_handler_t::replace);
    // Spliced in rather than parsed and written again: it is most of the document. The
    // key cannot occur inside a string, where every quote is escaped.
    constexpr std::string_view kPlace = "\"table\":null";
    // The search relies on the compact dump, which puts no space after the colon; an indented one
    // would not contain this text. The last four characters of the match, the null, are replaced
    // and the key is kept.
    const std::size_t at = text.find(kPlace);
    text.replace(at + kPlace.size() - 4, 4, lumora::toJson(t));
    return text;
}

std::optional<SavedMatch> savedMatchFromJson(std::string_view text, std::string* why) {
    std::string reason;
    std::optional<SavedMatch> match;
    try {
        // Parsing reports bad syntax without throwing, but converting values or allocating memory
        // still may; the catch turns that into a refusal, so a damaged document cannot end the
        // program.
        match = readMatch(text, reason);
    } catch (const std::exception& e) {
        reason = std::string("unreadable document: ") + e.what();
        match.reset();
    }
    // On success *why is left as it was.
    if (!match && why != nullptr) *why = reason.empty() ? "unreadable document" : reason;
    return match;
}

}  // namespace lumora::save
