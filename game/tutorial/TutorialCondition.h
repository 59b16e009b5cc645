#pragma once
// A step detector for actions that no single input names: the view turned
// far enough (mouse, look stick and touch pad alike), the weapon in hand
// changed (key, pad button or wheel), the player running. Scene data gives
// the test; it is checked after all per-frame work, like the other
// detectors, and OnMet fires on the first frame it holds, once.

#include "platform/core/CallbackList.h"
#include "platform/core/Component.h"

#include <functional>

class TutorialCondition : public engine::Component {
public:
    std::function<bool()> condition;
    engine::CallbackList OnMet;

    bool met() const { return met_; }

    void onLateUpdate() override;

private:
    bool met_ = false;
};
