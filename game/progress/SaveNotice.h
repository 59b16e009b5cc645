#pragma once
// A line across the top of the screen, in every scene, that tells the player
// when something of theirs could not be saved and why ("Progress could not be
// saved: No space left on device"). Hidden until a save fails; up for
// `showSeconds` of real time after each failure, pause or not, so it is seen
// and then leaves the HUD's top bar alone until the next one.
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
    float showSeconds = 8;

    void onStart() override;
    void onUpdate() override;

private:
    int shown_ = 0;      // the failure count the line last showed
    double hideAt_ = -1; // real time at which it goes, or -1 while hidden
};
