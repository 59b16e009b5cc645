// Log lines stay one line each: control characters from outside text are
// escaped before any sink sees them.

#include "platform/core/Log.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks that control characters in logged text turn into visible escapes, both in the escaping
// function alone and on the way from a log call to a sink. Each case pairs a raw text with the
// form to be shown, and LogCapture collects the lines that arrive. A separate test covers level
// names and the capture of debug lines.
struct EscapeCase {
    const char* name;
    std::string text;
    std::string shown;
};

// GoogleTest picks this up because it sits in the type's own namespace, and failures then print
// the case name, not raw control bytes.
void PrintTo(const EscapeCase& c, std::ostream* out) { *out << c.name; }

class LogEscapes : public testing::TestWithParam<EscapeCase> {};

TEST_P(LogEscapes, ControlCharactersBecomeVisibleEscapes) {
    EXPECT_EQ(engine::escapeControls(GetParam().text), GetParam().shown);
    testing_support::LogCapture log;
    engine::Log::warning("id {}", GetParam().text);
    // Guards front() against an empty list, and shows that a newline in the text did not make a
    // second line.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines().front(), "id " + GetParam().shown) << "the sink sees the escaped line";
}

// The NUL case passes its length, as a plain literal would end at the NUL. The C1 literal is split
// because \x would otherwise take the following "31" as more hex digits. U+00A0 lies just past the
// C1 range, so it is kept.
INSTANTIATE_TEST_SUITE_P(Texts, LogEscapes,
                         testing::Values(EscapeCase{"Plain", "unit-4 ok", "unit-4 ok"},
                                         EscapeCase{"NewlineForgingALine", "a\nwarning: forged", "a\\nwarning: forged"},
                                         EscapeCase{"CarriageReturn", "a\rb", "a\\rb"},
                                         EscapeCase{"TerminalEscape", "\x1b[31mred", "\\x1b[31mred"},
                                         EscapeCase{"NulAndBell", std::string("a\0b\a", 4), "a\\x00b\\x07"},
                                         EscapeCase{"Delete", "a\x7f", "a\\x7f"},
                                         // U+009B is a one-character CSI to some terminals.
                                         EscapeCase{"C1ControlInUtf8",
                                                    "a\xc2\x9b"
                                                    "31m",
                                                    "a\\u009b31m"},
                                         EscapeCase{"OtherUtf8Kept", "caf\xc3\xa9 \xc2\xa0x", "caf\xc3\xa9 \xc2\xa0x"},
                                         EscapeCase{"LoneLeadByteAtTheEnd", "a\xc2", "a\xc2"}),
                         [](const testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

TEST(Log, LevelsAreNamedAndACaptureSeesEveryLevel) {
    EXPECT_EQ(engine::Log::levelNamed("debug"), engine::LogLevel::Debug);
    EXPECT_EQ(engine::Log::levelNamed("warning"), engine::LogLevel::Warning);
    // Names must match in case too, and an unknown one gives nullopt, not a default level.
    EXPECT_EQ(engine::Log::levelNamed("Debug"), std::nullopt);
    EXPECT_EQ(engine::Log::levelNamed("verbose"), std::nullopt);
    // The threshold is the terminal's: a test's capture still gets the debug lines.
    testing_support::LogCapture log;
    engine::Log::debug("seen {}", 1);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"seen 1"});
}

} // namespace
