/*
 * Runs at most one alpha fade per graphic, as a routine that moves the fade alpha a step each
 * frame. Starting a fade, setting the alpha or disabling the component first stops the running
 * one. The fading flag tells whether the stored routine id is live, so each path that ends a fade
 * clears it.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace engine {

void Graphic::crossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    if (fading_) stopRoutine(fadeRoutine_);
    fading_ = false;
    if (duration <= 0 || !isActiveAndEnabled()) {
        fadeAlpha_ = alpha;
        return;
    }
    // Set before the start because the first step runs at once: a fade that finishes in it clears
    // the flag, and setting it afterwards would leave it stuck on.
    fading_ = true;
    fadeRoutine_ = startRoutine(fade(fadeAlpha_, alpha, duration, ignoreTimeScale));
}

void Graphic::setFadeAlpha(float alpha) {
    if (fading_) stopRoutine(fadeRoutine_);
    fading_ = false;
    fadeAlpha_ = alpha;
}

Routine Graphic::fade(float from, float to, float duration, bool ignoreTimeScale) {
    // The first step is taken at once with this frame's delta, then one per frame.
    float elapsed = 0;
    for (;;) {
        elapsed += ignoreTimeScale ? time().unscaledDeltaTime : time().deltaTime;
        const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        fadeAlpha_ = from + (to - from) * t;
        if (t >= 1) break;
        co_await NextFrame{};
    }
    fading_ = false;
}

RectTransform* Graphic::rectTransform() const { return gameObject().getComponent<RectTransform>(); }

// The alpha stays where the fade had got to; enabling again does not resume it.
void Graphic::onDisable() {
    if (fading_) stopRoutine(fadeRoutine_);
    fading_ = false;
}

} // namespace engine
