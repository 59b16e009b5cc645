// A saved key binding ("Binding.<name>" in the store) on any text, read as a
// button and as an axis binding. A binding that reads must be saved and read
// again to itself, whatever default it is read over.
#include "fuzz/FuzzCheck.h"
#include "platform/input/InputAxes.h"
#include "platform/input/InputBindingFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    static const engine::ButtonBinding buttonDefault = engine::InputAxes::defaultButtonBindings().front();
    if (const auto button = engine::buttonBindingFromText(text, buttonDefault)) {
        const auto again = engine::buttonBindingFromText(engine::bindingToText(*button), {button->name});
        fuzzCheck(again && *again == *button, "a button binding survives being saved");
    }

    static const engine::AxisBinding axisDefault = engine::InputAxes::defaultAxisBindings().front();
    if (const auto axis = engine::axisBindingFromText(text, axisDefault)) {
        const auto again = engine::axisBindingFromText(engine::bindingToText(*axis), {axis->name});
        fuzzCheck(again && *again == *axis, "an axis binding survives being saved");
    }
    return 0;
}
