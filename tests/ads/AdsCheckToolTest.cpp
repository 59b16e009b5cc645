// `brasmoor ads check URL` against a real server on 127.0.0.1: what the
// game would make of a document, as JSON (also of one whose record stops
// early), and a one-line reason when the document cannot be fetched or read.
#include "ads/AdsCheckTool.h"
#include "tests/ads/AdsFixture.h"
#include "tests/support/LocalHttpServer.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sstream>

using namespace ads_fixture;
using testing_support::LocalHttpServer;

TEST(AdsCheckTool, PrintsWhatTheGameWouldConfigure) {
    LocalHttpServer server;
    server.serve("/cfg.xml", {200, document(idsElement({{"MainMenu", "ADMOBINTERSTITIAL,UNITYADS"}})), false});
    std::ostringstream out, err;
    ASSERT_EQ(runAdsTool({"check", server.base() + "/cfg.xml"}, out, err), 0) << err.str();
    const auto json = nlohmann::json::parse(out.str());
    // The order within the attribute is kept: "ADMOBINTERSTITIAL,UNITYADS" comes out as 2, then 1.
    EXPECT_EQ(json["interstitial"]["0"], nlohmann::json::array({2, 1}));
    // Reading an absent key of a non-const json object gives null, so this holds whether the slot
    // is left out or written as null.
    EXPECT_EQ(json["interstitial"]["3"], nullptr);
    EXPECT_EQ(json["rewarded"], nlohmann::json::array({0, 1}));
    EXPECT_EQ(json["native"], nlohmann::json::array({1}));
    EXPECT_EQ(json["ids"]["ID_4"], "id-4");
    // An identifier without a value is still listed as an empty string; an absent key would read
    // as null and fail here.
    EXPECT_EQ(json["ids"]["ID_14"], "");
    EXPECT_EQ(json["networkStarts"], 1);
    EXPECT_EQ(json["noInternet"], false);
    EXPECT_TRUE(json["log"].is_array());
    EXPECT_EQ(err.str(), "");
}

TEST(AdsCheckTool, SaysInOneLineWhyADocumentIsNoGood) {
    LocalHttpServer server;
    server.serve("/broken.xml", {200, "<AdsConfig><IDs", false});
    struct Case {
        std::string url;
        const char* reason;
    };
    // One case for each stage that can fail: the server answers with an error status, the body
    // does not parse, and no connection is made.
    const Case cases[] = {
        {server.base() + "/missing.xml", "HTTP status 404"},
        {server.base() + "/broken.xml", "not well-formed XML"},
        {"http://127.0.0.1:" + std::to_string(LocalHttpServer::refusingPort()) + "/x.xml", "connect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::ostringstream out, err;
        // Exit code 1 stands for a document that could not be used, and 2, checked at the end, for
        // a command without its URL.
        EXPECT_EQ(runAdsTool({"check", c.url}, out, err), 1);
        const std::string reason = err.str();
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        EXPECT_EQ(std::count(reason.begin(), reason.end(), '\n'), 1) << "one line";
        EXPECT_EQ(out.str(), "");
    }
    std::ostringstream out, err;
    EXPECT_EQ(runAdsTool({"check"}, out, err), 2);
}

// A document that was read but stops early leaves the game with the lists
// read so far: the check prints that state, with the reason in its log.
TEST(AdsCheckTool, ADocumentCutShortPrintsTheStateReadWithTheReasonInItsLog) {
    LocalHttpServer server;
    // With OnFailure left out, reading stops after slot 0 has its list and before the rewarded
    // list is reached.
    server.serve("/cut.xml", {200, document(idsElement({}, {"OnFailure"})), false});
    // Here the lists are complete and an identifier stops the reading: the reference &#27; stands
    // for the escape control character.
    server.serve("/bad-id.xml", {200, document(idsElement({{"ApplovinID", "key&#27;[2J"}})), false});
    server.serve("/empty.xml", {200, document(""), false});
    struct Case {
        const char* path;
        nlohmann::json slot0, rewarded;
        const char* reason;
    };
    // A default-made json value is null, which is what a list that was never reached compares
    // equal to.
    const auto unset = nlohmann::json();
    const Case cases[] = {
        {"/cut.xml", nlohmann::json::array({2, 1}), unset, "missing attribute OnFailure"},
        {"/bad-id.xml", nlohmann::json::array({2, 1}), nlohmann::json::array({0, 1}), "ApplovinID is not printable"},
        {"/empty.xml", unset, unset, "the document has no"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::ostringstream out, err;
        // A partly read document still counts as success, so the error stream stays empty and the
        // reason is looked for in the JSON.
        ASSERT_EQ(runAdsTool({"check", server.base() + c.path}, out, err), 0) << err.str();
        EXPECT_EQ(err.str(), "");
        const auto json = nlohmann::json::parse(out.str());
        EXPECT_EQ(json["interstitial"]["0"], c.slot0);
        EXPECT_EQ(json["rewarded"], c.rewarded);
        EXPECT_EQ(json["ids"], nlohmann::json::object()) << "no identifier is stored for a record cut short";
        EXPECT_EQ(json["networkStarts"], 0);
        // Dumping the whole array to one string lets the search find the reason in whichever entry
        // holds it.
        const std::string log = json["log"].dump();
        EXPECT_NE(log.find(c.reason), std::string::npos) << log;
    }
}
