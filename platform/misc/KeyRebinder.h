#pragma once
// One row of a controls screen: shows the key of a button binding and, once
// clicked (listen()), takes the next key the player presses as that
// binding's key. Escape cancels. The mouse and gamepad parts of the binding
// stay as they are; the input layer saves the change at once.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

namespace engine {

class Text;

class KeyRebinder : public Component {
public:
    std::string bindingName; // a button binding of the input layer ("Jump")
    std::string label;       // what the player reads ("Jump"); the binding name when empty
    Ref<Text> caption;

    void listen();
    bool isListening() const { return listening_; }
    // Shows the binding as it is now.
    void refresh();

    void onStart() override { refresh(); }
    void onUpdate() override;
    void onDisable() override;

private:
    bool listening_ = false;
    long listenedAtFrame_ = -1;
};

} // namespace engine
