// Changes to the binding table, and new virtual names, made while the game is
// running reach the very next frame: the per-frame walk picks them up however
// they were made.
#include "tests/platform/input/InputTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

using namespace engine;
using input_testing::DeviceWorld;

namespace {

// Runs a list of cases against the per-frame walk over the bindings, each in a fresh world. The
// test body steps three frames, so the walk has already met the old table, then makes the case's
// change, steps once and runs its checks. Changes come through direct writes to the binding lists,
// through setButtonBinding or resetBindings, or through virtual controls. Device keys queued
// inside a change land in the single frame before the checks, so a walk that noticed an edit one
// frame late would fail.
struct TableChange {
    const char* what;
    std::function<void(DeviceWorld&)> change; // made after some frames have run
    std::function<void(DeviceWorld&)> expect; // after one more frame
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TableChange; without it a failing case is printed as raw bytes.
void PrintTo(const TableChange& c, std::ostream* os) { *os << c.what; }

class TableChanges : public testing::TestWithParam<TableChange> {};

TEST_P(TableChanges, TakeEffectAtTheNextFrame) {
    DeviceWorld d;
    d.step(3);
    GetParam().change(d);
    d.step();
    GetParam().expect(d);
}

// The empty braces leave out pointer buttons, pad buttons and trigger, so a device press can come
// from this one key alone.
ButtonBinding keyButton(const char* name, Key key) { return {name, {key}, {}, {}, {}}; }

INSTANTIATE_TEST_SUITE_P(
    Changes, TableChanges,
    testing::Values(TableChange{"ButtonAddedDirectly",
                                [](DeviceWorld& d) {
                                    // Appending goes around setButtonBinding, which refuses names
                                    // that are not yet in the table.
                                    d.input().buttonBindings().push_back(keyButton("Pause", Key::P));
                                    d.key(Key::P, true);
                                },
                                [](DeviceWorld& d) {
                                    EXPECT_TRUE(d.input().getButtonDown("Pause"));
                                    EXPECT_TRUE(d.input().getDeviceButton("Pause"));
                                }},
                    TableChange{"ButtonKeysEditedDirectly",
                                [](DeviceWorld& d) {
                                    // The table keeps its length and its names here, so a walk
                                    // that compared just those would go on reading the old key of
                                    // Fire1.
                                    d.input().buttonBindings().front().keys = {Key::K};
                                    d.key(Key::K, true);
                                },
                                [](DeviceWorld& d) { EXPECT_TRUE(d.input().getButton("Fire1")); }},
                    TableChange{"ButtonRebound",
                                [](DeviceWorld& d) {
                                    // A failed ASSERT_TRUE returns from this lambda alone, and the
                                    // test would still step and run the checks. The new value
                                    // replaces the whole Jump binding, its pad part included.
                                    ASSERT_TRUE(d.input().setButtonBinding(keyButton("Jump", Key::J)));
                                    d.key(Key::J, true);
                                },
                                [](DeviceWorld& d) { EXPECT_TRUE(d.input().getButtonDown("Jump")); }},
                    TableChange{"AxisAddedDirectly",
                                [](DeviceWorld& d) {
                                    // Name, negative and positive are filled in that order, so E
                                    // pushes towards +1. The raw value is checked because it gets
                                    // there in one frame, without smoothing.
                                    d.input().axisBindings().push_back({"Lean", Key::Q, Key::E});
                                    d.key(Key::E, true);
                                },
                                [](DeviceWorld& d) { EXPECT_FLOAT_EQ(d.input().getAxisRaw("Lean"), 1); }},
                    TableChange{"TableShrunkByAReset",
                                [](DeviceWorld& d) {
                                    d.input().buttonBindings().push_back(keyButton("Pause", Key::P));
                                    d.input().axisBindings().push_back({"Lean", Key::Q, Key::E});
                                    // This frame lets the walk meet the longer table. Without it
                                    // the additions and the reset would cancel out before the next
                                    // frame, and nothing would shrink from the walk's point of
                                    // view.
                                    d.step();
                                    d.input().resetBindings();
                                    d.key(Key::LeftCtrl, true);
                                    d.key(Key::D, true);
                                },
                                [](DeviceWorld& d) {
                                    EXPECT_FALSE(d.input().hasButton("Pause"));
                                    EXPECT_TRUE(d.input().getButtonDown("Fire1"));
                                    EXPECT_FLOAT_EQ(d.input().getAxisRaw("Horizontal"), 1);
                                }},
                    TableChange{"TouchOnlyButtonFirstPressedLate",
                                [](DeviceWorld& d) { d.input().setVirtualButton("Map", true); },
                                [](DeviceWorld& d) {
                                    // No binding is called Map: the virtual press alone makes the
                                    // name readable, and the device side stays false because no
                                    // key stands behind it.
                                    EXPECT_TRUE(d.input().getButtonDown("Map"));
                                    EXPECT_FALSE(d.input().getDeviceButton("Map"));
                                }},
                    TableChange{"TouchOnlyButtonLaterBound",
                                [](DeviceWorld& d) {
                                    d.input().setVirtualButton("Map", true);
                                    d.step();
                                    d.input().setVirtualButton("Map", false);
                                    // The name is already known as a virtual button when its
                                    // binding arrives. The virtual press ends in the same frame in
                                    // which M goes down, so the key is what keeps Map held, and
                                    // the device side sees a fresh press.
                                    d.input().buttonBindings().push_back(keyButton("Map", Key::M));
                                    d.key(Key::M, true);
                                },
                                [](DeviceWorld& d) {
                                    EXPECT_TRUE(d.input().getButton("Map"));
                                    EXPECT_TRUE(d.input().getDeviceButtonDown("Map"));
                                }},
                    TableChange{"VirtualAxisClearedThenMovedAgain",
                                [](DeviceWorld& d) {
                                    d.input().setVirtualAxis("Horizontal", 1);
                                    d.step();
                                    d.input().clearVirtual();
                                    d.step();
                                    EXPECT_FLOAT_EQ(d.input().getAxisRaw("Horizontal"), 0) << "cleared";
                                    // Differs from the earlier 1 in both sign and size, so a value
                                    // left over from before the clear cannot pass for the new one.
                                    d.input().setVirtualAxis("Horizontal", -0.5f);
                                },
                                [](DeviceWorld& d) { EXPECT_FLOAT_EQ(d.input().getAxisRaw("Horizontal"), -0.5f); }}),
    [](const auto& info) { return std::string(info.param.what); });

} // namespace
