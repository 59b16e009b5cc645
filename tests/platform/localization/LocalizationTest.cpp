// Terms become texts from a file; a missing one shows the term itself.
#include "platform/localization/Localization.h"
#include "platform/localization/Localize.h"
#include "platform/ui/Text.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace engine;

namespace {

// Follows texts from JSON to the screen: loadFile or loadText fills the Localization table, nested
// objects become terms joined by slashes, and a Localize component puts the text of its term into
// a Text widget. A load that succeeds replaces the whole table; one that fails leaves it as it
// was. Active widgets are refreshed by the load itself, hidden ones when they are activated. This
// helper's stream is a temporary, closed at the end of its statement, so a load right after it
// sees the full content.
std::filesystem::path writeFile(const std::filesystem::path& dir, const std::string& name, const std::string& content) {
    const auto file = dir / name;
    std::ofstream(file) << content;
    return file;
}

// The string constructor repeats just a single character, while the nested objects need a piece of
// five. Space is reserved first: 100000 times 5 characters is 500000 bytes.
std::string repeated(std::string_view part, std::size_t times) {
    std::string out;
    out.reserve(part.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += part;
    return out;
}

TEST(Localization, LooksUpTermsFromAFileAndFallsBackToTheTerm) {
    testing_support::TestWorld world;
    auto& texts = world.engine().system<Localization>();
    const auto file = writeFile(world.dataDir(), "en.json", R"({
        "Hello": "Hello, soldier",
        "Instructions": {"Level1": "Destroy the 3 planes\nbefore time runs out", "Level2": "Guard the base"},
        "Count": 3
    })");
    ASSERT_TRUE(texts.loadFile(file));
    EXPECT_EQ(texts.text("Hello"), "Hello, soldier");
    EXPECT_EQ(texts.text("Instructions/Level1"), "Destroy the 3 planes\nbefore time runs out");
    // Hello and the two entries under Instructions. Count holds a number, so it is skipped with a
    // log line while the rest of the file still loads.
    EXPECT_EQ(texts.size(), 3u);
    EXPECT_TRUE(world.log().contains("the entry Count is not a text"));

    EXPECT_EQ(texts.text("Level9Ins"), "Level9Ins");
    // Asking again for the same missing term returns the same fallback but logs nothing new, so
    // the count below stays at 1.
    EXPECT_EQ(texts.text("Level9Ins"), "Level9Ins");
    EXPECT_EQ(world.log().count("no text for the term \"Level9Ins\""), 1u);
    // Unlike text(), find() reports a missing term as empty instead of falling back.
    EXPECT_FALSE(texts.find("Level9Ins"));
}

TEST(Localization, AFileThatCannotBeReadLeavesTheTextsAsTheyWere) {
    testing_support::TestWorld world;
    auto& texts = world.engine().system<Localization>();
    texts.setText("Hello", "Hi");
    // The first is cut off; the other two are valid JSON and still refused, because the top level
    // has to be an object.
    const char* bad[] = {"{\"Hello\": ", "[\"Hello\"]", "\"Hello\""};
    for (const char* content : bad) {
        EXPECT_FALSE(texts.loadFile(writeFile(world.dataDir(), "bad.json", content))) << content;
        EXPECT_EQ(texts.text("Hello"), "Hi") << content;
    }
    EXPECT_FALSE(texts.loadFile(world.dataDir() / "fr.json"));
    // The reason after the path is the system's own wording for a missing file, so this check
    // depends on the platform's text.
    EXPECT_TRUE(
        world.log().contains("cannot read " + (world.dataDir() / "fr.json").string() + ": No such file or directory"));
    EXPECT_EQ(texts.text("Hello"), "Hi");
}

// Nesting is read to a fixed depth: a file nested far deeper is malformed as
// a whole (the texts stay as they were), whatever kind of value is nested.
TEST(Localization, AFileNestedTooDeeplyIsMalformedAndTheGameGoesOn) {
    testing_support::TestWorld world;
    auto& texts = world.engine().system<Localization>();
    texts.setText("Hello", "Hi");
    // Deep enough that a reader calling itself once per level, with no limit, would be likely to
    // run out of stack and end the whole test run.
    const std::size_t depth = 100000;
    // The first two are well formed apart from their depth, so the depth limit alone refuses them;
    // the third would be malformed at any depth.
    const struct {
        const char* what;
        std::string content;
    } cases[] = {
        {"objects", repeated("{\"a\":", depth) + "\"x\"" + std::string(depth, '}')},
        {"arrays in an entry", "{\"a\":" + std::string(depth, '[') + std::string(depth, ']') + "}"},
        {"an unclosed nesting", repeated("{\"a\":", depth)},
    };
    for (const auto& c : cases) {
        // The message is the same for each case, so one left from an earlier case would satisfy
        // the check below.
        world.log().clear();
        EXPECT_FALSE(texts.loadFile(writeFile(world.dataDir(), "deep.json", c.content))) << c.what;
        EXPECT_TRUE(world.log().contains("deep.json is not a JSON object of texts")) << c.what;
        EXPECT_EQ(texts.text("Hello"), "Hi") << c.what;
    }

    GameObject& label = world.create("Label");
    Text& shown = label.addComponent<Text>();
    label.addComponent<Localize>().term = "Hello";
    world.step(2);
    EXPECT_EQ(shown.text, "Hi");
}

TEST(Localization, NestingAsDeepAsTheGameUsesStillLoads) {
    testing_support::TestWorld world;
    auto& texts = world.engine().system<Localization>();
    // The game's own file is read from the source tree, so a depth limit too tight for the real
    // data fails here. The path comes from a macro that the build has to define.
    const auto shipped = std::filesystem::path(BRASMOOR_SOURCE_DIR) / "data" / "texts" / "en.json";
    ASSERT_TRUE(texts.loadFile(shipped));
    EXPECT_TRUE(texts.has("Instruction/Level1"));

    const std::string nested = R"({"Menu": {"Pause": {"Title": "Paused", "Hint": {"Short": "Tap"}}, "Play": "Play"}})";
    ASSERT_TRUE(texts.loadText(nested));
    EXPECT_EQ(texts.text("Menu/Pause/Title"), "Paused");
    EXPECT_EQ(texts.text("Menu/Pause/Hint/Short"), "Tap");
    EXPECT_EQ(texts.text("Menu/Play"), "Play");
    // The texts of the file loaded before are gone: a second load replaces the table and does not
    // add to it.
    EXPECT_EQ(texts.size(), 3u);
}

TEST(Localize, SettingTheTermFillsTheWidgetAtOnceEvenWhileHidden) {
    testing_support::TestWorld world;
    auto& texts = world.engine().system<Localization>();
    texts.loadText(R"({"Level1Ins": "Shoot down the plane"})");
    GameObject& label = world.create("txtIns");
    Text& text = label.addComponent<Text>();
    Localize& localize = label.addComponent<Localize>();
    // Hidden before any frame has run, so the text read below can come only from setTerm itself.
    label.setActive(false);
    localize.setTerm("Level1Ins");
    EXPECT_EQ(text.text, "Shoot down the plane"); // read back before any frame
    localize.setTerm("NoSuchTerm");
    EXPECT_EQ(text.text, "NoSuchTerm");
    text.text = "typed so far";
    // Falling back to the term, as for an unknown one, would blank the widget here.
    localize.setTerm("");
    EXPECT_EQ(text.text, "typed so far") << "an empty term leaves the widget alone";
}

TEST(Localize, WidgetsFollowAChangeOfLanguage) {
    testing_support::TestWorld world;
    auto& texts = world.engine().system<Localization>();
    texts.loadText(R"({"Play": "Play"})");
    GameObject& button = world.create("Label");
    Text& shown = button.addComponent<Text>();
    GameObject& other = world.create("Other");
    Text& elsewhere = other.addComponent<Text>();
    Localize& localize = button.addComponent<Localize>();
    localize.term = "Play";
    localize.target = &elsewhere; // fills another widget when told to
    world.step();
    EXPECT_EQ(elsewhere.text, "Play");
    // A target is filled in place of the Text on the component's own object, not in addition to
    // it.
    EXPECT_EQ(shown.text, "");
    texts.loadText(R"({"Play": "Jouer"})");
    EXPECT_EQ(elsewhere.text, "Jouer");
    button.setActive(false);
    texts.loadText(R"({"Play": "Spielen"})");
    EXPECT_EQ(elsewhere.text, "Jouer") << "hidden widgets catch up when shown";
    // Activation alone refreshes the widget, with no frame in between: it goes from Jouer to the
    // text loaded while it was hidden.
    button.setActive(true);
    EXPECT_EQ(elsewhere.text, "Spielen");
}

} // namespace
