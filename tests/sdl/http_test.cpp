/*
 * Tests the HTTP client against small local servers. A request is started with Get, and its result
 * reaches the callback when the test calls Pump, so the tests run a pump loop in place of a frame
 * loop. They cover success, an error status, a timeout, the body cap, bad addresses, a redirect
 * and tear-down. The short limits from quick() keep the failing cases brief.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "LoopbackServer.h"
#include "engine/sdl/HttpClient.h"

using engine::HttpResult;
using engine::sdl::HttpClient;
using namespace std::chrono_literals;

namespace {

// Pumps as the frame loop would until the one result arrives (or a generous limit).
std::optional<HttpResult> fetch(HttpClient& client, const std::string& url) {
    // The callback writes a local by reference without a lock, which works because it runs inside
    // Pump on this thread. The loop gives up after 1000 rounds of 5 ms, about 5 s, well past the 1
    // s timeout of quick(), and then returns an empty optional.
    std::optional<HttpResult> result;
    client.Get(url, [&](const HttpResult& r) { result = r; });
    for (int i = 0; i < 1000 && !result; ++i) {
        client.Pump();
        if (!result) std::this_thread::sleep_for(5ms);
    }
    return result;
}

HttpClient::Limits quick() {
    HttpClient::Limits limits;
    limits.timeout = 1000ms;
    limits.maxBodyBytes = 1024;
    return limits;
}

}  // namespace

TEST(HttpClient, SuccessfulGetReturnsBodyOnMainThreadOnlyWhenPumped) {
    LoopbackServer server(LoopbackServer::respond(200, "{\"ok\":1}"));
    HttpClient client(quick());
    std::optional<HttpResult> result;
    std::thread::id deliveredOn;
    client.Get(server.url("/config"), [&](const HttpResult& r) {
        result = r;
        deliveredOn = std::this_thread::get_id();
    });
    for (int i = 0; i < 400 && !server.answered(); ++i) std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(server.answered());
    // Server done does not mean client done; the pause lets the client take in the answer, so that
    // the missing result below shows it is held back rather than late.
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(result) << "a result must wait for the main thread's pump";
    EXPECT_EQ(client.Outstanding(), 1u);

    for (int i = 0; i < 400 && !result; ++i) {
        client.Pump();
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(result);
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
    EXPECT_TRUE(result->ok);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, "{\"ok\":1}");
    EXPECT_TRUE(result->error.empty());
    EXPECT_EQ(client.Outstanding(), 0u);
    EXPECT_EQ(client.Pump(), 0) << "each callback runs once";
}

TEST(HttpClient, ErrorStatusIsAFailureThatKeepsTheBody) {
    LoopbackServer server(LoopbackServer::respond(404, "missing"));
    HttpClient client(quick());
    auto result = fetch(client, server.url("/nope"));
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->ok);
    EXPECT_EQ(result->status, 404);
    EXPECT_EQ(result->body, "missing");
    EXPECT_NE(result->error.find("404"), std::string::npos);
}

TEST(HttpClient, ServerThatNeverAnswersTimesOut) {
    LoopbackServer server(LoopbackServer::silent());
    HttpClient client(quick());
    auto result = fetch(client, server.url());
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->ok);
    // Status 0 stands for no HTTP answer at all.
    EXPECT_EQ(result->status, 0);
    EXPECT_NE(result->error.find("timed out"), std::string::npos) << result->error;
}

TEST(HttpClient, BodyOverTheCapFailsWithOrWithoutAContentLength) {
    // With a length the header already shows 4096 against a cap of 1024; without one the excess
    // shows only as the bytes come in.
    for (bool withLength : {true, false}) {
        SCOPED_TRACE(withLength ? "Content-Length given" : "length unknown until the end");
        LoopbackServer server(LoopbackServer::respond(200, std::string(4096, 'x'), withLength));
        HttpClient client(quick());
        auto result = fetch(client, server.url());
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->ok);
        EXPECT_TRUE(result->body.empty());
        EXPECT_NE(result->error.find("larger than 1024"), std::string::npos) << result->error;
    }
    // Exactly at the cap is still fine.
    LoopbackServer server(LoopbackServer::respond(200, std::string(1024, 'y'), false));
    HttpClient client(quick());
    auto result = fetch(client, server.url());
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->ok) << result->error;
    EXPECT_EQ(result->body.size(), 1024u);
}

TEST(HttpClient, RefusedConnectionAndForeignSchemesFail) {
    HttpClient client(quick());
    auto refused = fetch(client, "http://127.0.0.1:" + std::to_string(closedPort()) + "/");
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->ok);
    EXPECT_EQ(refused->status, 0);
    EXPECT_FALSE(refused->error.empty());

    // Even an empty or hostless address must get its callback through Pump, or fetch would come
    // back empty.
    for (const char* url :
         {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://a", "", "http://"}) {
        SCOPED_TRACE(url);
        auto result = fetch(client, url);
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->ok);
        EXPECT_TRUE(result->body.empty());
    }
}

TEST(HttpClient, RedirectToAFileIsNotFollowed) {
    LoopbackServer server(LoopbackServer::redirect("file:///etc/hostname"));
    HttpClient client(quick());
    auto result = fetch(client, server.url());
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->ok);
    // A body here would mean the local file had been read.
    EXPECT_TRUE(result->body.empty());
}

TEST(HttpClient, TearDownWithARequestInFlightDropsItsCallback) {
    // The server and the flag are declared outside the inner block, so both outlive the client
    // that is destroyed at its end.
    LoopbackServer server(LoopbackServer::silent());
    bool called = false;
    {
        HttpClient::Limits limits;  // the full 10 s: destruction must not wait for it
        HttpClient client(limits);
        client.Get(server.url(), [&](const HttpResult&) { called = true; });
        client.Get(server.url("/queued"), [&](const HttpResult&) { called = true; });
        // Waits for the first request to reach the server, so one transfer is really under way.
        // The silent handler keeps that connection, so the count stays at 1 whatever the second
        // request does.
        for (int i = 0; i < 400 && server.requests() == 0; ++i) std::this_thread::sleep_for(5ms);
        ASSERT_EQ(server.requests(), 1);
    }
    EXPECT_FALSE(called);
}
