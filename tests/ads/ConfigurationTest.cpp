// The ad configuration: the document fetched from a real HTTP server on
// 127.0.0.1, read into the sequencer's slot lists and identifiers, the local
// fallback when the download fails, and the bounds that keep a hostile
// document from doing harm.
#include "ads/AdConfigDocument.h"
#include "ads/AdsConfigSource.h"
#include "content/Advertising.h"
#include "tests/ads/AdsFixture.h"
#include "tests/support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

using namespace ads_fixture;
using testing_support::LocalHttpServer;

namespace {

// Turns a list of any of the sequencer's enums into plain numbers, so one helper type serves
// interstitial, rewarded and native lists and a failed comparison prints digits. A list that was
// never set stays nullopt, which the tests treat as different from an empty list.
template <class Enum>
std::optional<std::vector<int>> ints(const std::optional<std::vector<Enum>>& list) {
    if (!list) return std::nullopt;
    std::vector<int> out;
    for (Enum v : *list) out.push_back(static_cast<int>(v));
    return out;
}
using Ints = std::optional<std::vector<int>>;
using List = std::vector<int>;

// One run of the game: its world, its sequencer, and the reader's fetch.
struct ConfigRun : AdsWorld {
    // Added while the run is being constructed, after the AdsWorld base it calls into, so a
    // sequencer is already waiting when fetch creates a reader.
    AdsSequence& sequencer = addSequencer();

    // Address and timeout are set straight after the component is added, before waitFor begins to
    // poll. A reader that never finishes is reported but does not stop the test, so the caller
    // still gets it back and can look at its problem text. The settle lets what the fetch set
    // going run its course.
    Reader& fetch(const std::string& base, float totalTimeout = 10) {
        auto& reader = world.create("Reader").addComponent<Reader>();
        reader.serverAddress = base;
        reader.totalTimeoutSeconds = totalTimeout;
        EXPECT_TRUE(waitFor([&] { return reader.finished(); }));
        settle();
        return reader;
    }

    // Returns a converted copy, so a list read before a later change keeps its old value. The slot
    // must lie from 0 to slotCount - 1.
    Ints interstitial(int slot) {
        return ints(sequencer.scenesArray[slot].interstialScene.interstitialAndVideoDetails);
    }
    Ints rewarded(int slot) { return ints(sequencer.scenesArray[slot].rewardedScene.RewardedVideoDetails); }
    Ints native(int slot) { return ints(sequencer.scenesArray[slot].nativeAdScene.NativeDetails); }

    // The state a failed download leaves behind. For interstitials the length and the range of the
    // values are checked, not their order; the rewarded and native lists of slot 3 are compared
    // exactly.
    void expectLocalLists() {
        for (int slot = 0; slot < AdsSequence::slotCount; ++slot) {
            SCOPED_TRACE(slot);
            const Ints list = interstitial(slot);
            // Stops before a missing list is dereferenced below. It returns from this helper
            // alone, so the calling test carries on with its own checks.
            ASSERT_TRUE(list);
            EXPECT_EQ(list->size(), 4u);
            // The range leaves out 5, the number CHARTBOOST is read as, so a local list that named
            // it would fail here.
            for (int v : *list) EXPECT_TRUE(v >= 0 && v <= 4) << v;
        }
        EXPECT_EQ(rewarded(3), (List{0, 1, 2}));
        EXPECT_EQ(native(3), (List{0, 1}));
        EXPECT_EQ(rewarded(0), std::nullopt);
        EXPECT_EQ(native(4), std::nullopt);
    }
    // Suits runs whose store had no ID_0 beforehand, because it takes the key's absence as proof
    // that no identifiers were written.
    void expectNothingConfigured() {
        for (int slot = 0; slot < AdsSequence::slotCount; ++slot) EXPECT_EQ(interstitial(slot), std::nullopt) << slot;
        EXPECT_EQ(rewarded(3), std::nullopt);
        EXPECT_FALSE(world.prefs().has("ID_0"));
        EXPECT_EQ(sequencer.networkStarts(), 0);
    }
};

// googletest builds a new fixture for each test, so world, sequencer and server are not shared
// between the TEST_F cases. The server is a member and the run a base, so the server is destroyed
// first.
struct Configuration : ::testing::Test, ConfigRun {
    LocalHttpServer server;
    // Call this before fetch, or the reader finds nothing at the path. The last field is false for
    // a normal answer; the timeout test sets it to true to leave the request hanging.
    void serve(const std::string& body, int status = 200) { server.serve(Reader::documentPath, {status, body, false}); }
};

} // namespace

