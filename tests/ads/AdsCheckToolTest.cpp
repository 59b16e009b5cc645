// `brasmoor ads check URL` against a real server on 127.0.0.1: what the
// game would make of a document, as JSON, and a one-line reason when the
// document cannot be fetched or read.
#include "ads/AdsCheckTool.h"
#include "tests/ads/AdsFixture.h"
#include "tests/support/LocalHttpServer.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sstream>

using namespace ads_fixture;
using testing_support::LocalHttpServer;

// Runs the tool in-process on a valid document and checks the JSON it prints. Lists come out as
// the networks' numeric codes in the order of the attribute, so "ADMOBINTERSTITIAL,UNITYADS" gives
// [2, 1], and a slot without a list comes out as null rather than as an empty array.
TEST(AdsCheckTool, PrintsWhatTheGameWouldConfigure) {
    LocalHttpServer server;
    server.serve("/cfg.xml", {200, document(idsElement({{"MainMenu", "ADMOBINTERSTITIAL,UNITYADS"}})), false});
    std::ostringstream out, err;
    ASSERT_EQ(runAdsTool({"check", server.base() + "/cfg.xml"}, out, err), 0) << err.str();
    const auto json = nlohmann::json::parse(out.str());
    EXPECT_EQ(json["interstitial"]["0"], nlohmann::json::array({2, 1}));
    EXPECT_EQ(json["interstitial"]["3"], nullptr);
    EXPECT_EQ(json["rewarded"], nlohmann::json::array({0, 1}));
    EXPECT_EQ(json["native"], nlohmann::json::array({1}));
    // The fixture gives the identifier attribute at index i the value "id-i". ID_14 gets no value
    // from the document, yet it is reported as an empty string.
    EXPECT_EQ(json["ids"]["ID_4"], "id-4");
    EXPECT_EQ(json["ids"]["ID_14"], "");
    EXPECT_EQ(json["networkStarts"], 1);
    EXPECT_EQ(json["noInternet"], false);
    EXPECT_TRUE(json["log"].is_array());
    EXPECT_EQ(err.str(), "");
}

// Exit code 1 means the document could not be fetched or used, 2 that the URL argument is missing.
TEST(AdsCheckTool, SaysInOneLineWhyADocumentIsNoGood) {
    LocalHttpServer server;
    server.serve("/broken.xml", {200, "<AdsConfig><IDs", false});
    server.serve("/cut.xml", {200, document(idsElement({}, {"OnFailure"})), false});
    struct Case {
        std::string url;
        const char* reason;
    };
    // The cases fail at successive stages: no such path, a body that ends inside a tag, a
    // well-formed record lacking an attribute, and a port that refuses the connection.
    const Case cases[] = {
        {server.base() + "/missing.xml", "HTTP status 404"},
        {server.base() + "/broken.xml", "not well-formed XML"},
        {server.base() + "/cut.xml", "missing attribute OnFailure"},
        {"http://127.0.0.1:" + std::to_string(LocalHttpServer::refusingPort()) + "/x.xml", "connect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::ostringstream out, err;
        EXPECT_EQ(runAdsTool({"check", c.url}, out, err), 1);
        const std::string reason = err.str();
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        EXPECT_EQ(std::count(reason.begin(), reason.end(), '\n'), 1) << "one line";
        // Standard output stays empty on failure, so a caller that parses it never gets half a
        // result.
        EXPECT_EQ(out.str(), "");
    }
    std::ostringstream out, err;
    EXPECT_EQ(runAdsTool({"check"}, out, err), 2);
}
