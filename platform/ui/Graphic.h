#pragma once
// The base of every drawn UI element (text, image, raw image): a colour, a
// fade alpha that crossFadeAlpha tweens, and whether the pointer can hit it.
// The drawn alpha is color.a x the fade alpha.

#include "platform/core/Component.h"
#include "platform/render/Color.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    // Tweens the fade alpha from where it is to `alpha` over `duration`
    // seconds of game time, or of real time with `ignoreTimeScale`. A new call
    // replaces a running fade; a zero duration (or an inactive element) sets
    // it at once.
    void crossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    float fadeAlpha() const { return fadeAlpha_; }
    void setFadeAlpha(float alpha);
    bool isFading() const { return fading_; }

    // The colour as drawn, before any button tint.
    Color drawColor() const { return color.withAlpha(color.a * fadeAlpha_); }

    // The element's layout; null when the object has none (it then fills its parent).
    RectTransform* rectTransform() const;

    void onDisable() override;

private:
    Routine fade(float from, float to, float duration, bool ignoreTimeScale);

    float fadeAlpha_ = 1;
    RoutineId fadeRoutine_ = 0;
    bool fading_ = false;
};

} // namespace engine
