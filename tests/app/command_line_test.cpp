/*
 * Feeds argument lists to ParseCommandLine and checks the CommandLine that comes back. An accepted
 * line leaves exitCode unset and fills the options; a line that ends the program sets exitCode and
 * carries a message. Two tables hold the bulk of the cases, pairing an argument list either with a
 * check on the options or with a text the message must contain. Both loops build their arguments
 * through parse() and trace the joined line, so a failure shows which row it came from.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/AppOptions.h"

namespace {

// Puts a program name in front, as the parser gets its arguments in the layout of main. The
// pointers are collected after the insert, which may move the strings, and they point into args,
// which lives until the call returns. The array has no closing null pointer, so the parser has to
// go by the count.
CommandLine parse(std::vector<std::string> args) {
    args.insert(args.begin(), "lumora");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// The check runs once the line is known to be accepted. An ASSERT inside it leaves just the
// lambda, and the loop goes on with the next row.
struct Accepted {
    std::vector<std::string> args;
    std::function<void(const AppOptions&)> check;
};

TEST(CommandLine, AcceptedLinesSetTheirFields) {
    const std::vector<Accepted> rows = {
        {{},
         [](const AppOptions& o) {
             EXPECT_FALSE(o.seed);
             EXPECT_EQ(o.matches, 0);
             EXPECT_FALSE(o.headless || o.watch || o.autoplay || o.engineDemo);
             // The delay has its default of one second even when no screenshot was asked for.
             EXPECT_EQ(o.screenshotAfter, 1.0);
             EXPECT_EQ(o.dataDir, "");
             EXPECT_EQ(o.adConfigUrl, "");
             EXPECT_EQ(o.bots, "");
         }},
        {{"--headless", "--watch", "--bots", "hard"},
         [](const AppOptions& o) { EXPECT_EQ(o.bots, "hard"); }},
        {{"--bots=easy"}, [](const AppOptions& o) { EXPECT_EQ(o.bots, "easy"); }},
        {{"--seed", "0"}, [](const AppOptions& o) { EXPECT_EQ(o.seed, 0u); }},
        {{"--seed=18446744073709551615"},
         [](const AppOptions& o) { EXPECT_EQ(o.seed, 18446744073709551615u); }},
        {{"--data-dir", "/tmp/a b"}, [](const AppOptions& o) { EXPECT_EQ(o.dataDir, "/tmp/a b"); }},
        {{"--headless", "--watch", "--matches", "100000"},
         [](const AppOptions& o) {
             EXPECT_TRUE(o.headless && o.watch && !o.autoplay);
             // The largest count accepted; 100001 stands among the refused lines.
             EXPECT_EQ(o.matches, 100000);
         }},
        {{"--autoplay", "--headless", "--matches", "1"},
         [](const AppOptions& o) {
             EXPECT_TRUE(o.headless && o.autoplay && !o.watch);
             EXPECT_EQ(o.matches, 1);
         }},
        {{"--watch", "--matches", "3", "--screenshot", "w.png", "--after", "0"},
         [](const AppOptions& o) {
             EXPECT_TRUE(o.watch);
             EXPECT_EQ(o.screenshot, "w.png");
             // Both ends of the range belong to it: 0 here and 3600 in the next row, while -1 and
             // 3600.5 are refused below.
             EXPECT_EQ(o.screenshotAfter, 0.0);
         }},
        {{"--screenshot", "g.png", "--after", "3600"},
         [](const AppOptions& o) {
             EXPECT_FALSE(o.engineDemo);
             EXPECT_EQ(o.screenshotAfter, 3600.0);
         }},
        {{"--deal", "#3F9A-2"},
         [](const AppOptions& o) {
             // ASSERT, because the next line dereferences the value.
             ASSERT_TRUE(o.deal);
             // The characters before the dash are base 32 digits: 3F9A is 98304 + 15360 + 288 + 10
             // = 113962, and the 2 after the dash is the second member. The next row shows that
             // the # may be left out, that fewer digits will do and that lower case is read too:
             // z8 is 31 * 32 + 8 = 1000.
             EXPECT_EQ(*o.deal, (lumora::save::DealNumber{3 * 32768 + 15 * 1024 + 9 * 32 + 10, 2}));
             EXPECT_FALSE(o.seed);
         }},
        {{"--headless", "--watch", "--deal=z8-7"},
         [](const AppOptions& o) { EXPECT_EQ(o.deal, (lumora::save::DealNumber{1000, 7})); }},
        {{"--engine-demo", "--screenshot", "d.png", "--after", "2.5", "--seed", "7", "--data-dir",
          "d"},
         [](const AppOptions& o) {
             EXPECT_TRUE(o.engineDemo);
             EXPECT_EQ(o.screenshotAfter, 2.5);
             EXPECT_EQ(o.seed, 7u);
             EXPECT_EQ(o.dataDir, "d");
         }},
        {{"--ad-config-url", "https://example.org/ads.json"},
         [](const AppOptions& o) { EXPECT_EQ(o.adConfigUrl, "https://example.org/ads.json"); }},
        {{"--ad-config-url", "HTTP://127.0.0.1:8080/c"},
         [](const AppOptions& o) { EXPECT_EQ(o.adConfigUrl, "HTTP://127.0.0.1:8080/c"); }},
    };
    for (const Accepted& row : rows) {
        const CommandLine cl = parse(row.args);
        std::string line;
        for (const std::string& a : row.args) line += a + ' ';
        SCOPED_TRACE(line);
        // A refused line ends the whole test here, since its options would tell nothing.
        ASSERT_FALSE(cl.exitCode) << cl.message;
        row.check(cl.options);
    }
}

// A line that must end in a usage error.
struct Refused {
    std::vector<std::string> args;
    std::string named;  // what the one-line message must name
};

// The rows sit just outside the limits or break the form of a value. 18446744073709551616 is one
// above the largest 64-bit seed, and 12abc or 1s must be refused whole, not read up to the first
// letter. Others pair options that exclude each other or leave out one that is needed.
TEST(CommandLine, RefusedLinesNameTheAllowedValues) {
    const std::string seedRange = "from 0 to 18446744073709551615";
    const std::vector<Refused> rows = {
        {{"--seed", "-1"}, seedRange},
        {{"--seed", "99999999999999999999999"}, seedRange},
        {{"--seed", "18446744073709551616"}, seedRange},
        {{"--seed", "12abc"}, seedRange},
        {{"--seed", ""}, seedRange},
        {{"--seed", " 5"}, seedRange},
        {{"--matches", "0"}, "from 1 to 100000"},
        {{"--matches", "100001"}, "from 1 to 100000"},
        {{"--matches", "-1"}, "from 1 to 100000"},
        {{"--matches", "99999999999999999999"}, "from 1 to 100000"},
        {{"--screenshot", "a.png", "--after", "-1"}, "from 0 to 3600"},
        {{"--screenshot", "a.png", "--after", "3600.5"}, "from 0 to 3600"},
        {{"--screenshot", "a.png", "--after", "nan"}, "from 0 to 3600"},
        {{"--screenshot", "a.png", "--after", "inf"}, "from 0 to 3600"},
        {{"--screenshot", "a.png", "--after", "1e999"}, "from 0 to 3600"},
        {{"--screenshot", "a.png", "--after", "1s"}, "from 0 to 3600"},
        {{"--after", "2"}, "--after needs --screenshot"},
        {{"--headless"}, "--headless needs --watch or --autoplay"},
        {{"--headless", "--watch", "--screenshot", "a.png"}, "not with --headless"},
        {{"--headless", "--engine-demo"}, "not with --engine-demo"},
        {{"--headless", "--watch", "--engine-demo"}, "not with --engine-demo"},
        {{"--watch", "--autoplay"}, "--watch and --autoplay"},
        {{"--engine-demo", "--autoplay"}, "not with --engine-demo"},
        {{"--engine-demo", "--matches", "2"}, "not with --engine-demo"},
        {{"--engine-demo", "--ad-config-url", "https://a.b/c"}, "not with --engine-demo"},
        {{"--ad-config-url", "file:///etc/passwd"}, "http:// or https://"},
        {{"--ad-config-url", "https://"}, "http:// or https://"},
        {{"--ad-config-url", "example.org/c.json"}, "http:// or https://"},
        {{"--ad-config-url", "https://a.b/x y"}, "http:// or https://"},
        {{"--bots", "expert"}, "easy"},
        {{"--bots", "hard", "--engine-demo"}, "not with --engine-demo"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--screenshot", ""}, "--screenshot"},
        {{"--seed"}, "--seed"},
        {{"--volume", "3"}, "--volume"},
        {{"stray"}, "stray"},
        {{"--deal", "#3F9A"}, "reads like #3F9A-2"},
        {{"--deal", "#3F9A-0"}, "1 to 99"},
        {{"--deal", "#3F9A-2", "--seed", "4"}, "not with --seed"},
        {{"--deal", "#3F9A-2", "--engine-demo"}, "not with --engine-demo"},
    };
    for (const Refused& row : rows) {
        const CommandLine cl = parse(row.args);
        std::string line;
        for (const std::string& a : row.args) line += a + ' ';
        SCOPED_TRACE(line);
        // ASSERT, as the exit code is dereferenced next.
        ASSERT_TRUE(cl.exitCode);
        EXPECT_EQ(*cl.exitCode, kUsageErrorExit);
        // Looks for a part of the message, so the wording around it may change freely.
        EXPECT_NE(cl.message.find(row.named), std::string::npos) << cl.message;
        EXPECT_EQ(cl.message.find('\n'), std::string::npos) << cl.message;
    }
}

// The bad seed holds a line break, an escape character and 200 nines. The message may contain
// neither control character and must stay under 200 characters, so it cannot repeat the value in
// full.
TEST(CommandLine, EchoedValuesStayOnOneLine) {
    const CommandLine cl = parse({"--seed", "1\n2\x1b[31m" + std::string(200, '9')});
    ASSERT_TRUE(cl.exitCode);
    EXPECT_EQ(cl.message.find('\n'), std::string::npos);
    EXPECT_EQ(cl.message.find('\x1b'), std::string::npos);
    EXPECT_LT(cl.message.size(), 200u);
}

// Help also sets an exit code, since the program ends there, but it is 0 instead of the usage
// error.
TEST(CommandLine, HelpExitsCleanlyAndListsEveryOption) {
    const CommandLine cl = parse({"--help"});
    ASSERT_TRUE(cl.exitCode);
    EXPECT_EQ(*cl.exitCode, 0);
    // Written out by hand: a new option is checked here once its name is added.
    for (const char* option :
         {"--seed", "--data-dir", "--headless", "--watch", "--autoplay", "--matches",
          "--screenshot", "--after", "--ad-config-url", "--engine-demo", "--deal", "--bots"}) {
        EXPECT_NE(cl.message.find(option), std::string::npos) << option;
    }
}

}  // namespace