// Calls the sequencer's list setters directly with split text, so the reading of names is tested
// without a download.
TEST_F(Configuration, ListsAreSplitAtCommasOnlyAndMatchNamesExactly) {
    struct Case {
        const char* text;
        List expected;
    };
    // A piece that matches no name is kept as 0 instead of being dropped, so the list is as long
    // as the number of pieces: ",,CHARTBOOST" splits into two empty pieces and one name and gives
    // 0, 0, 5. Empty text still counts as one piece.
    const Case cases[] = {
        {"ADMOBINTERSTITIAL,UNITYADS", {2, 1}},
        {"ADMOBINTERSTITIAL, UNITYADS", {2, 0}}, // the space stays, so nothing matches
        {"", {0}},
        {"EMPTY", {0}},
        {"admobinterstitial", {0}},
        {",,CHARTBOOST", {0, 0, 5}},
        {"STARTAPPINTERSTITIAL,APPLOVININTERSTITIAL,FACEBOOKINTERSTITIAL", {4, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case writes to slot 0 again, so the exact comparison also shows that a new list
        // replaces the old one and is not appended to it.
        sequencer.InspectorInterstitialAdsInit(splitAtCommas(c.text), 0);
        EXPECT_EQ(interstitial(0), c.expected);
    }
    // Rewarded names have a numbering of their own: 1 is AdMob and 2 is Facebook here, while among
    // the interstitials 1 is Unity.
    sequencer.InspectorRewardAdsInit(splitAtCommas("ADMOBREWARDEDVIDEO,FACEBOOKREWARDED,EMPTY"), 3);
    EXPECT_EQ(rewarded(3), (List{1, 2, 0}));
    sequencer.InspectorNativeAdsInit(splitAtCommas("AdmobNative,ADMOBNATIVE"), 3);
    EXPECT_EQ(native(3), (List{1, 0}));
    sequencer.InspectorInterstitialAdsInit({"UNITYADS"}, 5); // no such slot
    sequencer.InspectorInterstitialAdsInit({"UNITYADS"}, -1);
    // The slot numbers 5 and -1 lie just outside the array. The last slot being still unset shows
    // that the first of them was not clamped onto it.
    EXPECT_EQ(interstitial(4), std::nullopt);
}

TEST_F(Configuration, ADownloadedDocumentFillsSlotsStoresIdentifiersAndStartsTheNetworksOnce) {
    // The second record changes two attributes and keeps the defaults for the others. Being later,
    // it decides what is stored, while the networks have already started with the first.
    serve(document(idsElement() + "<Other MainMenu=\"UNITYADS\"/>" +
                   idsElement({{"MainMenu", "UNITYADS"}, {"AdmobInterstitialAdUnitID", "second-unit"}})));
    // Seeded so that the empty value expected below proves the key was overwritten, and was not
    // merely missing.
    world.prefs().setString("ID_13", "left from an old run");
    fetch(server.base());
    EXPECT_FALSE(sequencer.NoInternet);
    EXPECT_EQ(interstitial(0), (List{1})) << "the second record replaces the first one's lists";
    EXPECT_EQ(interstitial(1), (List{1}));
    EXPECT_EQ(interstitial(2), (List{3}));
    EXPECT_EQ(interstitial(3), std::nullopt) << "slot 3 has no interstitials";
    EXPECT_EQ(interstitial(4), (List{2}));
    EXPECT_EQ(rewarded(3), (List{0, 1}));
    EXPECT_EQ(native(3), (List{1}));
    EXPECT_EQ(world.prefs().getString("ID_0"), "second-unit");
    // Starts at 1 because the second record replaced ID_0. The other defaults follow their index,
    // so ID_7 must hold "id-7".
    for (int i = 1; i < 13; ++i) EXPECT_EQ(world.prefs().getString(adIdKey(i)), "id-" + std::to_string(i)) << i;
    EXPECT_EQ(world.prefs().getString("ID_13"), "");
    // A missing key also reads as empty, so has() is needed to show that an empty identifier was
    // really written.
    EXPECT_TRUE(world.prefs().has("ID_14"));
    EXPECT_EQ(world.prefs().getString("ID_14"), "");
    EXPECT_EQ(sequencer.AdIdList.ChartboostAppSignature, "id-12");
    EXPECT_EQ(sequencer.AdIdList.StartappApplicationId, "id-6");
    EXPECT_EQ(sequencer.AdIdList.FacebookBannerId, "") << "Facebook identifiers are stored, never used";
    // Two records, one start-up: the SDKs are started once a run.
    EXPECT_EQ(sequencer.networkStarts(), 1);
    EXPECT_EQ(callsStartingWith("UnityAds initialize"), 1u);
    EXPECT_EQ(callsStartingWith("AdmobInterstitial load id-0"), 1u) << "started with the first record's identifiers";
    EXPECT_TRUE(world.log().contains("HandleInterstitialLoaded event received"));
}

// Attributes are taken in a fixed order and each list is applied as it is read. Identifiers and
// the network start come after the lists, so a gap among the lists leaves the earlier slots filled
// but stores and starts nothing.
TEST_F(Configuration, AMissingAttributeEndsItsRecordAndTheDocument) {
    // The second argument names the attributes to leave out. Had the second record been read, slot
    // 1 would hold 5 for CHARTBOOST and not 1.
    serve(document(idsElement({{"MainMenu", "UNITYADS"}}, {"onReward"}) + idsElement({{"OnSuccess", "CHARTBOOST"}})));
    fetch(server.base());
    EXPECT_EQ(interstitial(0), (List{1})) << "lists read before the missing one stay";
    EXPECT_EQ(interstitial(4), (List{2}));
    EXPECT_EQ(interstitial(1), (List{1})) << "the next record is not read";
    EXPECT_EQ(rewarded(3), std::nullopt);
    EXPECT_FALSE(world.prefs().has("ID_0"));
    EXPECT_EQ(sequencer.networkStarts(), 0);
    EXPECT_TRUE(world.log().contains("missing attribute onReward"));
}

TEST(ConfigurationDocuments, DocumentsThatConfigureNothing) {
    LocalHttpServer server;
    struct Case {
        const char* what;
        std::string body;
        // Looked for in the reader's problem text, not in the world's log.
        const char* logged;
    };
    // The lower-case "ids" case shows that element names are matched exactly. In the entity case a
    // is 10 characters and b, c and d each repeat the one before ten times, so d stands for 10,000
    // and the attribute's ten uses of it for 100,000.
    const Case cases[] = {
        {"malformed XML", "<AdsConfig><IDs MainMenu=\"UNITYADS\"", "not well-formed"},
        {"no IDs element", document("<ids MainMenu=\"UNITYADS\"/>"), "no \"IDs\" element"},
        // Entities declared by the document itself are never expanded: a
        // document type is refused outright.
        {"an entity bomb",
         "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
         "<AdsConfig>" +
             idsElement({{"MainMenu", "&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;"}}) + "</AdsConfig>",
         "document type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new run for each case, because the check below counts network starts and stored keys
        // from zero.
        ConfigRun run;
        server.serve(Reader::documentPath, {200, c.body, false});
        const Reader& reader = run.fetch(server.base());
        run.expectNothingConfigured();
        EXPECT_NE(reader.problem().find(c.logged), std::string::npos) << reader.problem();
    }
}

TEST(ConfigurationDownload, AFailedDownloadUsesLocalListsAndStoredIdentifiers) {
    LocalHttpServer server;
    struct Case {
        const char* what;
        // A function and not a string, because the server's port is known only once it runs.
        std::function<std::string(LocalHttpServer&)> base;
    };
    const Case cases[] = {
        {"404", [](LocalHttpServer& s) { return s.base(); }}, // nothing served at the path
        {"refused connection",
         [](LocalHttpServer&) { return "http://127.0.0.1:" + std::to_string(LocalHttpServer::refusingPort()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConfigRun run; // a run of its own: the networks start once a run
        auto& seq = run.sequencer;
        // Stored before the fetch, since the fallback takes its identifiers from here when the
        // download fails. ID_0 goes to the AdMob interstitial and ID_5 to Unity.
        run.world.prefs().setString("ID_0", "stored-interstitial");
        run.world.prefs().setString("ID_5", "stored-unity");
        run.fetch(c.base(server));
        run.expectLocalLists();
        EXPECT_TRUE(run.world.log().contains("Error"));
        EXPECT_EQ(seq.AdIdList.UnityadsAppID, "stored-unity");
        EXPECT_EQ(seq.AdIdList.ApplovinID, "") << "a key never stored reads as empty";
        // These calls show that the stored identifiers reached the networks, and not just the
        // sequencer's own list.
        EXPECT_EQ(run.callsStartingWith("AdmobInterstitial load stored-interstitial"), 1u);
        EXPECT_EQ(run.callsStartingWith("UnityAds initialize stored-unity"), 1u);
        EXPECT_EQ(seq.networkStarts(), 1);
    }
}

// Having no network at the start is not treated like a failed download: the local lists are not
// used and no network is started.
TEST_F(Configuration, NoNetworkAtStartConfiguresNothingAndKeepsStoredIdentifiers) {
    world.engine().system<engine::Reachability>().setOverride(engine::NetworkReachability::NotReachable);
    world.prefs().setString("ID_2", "from an earlier run");
    // A good document is on offer, so zero requests means that the reader never asked.
    serve(document(idsElement()));
    fetch(server.base());
    EXPECT_TRUE(sequencer.NoInternet);
    EXPECT_TRUE(world.log().contains("Internet Not Available..."));
    EXPECT_EQ(server.requests(), 0);
    EXPECT_EQ(interstitial(0), std::nullopt);
    EXPECT_EQ(world.prefs().getString("ID_2"), "from an earlier run");
    EXPECT_FALSE(world.prefs().has("ID_0"));
    EXPECT_EQ(sequencer.networkStarts(), 0);
}

TEST_F(Configuration, AServerThatNeverAnswersTimesOutWhileFramesRunOn) {
    server.serve(Reader::documentPath, {200, "", true});
    // Built by hand instead of through fetch, so that the wait below can count its polls.
    auto& reader = world.create("Reader").addComponent<Reader>();
    reader.serverAddress = server.base();
    reader.totalTimeoutSeconds = 0.3f;
    long frames = 0;
    // The comma operator counts the poll first and then gives finished() as the condition.
    ASSERT_TRUE(waitFor([&] { return ++frames, reader.finished(); }));
    EXPECT_GT(frames, 1) << "the download never held a frame";
    EXPECT_NE(reader.problem().find("Timeout"), std::string::npos) << reader.problem();
    settle();
    expectLocalLists();
}

// The bounds on what the server sends: the body, an attribute, identifiers
// and what of the body reaches the log.
TEST(ConfigurationBounds, AHostileDocumentIsBounded) {
    LocalHttpServer server;
    // The two flags give three outcomes. A configured record and a failed download both end in one
    // network start, the second with the local lists; a document that arrived but was rejected has
    // neither flag and starts nothing.
    struct Case {
        const char* what;
        std::string body;
        bool configured; // the record applied in full
        bool localLists; // the download counted as failed
    };
    // With its markers the comment is 200,007 characters, well under the 1 MiB cap, so length
    // alone must not get the document refused.
    const std::string longComment = "<!--" + std::string(200000, 'x') + "-->";
    // 3 << 20 is 3,145,728 characters, three times the cap. The two length cases exceed their
    // limit by a single character, and "&#10;" becomes a line feed once the XML is decoded, so the
    // check has to see the decoded value.
    const Case cases[] = {
        {"a body far over the 1 MiB cap", document(idsElement()) + "<!--" + std::string(3 << 20, 'x') + "-->", false,
         true},
        {"an attribute over the length cap",
         document(idsElement({{"OnFailure", std::string(maxAttributeLength + 1, 'A')}})), false, false},
        {"an identifier with a control character", document(idsElement({{"ApplovinID", "key&#10;ID_0=evil"}})), false,
         false},
        {"an identifier over its length cap",
         document(idsElement({{"UnityadsAppID", std::string(maxIdentifierLength + 1, 'u')}})), false, false},
        {"a long but valid document", document(longComment + idsElement()), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConfigRun run;
        server.serve(Reader::documentPath, {200, c.body, false});
        run.fetch(server.base());
        EXPECT_EQ(run.world.prefs().getString("ID_4") == "id-4", c.configured);
        EXPECT_EQ(run.world.prefs().has("ID_0"), c.configured);
        // The conditional binds more loosely than ||, so this reads as (configured or localLists)
        // ? 1 : 0.
        EXPECT_EQ(run.sequencer.networkStarts(), c.configured || c.localLists ? 1 : 0);
        if (c.localLists) run.expectLocalLists();
        // Looks at each line of the log, not just the reader's own message. The 200 leaves room
        // for the words around the body's prefix.
        for (const auto& line : run.world.log().lines())
            EXPECT_LT(line.size(), loggedBodyPrefix + 200) << "only a bounded prefix of the body is logged";
    }
}

namespace {

// Where the document is looked for, for each kind of base address.
struct BaseCase {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; server and file
    // arrive as arguments since neither exists when the table is built.
    std::string (*base)(const LocalHttpServer& server, const std::filesystem::path& secret);
    const char* requestedPath; // served with a document; null: the base is refused
};

// googletest finds this by argument lookup and prints the case's name instead of its bytes.
void PrintTo(const BaseCase& c, std::ostream* out) { *out << c.name; }

// The first two bases must lead to the same path, so a trailing slash is not doubled. With "/x#"
// or "/x?", a pasted path would become the fragment or the query and the request would go to /x
// instead.
const BaseCase baseCases[] = {
    {"Plain", [](const LocalHttpServer& s, const auto&) { return s.base(); }, Reader::documentPath},
    {"TrailingSlash", [](const LocalHttpServer& s, const auto&) { return s.base() + "/"; }, Reader::documentPath},
    {"WithAFolder", [](const LocalHttpServer& s, const auto&) { return s.base() + "/ads/"; },
     "/ads/AdsXML/com.orvatek.brasmoor.xml"},
    {"TrailingHash", [](const LocalHttpServer& s, const auto&) { return s.base() + "/x#"; }, nullptr},
    {"TrailingQuestionMark", [](const LocalHttpServer& s, const auto&) { return s.base() + "/x?"; }, nullptr},
    {"LocalFileWithHash", [](const LocalHttpServer&, const auto& secret) { return "file://" + secret.string() + "#"; },
     nullptr},
};

struct BaseAddresses : ::testing::TestWithParam<BaseCase> {};

} // namespace

TEST_P(BaseAddresses, TheDocumentPathIsJoinedAsAPathNeverPasted) {
    const BaseCase& c = GetParam();
    testing_support::TempDir dir;
    const auto secret = dir.path() / "secret.txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // fetch.
    std::ofstream(secret) << "not for the log";
    LocalHttpServer server;
    ConfigRun run;
    if (c.requestedPath) server.serve(c.requestedPath, {200, document(idsElement()), false});
    const Reader& reader = run.fetch(c.base(server, secret));
    EXPECT_FALSE(run.world.log().contains("not for the log"));
    if (c.requestedPath) {
        EXPECT_EQ(reader.problem(), "");
        // The server has a document at the expected path and nowhere else, so a stored ID_0 proves
        // that exactly this path was requested.
        EXPECT_TRUE(run.world.prefs().has("ID_0"));
    } else {
        EXPECT_EQ(server.requests(), 0);
        EXPECT_NE(reader.problem().find("is refused: a base address has no query or fragment"), std::string::npos)
            << reader.problem();
        // A refused address counts as a failed download and so ends in the local fallback.
        run.expectLocalLists();
    }
}

// The names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Configuration, BaseAddresses, ::testing::ValuesIn(baseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConfigurationSetting, OnlyAWebAddressIsTakenFromTheStoredSetting) {
    const std::filesystem::path contentDir = std::filesystem::path(BRASMOOR_SOURCE_DIR) / "data";
    // Asked for once and used as the expected value, so the test does not depend on which address
    // is shipped.
    const std::string shipped = content::shippedAdsConfigBase(contentDir);
    struct Case {
        const char* stored;
        std::string expected;
    };
    // Both web schemes are kept as stored, port and folder included. Another scheme, in either
    // letter case, a bare path or an empty setting falls back to the shipped address.
    const Case cases[] = {
        {"https://ads.example.org", "https://ads.example.org"},
        {"http://127.0.0.1:8080/ads", "http://127.0.0.1:8080/ads"},
        {"file:///etc/hostname#", shipped},
        {"FILE:///etc", shipped},
        {"ftp://ads.example.org", shipped},
        {"/etc/hostname", shipped},
        {"", shipped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        testing_support::TestWorld world;
        // Stored before the source is registered, so that registration finds the setting. Each
        // case has its own world and so registers into a new one.
        world.prefs().setString(AdsConfigSource::settingKey, c.stored);
        content::registerAdsConfigSource(world.engine(), contentDir);
        const auto source = world.engine().resources().get<AdsConfigSource>(AdsConfigSource::resourceName);
        ASSERT_TRUE(source);
        EXPECT_EQ(source->baseAddress, c.expected);
    }
}
