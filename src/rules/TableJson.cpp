/*
 * Turns a table into JSON text and builds one back from such text, giving a reason when it cannot.
 * Both directions walk the same field lists, with a Writer to fill an object and a Reader that
 * accepts exactly those fields. Text is tested for size and nesting before it is parsed, then for
 * its version, then field by field, and the finished table must still pass Table::check. The first
 * failure ends the reading, and its reason is handed to the caller of fromJson.
 */
#include "rules/TableJson.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

namespace lumora {

namespace {

// Fields keep the order they are listed in, so a saved table reads like the struct.
using Json = nlohmann::ordered_json;

// The position of a name is the enum value it stands for, so the order must follow the enum. The
// names are part of the saved format: after a change to one, tables saved with the old name are
// refused.
constexpr std::array<const char*, 3> kPhaseNames = {"MayDraw", "MayDiscard", "HandOver"};
constexpr std::array<const char*, 3> kSetTypeNames = {"run", "group", "pair"};
// A renumbering of these values stops the build here, where it would otherwise give saved tables
// the wrong names.
static_assert(kSetRun == 0 && kSetGroup == 1 && kSetPair == 2);
static_assert(static_cast<int>(Phase::MayDraw) == 0 && static_cast<int>(Phase::HandOver) == 2);

// A valid document nests four deep (table, meld list, meld, its cards) and is a few
// kilobytes; anything far beyond is refused before it is parsed.
constexpr int kMaxDepth = 8;
constexpr std::size_t kMaxDocument = 256 * 1024;

// ---- The fields, each listed once and used both ways ----
// The visitor is called with (name, field) or, for a field stored as a name, with
// (name, field, names). A field added to Table is one line here.

template <class T, class V>
void tableFields(T& t, V& v) {
    // T is const Table when writing and Table when reading, so one list serves both. The order
    // decides only how the text is written, because the Reader looks fields up by name.
    v("CardsInMainDeck", t.CardsInMainDeck);
    v("card_index", t.card_index);
    v("playerCards", t.playerCards);
    v("GOSTERGE_CARD", t.GOSTERGE_CARD);
    v("player_turn", t.player_turn);
    v("in_game_player_turn", t.in_game_player_turn);
    v("phase", t.phase, kPhaseNames);
    v("takenDiscard", t.takenDiscard);
    v("lastDrawn", t.lastDrawn);
    v("droppedCards", t.droppedCards);
    v("middleCardSetList", t.middleCardSetList);
    v("minTotalOpen", t.minTotalOpen);
    v("minTotalOpenPair", t.minTotalOpenPair);
    v("isPairOpenned", t.isPairOpenned);
    v("isKatlamali", t.isKatlamali);
    v("IS_OPENNED_AND_FINISHED", t.IS_OPENNED_AND_FINISHED);
    v("isClickedCiftButton", t.isClickedCiftButton);
    v("playerData_didOpenned", t.playerData_didOpenned);
    v("playerData_isPair", t.playerData_isPair);
    v("jokersOwed", t.jokersOwed);
    v("tempMinTotalOpen", t.tempMinTotalOpen);
    v("tempIsKatlamali", t.tempIsKatlamali);
    v("finishNum", t.finishNum);
    v("numOfPlayedGame", t.numOfPlayedGame);
    v("playersTotalPoints", t.playersTotalPoints);
    v("playerPointDatas_positive", t.playerPointDatas_positive);
    v("playerPointDatas_negative", t.playerPointDatas_negative);
    v("handEnd", t.handEnd);
}

template <class T, class V>
void meldFields(T& m, V& v) {
    v("cardNumbers", m.cardNumbers);
    v("setType", m.setType, kSetTypeNames);
    v("owner", m.owner);
}

template <class T, class V>
void handEndFields(T& h, V& v) {
    v("ended", h.ended);
    v("finisher", h.finisher);
    v("cardNum", h.cardNum);
}

// ---- Writing ----

Json encode(bool value) {
    return value;
}
Json encode(int value) {
    return value;
}
Json encode(std::int8_t value) {
    return static_cast<int>(value);
}
// Declared ahead so that the container templates below can find them for their items. The
// definitions come after Writer, which they need.
Json encode(const TableMeld& meld);
Json encode(const HandEndRecord& end);

// Nested arrays go through this again for each inner array, so playerCards becomes a list of
// lists. Empty slots are written too, and the reader expects the full N entries.
template <class T, std::size_t N>
Json encode(const std::array<T, N>& items) {
    Json out = Json::array();
    for (const T& item : items) out.push_back(encode(item));
    return out;
}
// Writes just the items the list holds, so the length in the text varies up to N.
template <class T, std::size_t N>
Json encode(const FixedList<T, N>& items) {
    Json out = Json::array();
    for (const T& item : items) out.push_back(encode(item));
    return out;
}

// Holds a reference to the object being filled, which must outlive it. Keys are appended in the
// order of the calls.
struct Writer {
    Json& out;

