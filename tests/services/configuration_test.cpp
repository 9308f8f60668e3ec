/*
 * Downloads the advertising configuration over real HTTP from a loopback server and checks what
 * each reply makes AdManager do: a readable document leads to the consent step, anything else
 * starts ads without it. HouseAds makes the request, Net().Pump() and backend.Step() carry the
 * answer back on the test's thread, and the outcome is read from the flags of both components. The
 * AdManager is created before the holder, so it is there when the answer arrives.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "LoopbackServer.h"
#include "ServicesFixture.h"
#include "engine/sdl/SdlPlatform.h"

using namespace std::chrono_literals;

namespace {

// The configuration download against the test's own server, through the desktop's
// HTTP client, with short limits so the slow cases end quickly.
class Configuration : public ServicesTest {
protected:
    // The base SetUp installs the headless platform, so it runs before the real HTTP client is put
    // in as the network.
    void SetUp() override {
        ServicesTest::SetUp();
        engine::sdl::HttpClient::Limits limits;
        limits.timeout = 1500ms;
        // 65,536 bytes. The nested row is about 60,000 bytes and passes, while the 10 MB row,
        // 10,485,760 characters of padding, is over the limit.
        limits.maxBodyBytes = 64 * 1024;
        network = std::make_unique<engine::sdl::SdlPlatform>(limits);
        engine::PlatformServices services;
        services.network = network.get();
        engine::SetPlatform(services);
        ads = host->AddComponent<AdManager>();
    }
    void TearDown() override {
        // The platform holds a plain pointer to network, which dies with the fixture, so it is
        // taken out first.
        engine::ResetPlatform();
        ServicesTest::TearDown();
    }

    // Frames as the game loop runs them, until the download has been answered.
    HouseAds* download(const std::string& url) {
        auto* house = engine::GameObject::Create("HouseAds")->AddComponent<HouseAds>(url);
        // At least 2000 times 2 ms, or 4 s, which outlasts the 1.5 s timeout: even a silent server
        // gets its failure reported. The bound keeps a lost answer from hanging the test, so
        // callers check isInfoLoaded themselves.
        for (int i = 0; i < 2000 && !house->isInfoLoaded; ++i) {
            engine::Net().Pump();
            backend.Step();
            std::this_thread::sleep_for(2ms);
        }
        return house;
    }

    std::unique_ptr<engine::sdl::SdlPlatform> network;
    AdManager* ads = nullptr;
};

// One reply and the gap it must lead to. A refused document is marked 0, though the holder itself
// then keeps 181.
struct Served {
    const char* name;
    LoopbackServer::Handler handler;
    int capping;  // 0: refused, the failed-download behaviour
};

TEST_F(Configuration, EachDocumentEitherConfiguresTheGapOrStartsAdsWithoutConsent) {
    using S = LoopbackServer;
    // An accepted document without the key also ends at 181, so the gap alone cannot tell it from
    // a refusal; the flags checked in the loop do.
    const std::vector<Served> rows = {
        {"a valid document", S::respond(200, R"({"INTER_Capping": 120})"), 120},
        {"181 is allowed", S::respond(200, R"({"INTER_Capping": 181, "param1": 3})"), 181},
        {"missing keys keep the initial values", S::respond(200, "{}"), 181},
        {"unknown keys are ignored", S::respond(200, R"({"x": [1, {"y": null}], "INTER_Capping": -1})"), -1},
        {"empty", S::respond(200, ""), 0},
        {"not JSON", S::respond(200, "<html>hello</html>"), 0},
        {"a JSON array", S::respond(200, R"([{"INTER_Capping": 120}])"), 0},
        {"a number as text", S::respond(200, R"({"INTER_Capping": "120"})"), 0},
        {"1e99", S::respond(200, R"({"INTER_Capping": 1e99})"), 0},
        {"a fraction", S::respond(200, R"({"INTER_Capping": 120.5})"), 0},
        {"more than an int", S::respond(200, R"({"INTER_Capping": 3000000000})"), 0},
        {"-5", S::respond(200, R"({"INTER_Capping": -5})"), 0},
        {"null", S::respond(200, R"({"INTER_Capping": null})"), 0},
        {"a flag that is not a bool", S::respond(200, R"({"Admost_Banner": 1})"), 0},
        {"cut off", S::respond(200, R"({"INTER_Capping": 12)"), 0},
        {"a deeply nested unknown key", S::respond(200, "{\"a\":" + std::string(30000, '[') + std::string(30000, ']') + "}"), 181},
        {"10 MB", S::respond(200, "{\"pad\":\"" + std::string(10 << 20, 'a') + "\"}"), 0},
        {"an error status with a good body", S::respond(404, R"({"INTER_Capping": 120})"), 0},
        {"a server that never answers", S::silent(), 0},
        {"a redirect to another scheme", S::redirect("file:///etc/passwd"), 0},
        {"a redirect to ftp", S::redirect("ftp://127.0.0.1/c.json"), 0},
    };
    for (const Served& row : rows) {
        SCOPED_TRACE(row.name);
        // Removes the previous row's holder and AdManager, whose flags would otherwise carry over.
        // This also ends the AdManager made in SetUp, so ads is set anew.
        backend.engine().Reset();
        logged.clear();
        ads = engine::GameObject::Create("Ads")->AddComponent<AdManager>();
        LoopbackServer server(row.handler);
        HouseAds* house = download(server.url("/c.json"));
        ASSERT_TRUE(house->isInfoLoaded);
        EXPECT_EQ(house->isHouseAdsInited, row.capping != 0);
        EXPECT_EQ(house->varnelGamesInfo.has_value(), row.capping != 0);
        EXPECT_EQ(house->INTER_Capping, row.capping != 0 ? row.capping : 181);
        EXPECT_EQ(loggedLine("Init CMP panel."), row.capping != 0);
        EXPECT_EQ(ads->isCMPInit, row.capping != 0) << "consent only after a readable document";
        if (row.capping == 0) {
            EXPECT_TRUE(ads->IS_ADS_INIT) << "a failure starts ads at once";
            EXPECT_TRUE(loggedContaining("Advertising configuration unreadable: ") ||
                        loggedContaining("Advertising configuration not downloaded: "))
                << "every refusal says why";
        }
    }
}

TEST_F(Configuration, NoAddressOrNoServerCountsAsAFailedDownload) {
    // The empty address and a port with no listener must end alike: answered, without a document,
    // and with ads started.
    for (const std::string& url : {std::string(), "http://127.0.0.1:" + std::to_string(closedPort()) + "/c.json"}) {
        SCOPED_TRACE(url);
        backend.engine().Reset();
        ads = engine::GameObject::Create("Ads")->AddComponent<AdManager>();
        HouseAds* house = download(url);
        ASSERT_TRUE(house->isInfoLoaded);
        EXPECT_FALSE(house->varnelGamesInfo);
        EXPECT_EQ(house->INTER_Capping, 181);
        EXPECT_TRUE(ads->IS_ADS_INIT);
        EXPECT_FALSE(ads->isCMPInit);
    }
}

TEST_F(Configuration, ASecondDownloadDoesNotStartConsentAgain) {
    LoopbackServer server(LoopbackServer::respond(200, R"({"INTER_Capping": 60})"));
    HouseAds* house = download(server.url("/c.json"));
    ASSERT_EQ(house->INTER_Capping, 60);
    EXPECT_EQ(providers.consent.updates, 1);
    // Set back so that the loop below waits for the second answer instead of ending at once. The
    // server stays alive for both downloads.
    house->isInfoLoaded = false;
    house->CheckForLatestInfo();
    for (int i = 0; i < 2000 && !house->isInfoLoaded; ++i) {
        engine::Net().Pump();
        backend.Step();
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_TRUE(loggedLine("CMP already init."));
    EXPECT_EQ(providers.consent.updates, 1);
}

TEST_F(Configuration, AHolderGoneBeforeTheReplyIgnoresIt) {
    LoopbackServer server(LoopbackServer::respond(200, R"({"INTER_Capping": 60})"));
    auto* house = engine::GameObject::Create("HouseAds")->AddComponent<HouseAds>(server.url("/c.json"));
    engine::Destroy(house->gameObject());
    // This frame completes the destruction before a reply is pumped.
    backend.Step();
    // Waits up to 1 s for the server to answer, then a little longer for the client to take the
    // reply in. Only the pump after that can deliver it, when the holder is already gone.
    for (int i = 0; i < 200 && !server.answered(); ++i) std::this_thread::sleep_for(5ms);
    std::this_thread::sleep_for(50ms);
    engine::Net().Pump();
    backend.Step();
    EXPECT_FALSE(loggedLine("Init CMP panel."));
    EXPECT_FALSE(ads->isCMPInit);
}

}  // namespace
