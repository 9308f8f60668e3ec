#include <gtest/gtest.h>

#include "FromStatics.h"
#include "rules/Table.h"
#include "rules/TableBuilder.h"
#include "rules/TableJson.h"

namespace lumora::testing {
namespace {

TEST(SelfPlayPositions, Probe) {
    int n = 0, bad = 0;
    std::uint64_t seed = 1;
    for (int length : {1, 3, 5, 7})
    for (int minimum : {51, 71, 81, 101})
    for (bool doubling : {false, true})
    for (bool take : {false, true}) {
    SelfPlayConfig c;
    c.seed = seed; c.matches = 8; c.length = length; c.minimum = minimum; c.takeDiscard = take; c.doubling = doubling;
    seed += 1000;
    std::string failure = playSelfPlay(c, [&](const StaticsImage& s) {
        ++n;
        const Table t = tableOf(s);
        const std::string why = t.check();
        if (!why.empty() && bad++ < 20) ADD_FAILURE() << why << " " << length << " " << minimum << doubling << take;
        std::string err;
        auto back = fromJson(toJson(t), &err);
        if (why.empty() && (!back || !(*back == t))) ADD_FAILURE() << "json " << err;
    });
    EXPECT_EQ(failure, "");
    }
    printf("%d positions, %d bad\n", n, bad);
}

}  // namespace
}  // namespace lumora::testing
