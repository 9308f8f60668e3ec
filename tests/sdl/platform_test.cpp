/*
 * Tests the engine's platform services: random numbers, locale, web addresses, reachability,
 * pausing, sound and the headless versions. Services are reached through global accessors such as
 * Rng() and Net(), so a test that installs its own has to take it out again before the object
 * goes. Parsing, mixing and synthesis are fed text or samples directly. The audio tests that open
 * a device ask SDL for its dummy driver, so they need no sound card.
 */
#include "engine/Platform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include "engine/Synth.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/HeadlessPlatform.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlPlatform.h"

namespace {

TEST(RandomSource, StaysInItsHalfOpenRangeAndReplaysFromASeed) {
    engine::GameRandomSource random;
    // Installs a pointer to a local, so ResetPlatform has to run before that local goes out of
    // scope.
    engine::SetPlatform({.random = &random});
    engine::Rng().Seed(101);
    std::vector<int> first;
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = engine::Rng().Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        first.push_back(v);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 7u) << "every value of the range turns up";
    // An empty or reversed range yields the lower bound instead of failing.
    EXPECT_EQ(engine::Rng().Range(5, 5), 5);
    EXPECT_EQ(engine::Rng().Range(5, 2), 5);

    engine::Rng().Seed(101);
    std::vector<int> again;
    for (int i = 0; i < 2000; ++i) again.push_back(engine::Rng().Range(-3, 4));
    EXPECT_EQ(first, again);
    // The installed source is the game's own: both draw from one sequence.
    engine::Rng().Seed(7);
    const int viaPlatform = engine::Rng().Range(0, 1000000);
    lumora::Random::Seed(7);
    EXPECT_EQ(lumora::Random::Range(0, 1000000), viaPlatform);
    engine::ResetPlatform();
}

TEST(Locale, TwoLetterLanguageFromLocaleNames) {
    struct Case {
        const char* locale;
        const char* language;
    };
    // A language is two letters, given back in lower case, followed by the end or a separator such
    // as _ or -. "fil" has three letters and "1x" a digit, so both give nothing, as do the C and
    // POSIX locales.
    const Case cases[] = {
        {"tr_TR.UTF-8", "tr"}, {"de-DE", "de"},      {"FR", "fr"},
        {"es", "es"},          {"en_US@euro", "en"}, {"C", ""},
        {"C.UTF-8", ""},       {"POSIX", ""},        {"", ""},
        {"fil_PH", ""},        {"1x", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::LanguageFromLocale(c.locale), c.language) << c.locale;
    }
}

TEST(Locale, EnvironmentPrecedenceIsLcAllThenLcMessagesThenLang) {
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::string> saved;
    // The byte 1 marks a variable that was not set at all, which an empty string could not tell
    // from one set to empty.
    for (const char* n : names) saved.push_back(std::getenv(n) ? std::getenv(n) : "\x01");
    setenv("LANG", "de_DE.UTF-8", 1);
    setenv("LC_MESSAGES", "fr_FR", 1);
    setenv("LC_ALL", "tr_TR", 1);
    EXPECT_EQ(engine::sdl::LanguageFromEnvironment(), "tr");
    // Each removal uncovers the next variable in line: tr from LC_ALL, then fr from LC_MESSAGES,
    // then de from LANG.
    unsetenv("LC_ALL");
    EXPECT_EQ(engine::sdl::LanguageFromEnvironment(), "fr");
    setenv("LC_MESSAGES", "", 1);  // set but empty counts as unset
    EXPECT_EQ(engine::sdl::LanguageFromEnvironment(), "de");
    unsetenv("LANG");
    unsetenv("LC_MESSAGES");
    EXPECT_EQ(engine::sdl::LanguageFromEnvironment(), "");
    for (size_t i = 0; i < 3; ++i) {
        // All three are unset by now, so a variable that was missing at the start needs nothing
        // more.
        if (saved[i] != "\x01") setenv(names[i], saved[i].c_str(), 1);
    }
}

