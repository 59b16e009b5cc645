// Downloads through libcurl polled by the frame: what comes back for a
// served body, an HTTP error, a body over the cap (announced or not), a
// redirect (never followed), a refused connection and an address of a kind
// the game never fetches, all from 127.0.0.1.
#include "platform/net/HttpDownloads.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace engine;
using testing_support::LocalHttpServer;
using testing_support::TestWorld;

TEST(HttpDownloads, ReportsWhatEachRequestEndedWith) {
    LocalHttpServer server;
    server.serve("/doc.xml", {200, "<a/>", false});
    server.serve("/big", {200, std::string(5000, 'x'), false});
    // No length to refuse up front: the cap stops the body as it arrives.
    server.serve("/big-unannounced", {200, std::string(5000, 'x'), false, false});
    server.serve("/moved", {302, "<a>the redirect's own page</a>", false, true, server.base() + "/doc.xml"});
    struct Case {
        std::string url;
        const char* error; // part of it; empty for success
        const char* text;
    };
    const Case cases[] = {
        {server.base() + "/doc.xml", "", "<a/>"},
        {server.base() + "/missing", "HTTP status 404", ""},
        {server.base() + "/big", "longer than 4096 bytes", ""},
        {server.base() + "/big-unannounced", "longer than 4096 bytes", ""},
        {server.base() + "/moved", "HTTP status 302", ""},
        {"http://127.0.0.1:" + std::to_string(LocalHttpServer::refusingPort()) + "/", "connect", ""},
        {"ftp://127.0.0.1/x", "Unsupported protocol", ""},
        {"scp://127.0.0.1/etc/passwd", "Unsupported protocol", ""},
    };
    TestWorld world;
    auto& downloads = world.engine().system<HttpDownloads>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        DownloadOptions options;
        options.maxBytes = 4096;
        auto d = downloads.get(c.url, options);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!d->done() && std::chrono::steady_clock::now() < end) {
            world.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(d->done());
        if (*c.error) EXPECT_NE(d->error().find(c.error), std::string::npos) << d->error();
        else EXPECT_EQ(d->error(), "");
        EXPECT_EQ(d->text(), c.text);
    }
    EXPECT_EQ(downloads.running(), 0u);
}
