/*
 * Puts up one full-screen ad, runs its clock and reports once how it ended. The owner sets the
 * public fields and then calls build, which creates the widgets; from then on onUpdate counts the
 * time, and a button, the back key or the automatic viewer leads through closeAd or skipAd to
 * finish. finish restores the sound, destroys the object and calls ended, while finished_ keeps
 * later calls out.
 */
#include "platform/ads/AdOverlay.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

GameObject& placed(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size) {
    auto& object = parent.engine().createObject(name, &parent.transform());
    object.addComponent<RectTransform>().place(anchor, offset, size);
    return object;
}

Text& caption(GameObject& parent, const std::string& name, const std::string& text, int size, Vec2 anchor, Vec2 offset,
              Vec2 box) {
    auto& t = placed(parent, name, anchor, offset, box).addComponent<Text>(text, size);
    t.alignment = TextAnchor::MiddleCenter;
    t.color = Color{0.96f, 0.96f, 0.94f, 1};
    return t;
}

// The caption is sized from the button: a height of 56 gives 25.2, cut to a text size of 25.
Button& adButton(GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor, Vec2 offset,
                 Vec2 size, Color color, std::function<void()> onClick) {
    auto& object = placed(parent, name, anchor, offset, size);
    object.addComponent<Image>().color = color;
    auto& button = object.addComponent<Button>();
    button.onClick().addPersistentListener(std::move(onClick));
    auto& label = caption(object, "Caption", text, static_cast<int>(size.y * 0.45f), {0.5f, 0.5f}, {0, 0}, size);
    label.bold = true;
    return button;
}

} // namespace

void AdOverlay::build(const std::shared_ptr<Texture>& picture) {
    // Set before the widgets are made, because the onUpdate call at the end of build already
    // counts it down and writes it out.
    secondsLeft_ = rewarded ? showSeconds : 0;
    auto& self = gameObject();
    self.addComponent<Image>().color = Color{0.02f, 0.02f, 0.04f, 0.97f}; // takes every press meant for the game
    caption(self, "Network", "Ad · " + networkName, 22, {0, 0}, {140, 30}, {260, 40}).alignment =
        TextAnchor::MiddleLeft;
    placed(self, "Picture", {0.5f, 0.45f}, {0, 0}, {640, 360}).addComponent<RawImage>(picture);
    caption(self, "Headline", rewarded ? "Watch to the end for your reward" : "Sponsored", 34, {0.5f, 0.45f}, {0, 215},
            {900, 50});
    if (rewarded) {
        // Left of the close button that takes the corner once the reward is earned.
        countdown_ = &caption(self, "Countdown", "", 30, {1, 0}, {-230, 40}, {260, 44});
        skip_ = &adButton(self, "btnSkipAd", "SKIP", {1, 1}, {-120, -50}, {180, 56}, Color{0.35f, 0.35f, 0.40f, 1},
                          [this] { skipAd(); });
    }
    close_ = &adButton(self, "btnCloseAd", "X", {1, 0}, {-40, 40}, {56, 56}, Color{0.55f, 0.18f, 0.16f, 1},
                       [this] { closeAd(); });
    close_->gameObject().setActive(!rewarded);
    onUpdate();
}

// Each addCover needs the removeCover in onDisable, or the game would stay still after the ad.
void AdOverlay::onEnable() {
    engine().addCover(*this);
    pauseGameSound();
}

void AdOverlay::onDisable() {
    engine().removeCover(*this);
    resumeGameSound();
}

// An interstitial reports true however early it is closed.
void AdOverlay::closeAd() {
    // A rewarded video closed before its end counts as skipped.
    finish(!rewarded || secondsLeft_ <= 0);
}

void AdOverlay::skipAd() { finish(false); }

void AdOverlay::onUpdate() {
    if (finished_) return;
    // Scaled time would not advance here, since the overlay itself is the cover that stops it.
    const float dt = time().unscaledDeltaTime;
    shownFor_ += dt;
    if (rewarded && secondsLeft_ > 0) {
        secondsLeft_ = std::max(0.0f, secondsLeft_ - dt);
        // Entered once, in the frame the countdown runs out, as the enclosing test fails from then
        // on; the close button takes over from SKIP.
        if (secondsLeft_ <= 0) {
            close_->gameObject().setActive(true);
            skip_->gameObject().setActive(false);
        }
    }
    // Rounded up, so 4.2 s left reads 5 and a running countdown never shows 0.
    if (countdown_)
        countdown_->text = secondsLeft_ > 0 ? "Reward in " + std::to_string(static_cast<int>(std::ceil(secondsLeft_)))
                                            : "Reward earned";
    // The back key does what the dismissing button on show does: SKIP
    // while a video counts down, the close button after.
    if (closeKeyPressed()) {
        if (close_ && close_->gameObject().activeSelf()) {
            closeAd();
            return;
        }
        if (skip_ && skip_->gameObject().activeSelf()) {
            skipAd();
            return;
        }
    }
    // With the default 5 s a skipping viewer acts after 1 s; with 1.2 s, after 0.6 s.
    if (!autoDismiss) return;
    // A skipping viewer gives up halfway (at most a second in).
    if (rewarded && viewer == ViewerAction::Skip && shownFor_ >= std::min(1.0f, showSeconds * 0.5f)) skipAd();
    else if (rewarded ? secondsLeft_ <= 0 : shownFor_ >= showSeconds) closeAd();
}

void AdOverlay::finish(bool watched) {
    if (finished_) return;
    finished_ = true;
    // onDisable calls this too, but the list is empty by then, so no source is resumed a second
    // time.
    resumeGameSound();
    engine().destroy(gameObject());
    // Moved into a local, so the callable does not depend on this component while it runs.
    if (auto call = std::move(ended)) call(watched);
}

bool AdOverlay::closeKeyPressed() const {
    const InputState& raw = engine().rawInput();
    // "Back", as on a phone: Enter or A, pressed on through the menus, would close it unseen.
    return raw.keyDown(Key::Escape) || raw.padDown(PadButton::B);
}

// Only sources playing now are noted, so one that was paused or silent before the ad stays that
// way after it.
void AdOverlay::pauseGameSound() {
    for (AudioSource* source : engine().findObjectsOfType<AudioSource>())
        if (source->isPlaying()) {
            source->pause();
            paused_.emplace_back(source);
        }
}

// A source destroyed during the ad leaves an empty reference, which is passed over.
void AdOverlay::resumeGameSound() {
    for (auto& source : paused_)
        if (source) source->unPause();
    paused_.clear();
}

} // namespace engine