TEST(WebUrl, OnlyHttpAndHttpsWithAHostPass) {
    for (const char* good :
         {"http://example.com", "https://a.b/c?d=e#f", "HTTPS://X.Y", "http://127.0.0.1:8080/"}) {
        EXPECT_TRUE(engine::IsWebUrl(good)) << good;
    }
    // Besides foreign schemes this covers a missing host, a single slash, a space, a line break, a
    // leading dash and the empty string.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "ftp://a.b", "http://",
                            "https:///path", "http:/a.b", "market://details?id=x", "http://a b",
                            "https://a.b/\ncmd", "-http://a.b", ""}) {
        EXPECT_FALSE(engine::IsWebUrl(bad)) << bad;
    }
    engine::sdl::SdlPlatform platform;
    EXPECT_FALSE(platform.OpenURL("file:///etc/passwd"));
}

TEST(Reachability, NeedsAnUpDefaultRouteOffLoopback) {
    // The columns follow Linux's /proc/net/route, with addresses and flags in hex. A default route
    // has destination and mask 0, and the lowest flag bit means the route is up: 0003 has it, 0002
    // does not.
    const std::string v4Header =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    const std::string v4Default = v4Header +
                                  "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
                                  "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
    const std::string v4LocalOnly =
        v4Header + "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
    const std::string v4DefaultDown =
        v4Header + "eth0\t00000000\t0102A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n";
    const std::string zeros(32, '0');
    // In the IPv6 table the default route is an all-zero destination with prefix length 00, and
    // the flags stand just before the interface name: 00000003 has the up bit.
    const std::string v6Default =
        zeros + " 00 " + zeros +
        " 00 fe800000000000000000000000000001 00000400 00000001 00000000 00000003     eth0\n";
    // Also an all-zero destination, but on lo and with the lowest flag bit clear, so it must not
    // count as a way out.
    const std::string v6Unreachable =
        zeros + " 00 " + zeros + " 00 " + zeros + " ffffffff 00000001 00000000 00200200       lo\n";

    EXPECT_TRUE(engine::sdl::HasDefaultRoute(v4Default, ""));
    EXPECT_FALSE(engine::sdl::HasDefaultRoute(v4LocalOnly, ""));
    EXPECT_FALSE(engine::sdl::HasDefaultRoute(v4DefaultDown, ""));
    EXPECT_TRUE(engine::sdl::HasDefaultRoute(v4LocalOnly, v6Default));
    EXPECT_FALSE(engine::sdl::HasDefaultRoute(v4LocalOnly, v6Unreachable));
    EXPECT_FALSE(engine::sdl::HasDefaultRoute("", ""));
}

TEST(InertPlatform, AnswersSafelyBeforeABackendIsInstalled) {
    engine::ResetPlatform();
    EXPECT_EQ(engine::Device().Language(), "");
    EXPECT_FALSE(engine::Device().OpenURL("https://example.com"));
    EXPECT_FALSE(engine::Net().InternetReachable());
    bool failed = false;
    engine::Net().HttpGet("https://example.com",
                          [&](const engine::HttpResult& r) { failed = !r.ok; });
    EXPECT_FALSE(failed) << "not before the pump";
    // Even the refusal is delivered through Pump, which returns the number of callbacks it ran, so
    // callers see the same order of events with or without a backend.
    EXPECT_EQ(engine::Net().Pump(), 1);
    EXPECT_TRUE(failed);
    engine::Sound().SetMasterVolume(3.0f);
    EXPECT_EQ(engine::Sound().MasterVolume(), 1.0f);
    engine::Sound().Play(engine::sounds::Click);
}

TEST(PauseHook, ReportsOnlyChangesOfStateInsideTheFrame) {
    engine::HeadlessBackend backend;
    std::vector<bool> seen;
    engine::SetPauseHandler([&](bool paused) { seen.push_back(paused); });
    engine::NotifyPause(true);
    engine::NotifyPause(true);  // focus lost and minimised: one pause
    EXPECT_TRUE(engine::IsPaused());
    engine::NotifyPause(false);
    engine::NotifyPause(false);
    // NotifyPause changes the state at once but leaves the handler for the next Step, so nothing
    // has been called yet.
    EXPECT_TRUE(seen.empty());
    backend.Step();
    // Four notices give two calls: the repeats are dropped, but the pause is still reported
    // although it was over before the frame began.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    // The handler refers to the local seen, so it is removed before that goes out of scope.
    engine::SetPauseHandler({});
    engine::NotifyPause(true);  // no handler: still tracked, nothing called
    backend.Step();
    EXPECT_TRUE(engine::IsPaused());
    // The pause state is global; it is cleared so that the next test does not start paused.
    engine::NotifyPause(false);
}

