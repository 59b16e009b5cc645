#pragma once
// A line across the top of the screen, in every scene, that tells the player
// when something of theirs could not be saved and why ("Progress could not be
// saved: No space left on device"). Hidden until a save fails; it then stays
// up with the latest reason, since what was lost is not written later.
//
// Depends on the engine's SaveHealth and the UI text widget.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Text;
}

class SaveNotice : public engine::Component {
public:
    engine::Ref<engine::GameObject> banner; // shown once a save has failed
    engine::Ref<engine::Text> line;

    void onStart() override;
    void onUpdate() override;

private:
    int shown_ = -1; // the failure count the line last showed
};
