// Meld detection of the human's rack, against readings recorded from the game as it
// played before the table model: 3,000 random racks (three rows each) over random
// table melds, in pairs mode or not, with the hand's card count for the add-on marks.
#include <gtest/gtest.h>
#include <zlib.h>

#include <sstream>
#include <string>
#include <vector>

#include "rules/RackReading.h"

namespace lumora {
namespace {

// Replays recorded racks through readRackRow and compares the results as text. recordedLines
// unpacks the data file, and the test walks it in records of twelve lines: a name, the table
// melds, the hand count with the pairs flag, three couples of row and display, then series, pairs
// and counts. numbers turns a comma list into integers, skipping empty items, while joined and
// candidates write results back in the recorded notation. The three rows of a record must share
// one reading, in order, because the last three lines hold totals.
std::vector<int> numbers(const std::string& text) {
    std::vector<int> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        if (!item.empty()) out.push_back(std::stoi(item));
    }
    return out;
}

// The inverse of numbers, as a template because it serves both the card list of a meld and the
// slots of a candidate.
template <class List>
std::string joined(const List& list) {
    std::string s;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) s += ',';
        s += std::to_string(static_cast<int>(list[i]));
    }
    return s;
}

// Writes type:cards@slots for each candidate, with semicolons between them. Cards 44, 31, 5 in
// slots 3, 4, 5 end as :44,31,5@3,4,5, so a wrong slot shows up as well as a wrong card.
std::string candidates(const FixedList<RackCandidate, kMaxMovesMelds>& list) {
    std::string s;
    for (const RackCandidate& c : list) {
        if (!s.empty()) s += ';';
        s += std::to_string(c.meld.setType) + ":" + joined(c.meld.cardNumbers) + "@" +
             joined(c.slots);
    }
    return s;
}

// Returns an empty list if the file cannot be opened, which the count check in the test then
// reports. A line has to fit the buffer with its line end: gzgets would return a longer one in
// pieces, and the count would be off.
std::vector<std::string> recordedLines() {
    std::vector<std::string> lines;
    gzFile f = gzopen(LUMORA_TEST_DATA "/rack_readings.txt.gz", "rb");
    if (f == nullptr) return lines;
    char buffer[4096];
    while (gzgets(f, buffer, sizeof buffer) != nullptr) {
        std::string line(buffer);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        lines.push_back(line);
    }
    gzclose(f);
    return lines;
}

// Strips the key from the front of a line. A line with another key comes back whole in angle
// brackets, so a comparison fails and shows what stood there.
std::string after(const std::string& line, const std::string& key) {
    return line.rfind(key, 0) == 0 ? line.substr(key.size()) : "<" + line + ">";
}

TEST(RackReading, ReadsEveryRecordedRackAsTheGameDid) {
    const std::vector<std::string> lines = recordedLines();
    ASSERT_EQ(lines.size(), 3000u * 12u) << "recorded readings missing";
    for (size_t at = 0; at < lines.size(); at += 12) {
        const std::string& name = lines[at];
        FixedList<TableMeld, kMaxTableMelds> melds;
        // An empty list after the key gives no pass through the loop and so an empty table.
        std::stringstream ml(after(lines[at + 1], "melds "));
        std::string one;
        while (std::getline(ml, one, ';')) {
            TableMeld meld;
            meld.setType = static_cast<std::int8_t>(std::stoi(one.substr(0, 1)));
            // The type is a single digit followed by one separator, so the cards begin at the
            // third character.
            for (int c : numbers(one.substr(2))) meld.cardNumbers.push_back(static_cast<std::int8_t>(c));
            melds.push_back(meld);
        }
        int held = 0;
        int pairs = 0;
        std::sscanf(lines[at + 2].c_str(), "held %d pairs %d", &held, &pairs);

        RackReading reading;
        for (int r = 0; r < 3; ++r) {
            // Rows sit at offsets 3, 5 and 7 of the record, with each display line right after its
            // row.
            const std::string row = after(lines[at + 3 + 2 * r], "row ");
            // Codes stand before the bar and their rack slots after it, in the same order.
            const size_t bar = row.find('|');
            const CardList codes = numbers(row.substr(0, bar));
            const std::vector<int> slots = numbers(row.substr(bar + 1));
            std::vector<CardDisplay> display;
            readRackRow(reading, codes, slots, pairs != 0, melds, held, &display);
            std::string shown;
            for (size_t k = 0; k < display.size(); ++k) {
                if (k) shown += ',';
                shown += std::to_string(display[k].dyeVisible) + "/" +
                         std::to_string(display[k].tintIndex) + "/" +
                         std::to_string(display[k].addOnIcon);
            }
            ASSERT_EQ(shown, after(lines[at + 4 + 2 * r], "display ")) << name << " row " << r;
        }
        ASSERT_EQ(candidates(reading.series), after(lines[at + 9], "series ")) << name;
        ASSERT_EQ(candidates(reading.pairs), after(lines[at + 10], "pairs ")) << name;
        ASSERT_EQ(std::to_string(reading.seriCount) + " " + std::to_string(reading.pairCount) +
                      " " + std::to_string(reading.setCounter),
                  after(lines[at + 11], "counts "))
            << name;
    }
}

}  // namespace
}  // namespace lumora
