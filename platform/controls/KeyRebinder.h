#pragma once
// One row of a controls screen: shows the key and the gamepad button of a
// button binding (or of one side of an axis) and, once clicked (listen()),
// takes the next key or pad button the player presses as that key or pad
// button. Escape (or the pad's Start) cancels. A key or pad button another
// binding had is swapped with it, and `status` says so; one kept for the
// menus is refused there in words. The mouse part of the binding stays as it
// is; the input layer saves the change at once.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/input/KeyChange.h"

#include <string>

namespace engine {

class Text;

class KeyRebinder : public Component {
public:
    std::string bindingName;        // a binding of the input layer ("Jump", "Vertical")
    AxisSide side = AxisSide::None; // which side, for an axis
    std::string label;              // what the player reads ("Jump"); the binding name when empty
    Ref<Text> caption;
    Ref<Text> status; // where a swap or a refusal is told; optional

    void listen();
    bool isListening() const { return listening_; }
    // Whether it took (or was cancelled by) a key in the current frame.
    bool answeredThisFrame() const;
    // Shows the binding as it is now.
    void refresh();
    const std::string& shownName() const { return label.empty() ? bindingName : label; }
    KeySlot slot() const { return {bindingName, side}; }

    void onStart() override { refresh(); }
    void onUpdate() override;
    void onDisable() override;

private:
    void take(Key key);
    void take(PadButton pad);
    // The other rows show their new keys; the name the player reads for `other`.
    std::string refreshRows(const KeySlot& other);
    // Shows why a change was refused, or which row gave up what was taken.
    void report(const std::string& refusal, bool swapped, const KeySlot& other, const std::string& taken,
                const std::string& otherNow);
    bool listening_ = false;
    long listenedAtFrame_ = -1;
    long answeredAtFrame_ = -1;
};

} // namespace engine