TEST(SdlPlatform, DescribesTheDevice) {
    engine::sdl::SdlPlatform platform;
    const std::string os = platform.OperatingSystem();
    EXPECT_EQ(os.rfind("Linux ", 0), 0u) << os;
    EXPECT_NE(os.find(" / "), std::string::npos) << os;
    EXPECT_FALSE(platform.IsAndroid());

    // The locale variables decide on Linux; a bare "C" locale names no language.
    const char* saved = std::getenv("LC_ALL");
    // Copied, because the pointer from getenv may no longer be valid once setenv changes the
    // variable.
    const std::string savedValue = saved ? saved : "";
    unsetenv("LANGUAGE");
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    EXPECT_EQ(platform.Language(), "de");
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(platform.Language(), "");
    if (saved) {
        setenv("LC_ALL", savedValue.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
}

TEST(SdlAudio, VolumeIsKeptAndSilenceMutesEffects) {
    // The dummy driver plays without a sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::sdl::SdlAudio audio;
    audio.SetMasterVolume(0.5f);  // before the device opens: kept for when it does
    if (!audio.Open()) GTEST_SKIP() << "no dummy audio driver";
    EXPECT_EQ(audio.MasterVolume(), 0.5f);
    // Volumes are clamped to 0..1: 2 becomes 1 and -1 becomes 0. NaN compares false with
    // everything, so a plain range check would let it through; it has to come out as 0.
    for (auto [set, want] : {std::pair{2.0f, 1.0f}, {-1.0f, 0.0f}, {NAN, 0.0f}, {0.25f, 0.25f}}) {
        audio.SetMasterVolume(set);
        EXPECT_EQ(audio.MasterVolume(), want) << set;
    }
    audio.SetMasterVolume(0.0f);
    audio.Play(engine::sounds::Chime);
    EXPECT_EQ(audio.Playing(), 0);
    audio.SetMasterVolume(1.0f);
    audio.Play(engine::sounds::Chime);
    audio.Play("no such sound");
    EXPECT_EQ(audio.Playing(), 1);
    for (auto name : engine::sounds::All) audio.Play(name);  // every effect was made
    EXPECT_EQ(audio.Playing(), 1 + static_cast<int>(std::size(engine::sounds::All)));
    // Twice as many requests as there are voices, so the pool must fill up whatever was already
    // sounding.
    for (int i = 0; i < 2 * engine::sdl::SdlAudio::kVoices; ++i) audio.Play(engine::sounds::Chime);
    EXPECT_EQ(audio.Playing(), engine::sdl::SdlAudio::kVoices) << "extra effects are dropped";
    audio.Close();
    EXPECT_EQ(audio.Playing(), 0);
    unsetenv("SDL_AUDIODRIVER");
}

TEST(SdlAudio, EffectsPlayedWhileTheDeviceOpensInTheBackgroundStartOnceItIsOpen) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::sdl::SdlAudio audio;
    audio.OpenInBackground();
    audio.SetMasterVolume(0.5f);  // never waits for the device
    audio.Play(engine::sounds::Chime);
    audio.Play(engine::sounds::Chime);
    if (!audio.IsOpen()) GTEST_SKIP() << "no dummy audio driver";
    EXPECT_EQ(audio.MasterVolume(), 0.5f);
    // The two effects asked for earlier were held back; this Poll starts them, and the next one
    // must find nothing left to start.
    audio.Poll();  // the next frame
    EXPECT_EQ(audio.Playing(), 2) << "neither effect is lost";
    audio.Poll();
    EXPECT_EQ(audio.Playing(), 2) << "nor played twice";
    audio.Close();
    unsetenv("SDL_AUDIODRIVER");
}

TEST(SdlAudio, VoicesAreMixedOnBothSidesAtTheVolumeAndSaturate) {
    using engine::sdl::Voice;
    // Two loud voices add up to 60000 and two low ones to -60000, both outside int16_t, so the mix
    // has to stop at 32767 and -32768. quiet has only three samples, which leaves the fourth frame
    // at 0.
    const std::vector<int16_t> loud(4, 30000), quiet{1000, -1000, 2000}, low(4, -30000);
    struct Case {
        const char* what;
        std::vector<const std::vector<int16_t>*> samples;
        float volume;
        std::vector<int16_t> left;  // the first four frames; the right side is the same
        size_t remaining;           // voices still sounding after them
    };
    const Case cases[] = {
        {"one voice, full", {&quiet}, 1.0f, {1000, -1000, 2000, 0}, 0},
        {"half volume", {&quiet}, 0.5f, {500, -500, 1000, 0}, 0},
        {"two add up", {&quiet, &quiet}, 1.0f, {2000, -2000, 4000, 0}, 0},
        {"clipped high", {&loud, &loud}, 1.0f, {32767, 32767, 32767, 32767}, 0},
        {"clipped low", {&low, &low}, 1.0f, {-32768, -32768, -32768, -32768}, 0},
        {"silent", {&quiet}, 0.0f, {0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Voice> voices;
        for (const auto* s : c.samples) voices.push_back({s, 0});
        std::vector<int16_t> out(8, 0);
        engine::sdl::MixVoices(voices, c.volume, out.data(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(out[2 * i], c.left[i]) << "frame " << i;
            EXPECT_EQ(out[2 * i + 1], c.left[i]) << "frame " << i;
        }
        // A voice goes as soon as its last sample is used, even when it ends exactly with the
        // buffer, as the four-sample ones do, and at volume 0 too.
        EXPECT_EQ(voices.size(), c.remaining);
    }
    // A long effect goes on where the last buffer stopped.
    const std::vector<int16_t> ramp{1, 2, 3, 4, 5};
    std::vector<Voice> voices{{&ramp, 0}};
    std::vector<int16_t> out(4, 0);
    engine::sdl::MixVoices(voices, 1.0f, out.data(), 2);
    ASSERT_EQ(voices.size(), 1u);
    out.assign(4, 0);
    // The first call used samples 1 and 2, so this one writes 3 and 4, each on both sides. Sample
    // 5 is left, so the voice stays.
    engine::sdl::MixVoices(voices, 1.0f, out.data(), 2);
    EXPECT_EQ(out, (std::vector<int16_t>{3, 3, 4, 4}));
    EXPECT_EQ(voices.size(), 1u);
}

TEST(Synth, EffectsAreAudibleBoundedAndEndSilently) {
    for (auto name : engine::sounds::All) {
        SCOPED_TRACE(std::string(name));
        const auto samples = engine::SynthesizeEffect(name, 44100);
        ASSERT_GT(samples.size(), 441u);              // longer than 10 ms
        ASSERT_LT(samples.size(), 44100u * 12 / 10);  // short: 1.2 s at most
        int peak = 0;
        for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 16000);
        EXPECT_LT(peak, 32000) << "headroom left, nothing clipped";
        EXPECT_LT(std::abs(samples.back()), 200) << "ends without a click";
        EXPECT_EQ(engine::SynthesizeEffect(name, 44100), samples) << "deterministic";
    }
    EXPECT_TRUE(engine::SynthesizeEffect("nope", 44100).empty());

    // No two effects alike: over their common length the waves are far from the same
    // (one effect with a different tail would correlate near 1).
    const auto& all = engine::sounds::All;
    for (size_t i = 0; i < std::size(all); ++i) {
        for (size_t j = i + 1; j < std::size(all); ++j) {
            SCOPED_TRACE(std::string(all[i]) + " / " + std::string(all[j]));
            EXPECT_NE(all[i], all[j]);
            const auto a = engine::SynthesizeEffect(all[i], 44100);
            const auto b = engine::SynthesizeEffect(all[j], 44100);
            // ab / sqrt(aa * bb) is the normalised correlation: 1 for the same wave at any
            // loudness, near 0 for unrelated ones. Doubles are needed, since sums of products of
            // 16-bit samples soon pass the range of int.
            double ab = 0, aa = 0, bb = 0;
            for (size_t k = 0; k < std::min(a.size(), b.size()); ++k) {
                ab += static_cast<double>(a[k]) * b[k];
                aa += static_cast<double>(a[k]) * a[k];
                bb += static_cast<double>(b[k]) * b[k];
            }
            EXPECT_LT(std::abs(ab) / std::sqrt(aa * bb), 0.8);
        }
    }
}

}  // namespace

namespace {

// A long headless run plays hundreds of sounds a match: the record keeps the latest
// ones and a count per sound, in bounded memory.
TEST(HeadlessPlatform, TheSoundRecordStaysBoundedAndCountsEverySound) {
    engine::HeadlessPlatform platform;
    constexpr long long kPlays = 300000;
    // Every third play is a draw, starting with i = 0: 100000 draws and 200000 clicks. The last
    // three, i = 299997 to 299999, are draw, click, click, which the checks from the end rely on.
    for (long long i = 0; i < kPlays; ++i) platform.Play(i % 3 == 0 ? "draw" : "click");
    platform.Play("chime");
    // The record may grow to twice the recent count, which leaves room for trimming in batches,
    // but must not hold fewer than that count after so many plays.
    EXPECT_LE(platform.playedSounds.size(), 2 * engine::HeadlessPlatform::kRecentSounds);
    ASSERT_GE(platform.playedSounds.size(), engine::HeadlessPlatform::kRecentSounds);
    EXPECT_EQ(platform.playedSounds.back(), "chime");
    EXPECT_EQ(platform.playedSounds.end()[-2], "click");  // the order of the latest is kept
    EXPECT_EQ(platform.playedSounds.end()[-3], "click");
    EXPECT_EQ(platform.playedSounds.end()[-4], "draw");
    EXPECT_EQ(platform.PlayedCount("draw"), kPlays / 3);
    EXPECT_EQ(platform.PlayedCount("click"), kPlays - kPlays / 3);
    EXPECT_EQ(platform.PlayedCount("chime"), 1);
    EXPECT_EQ(platform.PlayedCount("laydown"), 0);
}

TEST(HeadlessPlatform, StandsInWithPresetAnswersAndRecordsRequests) {
    // Declared outside the block, so the source outlives the platform it is installed with.
    engine::GameRandomSource random;
    {
        engine::HeadlessPlatform platform;
        platform.Install(&random);
        platform.language = "tr";
        // Answers are preset by address; the address without one gets the error text "no
        // response".
        platform.SetResponse("https://config.example/ads.json", {true, 200, "{}", ""});
        EXPECT_EQ(engine::Device().Language(), "tr");

        std::vector<std::string> answers;
        engine::Net().HttpGet("https://config.example/ads.json",
                              [&](const engine::HttpResult& r) { answers.push_back(r.body); });
        engine::Net().HttpGet("https://unknown.example/",
                              [&](const engine::HttpResult& r) { answers.push_back(r.error); });
        EXPECT_TRUE(answers.empty()) << "answered from the pump, like the real download";
        EXPECT_EQ(engine::Net().Pump(), 2);
        EXPECT_EQ(answers, (std::vector<std::string>{"{}", "no response"}));

        int quits = 0, stays = 0;
        engine::Alert alert{"Lumora", "?", "Evet", "Hayır", [&] { ++quits; }, [&] { ++stays; }};
        // With the answer left at its default this alert runs the second callback, and the next
        // one, set to Positive, runs the first; each is therefore called once.
        engine::Dialog().ShowAlert(alert);
        platform.alertAnswer = engine::HeadlessPlatform::AlertAnswer::Positive;
        engine::Dialog().ShowAlert(alert);
        EXPECT_EQ(quits, 1);
        EXPECT_EQ(stays, 1);
        EXPECT_EQ(platform.shownAlerts.size(), 2u);

        engine::Sound().Play(engine::sounds::Click);
        engine::Sound().SetMasterVolume(0.0f);
        engine::Sound().Play(engine::sounds::Chime);  // muted: not heard
        EXPECT_EQ(platform.playedSounds, (std::vector<std::string>{"click"}));

        // A refused address is not recorded, so openedUrls holds only the second one.
        EXPECT_FALSE(engine::Device().OpenURL("javascript:alert(1)"));
        EXPECT_TRUE(engine::Device().OpenURL("https://example.com/"));
        EXPECT_EQ(platform.openedUrls, (std::vector<std::string>{"https://example.com/"}));
    }
    // Gone with the stand-in: the inert services answer again.
    EXPECT_EQ(engine::Device().Language(), "");
    EXPECT_EQ(engine::Net().Pump(), 0);
}

}  // namespace