    template <class T>
    void operator()(const char* name, const T& value) {
        out[name] = encode(value);
    }
    // Written by name; a value with no name (only a table never checked has one) is
    // written as its number, which the reader refuses.
    template <class E, std::size_t N>
    void operator()(const char* name, const E& value, const std::array<const char*, N>& names) {
        const int i = static_cast<int>(value);
        out[name] =
            i >= 0 && i < static_cast<int>(N) ? Json(names[static_cast<std::size_t>(i)]) : Json(i);
    }
};

Json encode(const TableMeld& meld) {
    Json out = Json::object();
    Writer w{out};
    meldFields(meld, w);
    return out;
}
Json encode(const HandEndRecord& end) {
    Json out = Json::object();
    Writer w{out};
    handEndFields(end, w);
    return out;
}

// ---- Reading ----

// Reads the fields of one JSON object; the first fault stops it and is kept in error.
class Reader {
public:
    // The object is kept by reference and must outlive the Reader. The path is put before field
    // names in messages: it is empty for the table itself and "handEnd." for the fields of the
    // hand end.
    Reader(const Json& object, std::string path) : object_(object), path_(std::move(path)) {}

    template <class T>
    void operator()(const char* name, T& field) {
        // After a first error find returns null, so the remaining fields of the list are passed
        // over and keep the values they had.
        if (const Json* j = find(name)) read(*j, field, path_ + name);
    }
    template <class E, std::size_t N>
    void operator()(const char* name, E& field, const std::array<const char*, N>& names) {
        const Json* j = find(name);
        if (j == nullptr) return;
        if (!j->is_string()) return fail(path_ + name + " is not a string");
        const std::string& text = j->get_ref<const std::string&>();
        for (std::size_t i = 0; i < N; ++i) {
            if (text == names[i]) {
                field = static_cast<E>(i);
                return;
            }
        }
        fail(path_ + name + " \"" + text + "\" is not one of its names");
    }

    // After the fields: the object holds no others (a misspelt field is not ignored).
    // `extra` names a key the caller read itself.
    void finish(const char* extra = nullptr) {
        // Must be called after the field list, since names_ is filled by the lookups.
        if (!error.empty()) return;
        const std::size_t expected = names_.size() + (extra != nullptr ? 1 : 0);
        // Each listed name was found by now, so an equal count leaves no room for another key and
        // the search is skipped. A meld lists 3 fields, so an object with 4 keys goes on to find
        // the one to name.
        if (object_.size() == expected) return;
        for (const auto& item : object_.items()) {
            bool known = extra != nullptr && item.key() == extra;
            for (const char* n : names_) known = known || item.key() == n;
            if (!known) return fail("unknown field " + path_ + item.key());
        }
    }

    std::string error;

private:
    void fail(std::string why) {
        if (error.empty()) error = std::move(why);
    }

    const Json* find(const char* name) {
        if (!error.empty()) return nullptr;
        // Recorded for finish. The pointers are stored as they are, which works because the names
        // are string literals.
        names_.push_back(name);
        const auto it = object_.find(name);
        if (it == object_.end()) {
            fail("field " + path_ + name + " is missing");
            return nullptr;
        }
        return &*it;
    }

    bool readInteger(const Json& j, long long low, long long high, long long& out,
                     const std::string& where) {
        // The parser stores integers without a minus sign as unsigned. Comparing before the
        // conversion matters, because a value above the long long range could otherwise turn
        // negative and pass. The lower limit needs no test here, as both callers pass a negative
        // one.
        if (j.is_number_unsigned()) {
            const auto u = j.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(high)) {
                fail(where + " " + std::to_string(u) + " is out of range");
                return false;
            }
            out = static_cast<long long>(u);
            return true;
        }
        // A number with a fraction or an exponent is refused even when its value is whole, such as
        // 5.0.
        if (!j.is_number_integer()) {
            fail(where + " is not an integer");
            return false;
        }
        out = j.get<std::int64_t>();
        if (out < low || out > high) {
            fail(where + " " + std::to_string(out) + " is out of range");
            return false;
        }
        return true;
    }

