#pragma once
// A full-screen ad on top of the game: an interstitial with a close button,
// or a rewarded video that counts down before it can be closed and can be
// skipped meanwhile. While it is up the game under it stands still (it is
// the engine's cover: no game time, no input for the game) and the game's
// sounds are paused; when it goes, they play on from where they were.
//
// With `autoDismiss` the overlay acts as its viewer would by itself (for
// headless runs); otherwise the player clicks its buttons, or presses Escape
// or the pad's B, which skip a video while it counts down and close the ad
// once it may be closed.

#include "platform/ads/SimulatedAdNetworks.h"
#include "platform/core/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class AudioSource;
class Button;
class Text;

class AdOverlay : public Component {
public:
    std::string networkName;
    bool rewarded = false;
    float showSeconds = 5;
    bool autoDismiss = true;
    ViewerAction viewer = ViewerAction::WatchToEnd;
    std::function<void(bool watched)> ended;

    // Builds the overlay's widgets; called once after the fields are set.
    void build(const std::shared_ptr<Texture>& picture);

    float secondsLeft() const { return secondsLeft_; }
    Button* closeButton() const { return close_; }
    Button* skipButton() const { return skip_; }
    // Ends the ad as the viewer's close or skip would.
    void closeAd();
    void skipAd();

    void onEnable() override;
    void onUpdate() override;
    void onDisable() override;

private:
    void finish(bool watched);
    bool closeKeyPressed() const;
    void pauseGameSound();
    void resumeGameSound();

    float secondsLeft_ = 0;
    float shownFor_ = 0;
    bool finished_ = false;
    Text* countdown_ = nullptr;
    Button* close_ = nullptr;
    Button* skip_ = nullptr;
    std::vector<Ref<AudioSource>> paused_;
};

} // namespace engine
