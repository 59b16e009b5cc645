// A controls screen row takes the next key (or pad button) as the binding's.
#include "platform/input/InputAxes.h"
#include "platform/controls/KeyRebinder.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Text.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// One world with a single row that rebinds "Jump". The two pointers refer to components inside
// world, so they are valid only as long as the Row is.
struct Row {
    testing_support::TestWorld world;
    KeyRebinder* rebinder = nullptr;
    Text* caption = nullptr;

    Row() {
        GameObject& object = world.create("JumpRow");
        caption = &object.addComponent<Text>();
        rebinder = &object.addComponent<KeyRebinder>();
        rebinder->bindingName = "Jump";
        rebinder->caption = caption;
        // The fields are set before this first frame, and the tests rely on the caption being
        // filled in after it.
        world.step();
    }
    // Looks the binding up anew on each call, so a test sees the current one after a rebind or a
    // reopened store. The result is a reference and the lookup is not checked: "Jump" has to
    // exist, and a test that wants the old value must copy it.
    const ButtonBinding& jump() { return *world.engine().input().findButtonBinding("Jump"); }
};

TEST(KeyRebinder, NextKeyBecomesTheBindingAndIsSaved) {
    Row row;
    // A copy, taken before the rebind, to compare with afterwards.
    const auto padButtons = row.jump().padButtons;
    EXPECT_EQ(row.caption->text, "Jump: space / pad a");
    row.rebinder->listen();
    EXPECT_NE(row.caption->text.find("press a key"), std::string::npos);
    // Frames without input must neither end the listening nor bind anything.
    row.world.step(3);
    EXPECT_TRUE(row.rebinder->isListening()) << "nothing pressed yet";
    row.world.tapKey(Key::J);
    row.world.step();
    EXPECT_FALSE(row.rebinder->isListening());
    // Comparing the whole list shows that J replaced space and was not added beside it.
    EXPECT_EQ(row.jump().keys, std::vector<Key>{Key::J});
    EXPECT_EQ(row.jump().padButtons, padButtons) << "the gamepad part of the binding stays";
    EXPECT_EQ(row.caption->text, "Jump: j / pad a");
    EXPECT_TRUE(row.world.prefs().has(InputAxes::storeKey("Jump")));

    row.world.reopenPrefs();
    EXPECT_EQ(row.jump().keys, std::vector<Key>{Key::J}) << "a restart keeps the player's key";
}

TEST(KeyRebinder, NextPadButtonBecomesTheBindingAndIsSaved) {
    Row row;
    const auto keys = row.jump().keys;
    row.rebinder->listen();
    row.world.tapPad(PadButton::X);
    row.world.step();
    EXPECT_FALSE(row.rebinder->isListening());
    EXPECT_EQ(row.jump().padButtons, std::vector<PadButton>{PadButton::X});
    EXPECT_EQ(row.jump().keys, keys) << "the keys of the binding stay";
    EXPECT_EQ(row.caption->text, "Jump: space / pad x");
    // Two bindings trade buttons: Jump goes from A to X, and Reload, which had X, takes over A.
    // Without the trade one pad button would serve both.
    EXPECT_EQ(row.world.engine().input().findButtonBinding("Reload")->padButtons, std::vector<PadButton>{PadButton::A})
        << "the binding that had it gets the old one";
    row.world.reopenPrefs();
    EXPECT_EQ(row.jump().padButtons, std::vector<PadButton>{PadButton::X}) << "a restart keeps it";
}

TEST(KeyRebinder, EscapeOrStartCancels) {
    const auto cancel = [](Row& row, bool pad) {
        if (pad) row.world.tapPad(PadButton::Start);
        else row.world.tapKey(Key::Escape);
    };
    // Each pass builds a new Row, so the second cancel cannot lean on what the first left behind.
    for (bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "start" : "escape");
        Row row;
        // auto drops the reference, so this is a copy of the whole binding, keys and pad buttons
        // alike.
        const auto before = row.jump();
        row.rebinder->listen();
        cancel(row, pad);
        row.world.step();
        EXPECT_FALSE(row.rebinder->isListening());
        EXPECT_EQ(row.jump(), before);
        // A cancel must leave the store untouched too, not save the unchanged binding under its
        // key.
        EXPECT_FALSE(row.world.prefs().has(InputAxes::storeKey("Jump")));
        EXPECT_EQ(row.caption->text, "Jump: space / pad a");
    }
}

} // namespace