    void read(const Json& j, bool& out, const std::string& where) {
        if (!j.is_boolean()) return fail(where + " is not true or false");
        out = j.get<bool>();
    }
    void read(const Json& j, int& out, const std::string& where) {
        long long v = 0;
        if (readInteger(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v,
                        where))
            out = static_cast<int>(v);
    }
    // The range is -128 to 127, so 200 is reported and not wrapped to -56.
    void read(const Json& j, std::int8_t& out, const std::string& where) {
        long long v = 0;
        if (readInteger(j, std::numeric_limits<std::int8_t>::min(),
                        std::numeric_limits<std::int8_t>::max(), v, where))
            out = static_cast<std::int8_t>(v);
    }
    template <class T, std::size_t N>
    void read(const Json& j, std::array<T, N>& out, const std::string& where) {
        if (!j.is_array()) return fail(where + " is not a list");
        // An array in the table has a fixed size, so a missing entry is an error and is not filled
        // with a default.
        if (j.size() != N)
            return fail(where + " has " + std::to_string(j.size()) + " entries, not " +
                        std::to_string(N));
        for (std::size_t i = 0; i < N && error.empty(); ++i)
            read(j[i], out[i], where + "[" + std::to_string(i) + "]");
    }
    template <class T, std::size_t N>
    void read(const Json& j, FixedList<T, N>& out, const std::string& where) {
        if (!j.is_array()) return fail(where + " is not a list");
        // Tested before the items are added, so the list is never asked to hold more than its
        // capacity N.
        if (j.size() > N)
            return fail(where + " has " + std::to_string(j.size()) + " entries, more than " +
                        std::to_string(N));
        out.clear();
        for (std::size_t i = 0; i < j.size() && error.empty(); ++i) {
            T item{};
            read(j[i], item, where + "[" + std::to_string(i) + "]");
            // An item that failed to read is still added, but the error ends the loop and
            // readTable drops the whole table.
            out.push_back(item);
        }
    }
    template <class T, class Fields>
    void readObject(const Json& j, T& out, const std::string& where, Fields fields) {
        if (!j.is_object()) return fail(where + " is not an object");
        // The inner Reader has its own names and error, so unknown keys are found for each object
        // separately. Its path grows with the nesting, giving messages such as
        // "middleCardSetList[2].owner is missing", and its error is passed up to this one.
        Reader inner(j, where + ".");
        fields(out, inner);
        inner.finish();
        if (!inner.error.empty()) fail(inner.error);
    }
    void read(const Json& j, TableMeld& out, const std::string& where) {
        readObject(j, out, where, [](TableMeld& m, Reader& r) { meldFields(m, r); });
    }
    void read(const Json& j, HandEndRecord& out, const std::string& where) {
        readObject(j, out, where, [](HandEndRecord& h, Reader& r) { handEndFields(h, r); });
    }

    const Json& object_;
    std::string path_;
    std::vector<const char*> names_;
};

// The deepest nesting of brackets outside strings, stopping once past the limit.
int depthOf(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    // Runs on raw text so that the parser never sees deep nesting. The loop ends at the first
    // bracket past the limit, so 9 is the largest result.
    for (std::size_t i = 0; i < text.size() && deepest <= kMaxDepth; ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so that a quote written as \" does not end the
                // string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            // Closing brackets without a partner take this below zero. Such text is not JSON and
            // the parser refuses it.
            --depth;
        }
    }
    return deepest;
}

std::optional<Table> readTable(std::string_view text, std::string& why) {
    if (text.size() > kMaxDocument) {
        why = "the document is " + std::to_string(text.size()) + " bytes, larger than any table";
        return std::nullopt;
    }
    if (depthOf(text) > kMaxDepth) {
        why = "the document nests deeper than a table";
        return std::nullopt;
    }
    // With exceptions off, a syntax error gives a discarded value, which is tested next.
    const Json doc = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        why = "not a JSON document";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        why = "the document is not an object";
        return std::nullopt;
    }
    // Read before the fields, so that a table of another format is reported by its version and not
    // by the first field that differs.
    const auto version = doc.find("version");
    if (version == doc.end()) {
        why = "the document has no version";
        return std::nullopt;
    }
    // The type is tested as well, because the library would find a number such as 1.0 equal to the
    // integer 1.
    if (!version->is_number_integer() || *version != kTableJsonVersion) {
        why = "version " + version->dump() + " is not " + std::to_string(kTableJsonVersion) +
              ", the one this build reads";
        return std::nullopt;
    }
    Table table;
    Reader reader(doc, "");
    tableFields(table, reader);
    // The version was read above without the Reader, so it is named here or it would count as an
    // unknown field.
    reader.finish("version");
    if (!reader.error.empty()) {
        why = reader.error;
        return std::nullopt;
    }
    // Runs only on a table whose fields were all read, since a partly filled one would give a
    // misleading reason.
    const std::string fault = table.check();
    if (!fault.empty()) {
        why = "not a position the rules can reach: " + fault;
        return std::nullopt;
    }
    return table;
}

}  // namespace

// The table is written as it stands, without a call to check. A table that breaks the rules can be
// written, but fromJson will refuse it.
std::string toJson(const Table& table) {
    Json out = Json::object();
    out["version"] = kTableJsonVersion;
    Writer w{out};
    tableFields(table, w);
    return out.dump();
}

// The reason is written only on failure and only if why is not null; on success *why keeps its old
// value.
std::optional<Table> fromJson(std::string_view text, std::string* why) {
    std::string reason;
    std::optional<Table> table;
    try {
        table = readTable(text, reason);
    } catch (const std::exception& e) {
        // Exceptions thrown while reading end up here, such as a failed allocation, so they reach
        // the caller as a reason like any other failure.
        reason = std::string("unreadable document: ") + e.what();
        table.reset();
    }
    if (!table && why != nullptr) *why = reason.empty() ? "unreadable document" : reason;
    return table;
}

}  // namespace lumora
