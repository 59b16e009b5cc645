#pragma once
// Keeps `target` active only while none of `screens` is open. The pause
// screen's ads live on such a target: a screen opened over the pause panel
// (settings, controls) fills the middle of the screen, so the ads go while it
// is open, and come back, freshly requested, when it closes.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <vector>

namespace content {

class HiddenUnderScreens : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    std::vector<engine::Ref<engine::GameObject>> screens;

    void onEnable() override { apply(); }
    // After every click and key of the frame, before anything is drawn.
    void onLateUpdate() override { apply(); }

private:
    void apply();
};

} // namespace content
