// The advertising configuration document as the parser reads it, without a download.
#include <gtest/gtest.h>

#include <string>

#include "services/HouseAds.h"

namespace {

using namespace std::string_literals;

TEST(ConfigurationDocument, ANulByteIsRefusedWhereverItStands) {
    struct Row {
        const char* what;
        std::string text;
        bool read;
    };
    // The s suffix keeps the bytes after an embedded NUL; a plain literal would end there and
    // leave a valid document. The last row is a raw string holding the six characters of the
    // escape, with no NUL byte in the text.
    const Row rows[] = {
        {"NUL then garbage", "{\"INTER_Capping\": 120}\0garbage"s, false},
        {"NUL alone after the object", "{\"INTER_Capping\": 120}\0"s, false},
        {"NUL inside a string", "{\"x\": \"a\0b\", \"INTER_Capping\": 120}"s, false},
        {"NUL written as an escape", R"({"x": "a\u0000b", "INTER_Capping": 120})", true},
    };
    for (const Row& row : rows) {
        std::string why;
        // A refusal must come with a reason in why.
        const auto info = HouseAds::Parse(row.text, &why);
        EXPECT_EQ(info.has_value(), row.read) << row.what;
        if (info) {
            EXPECT_EQ(info->INTER_Capping, 120) << row.what;
        } else {
            EXPECT_FALSE(why.empty()) << row.what;
        }
    }
}

}  // namespace
