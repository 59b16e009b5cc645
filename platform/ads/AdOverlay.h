#pragma once
// A full-screen ad on top of the game: an interstitial with a close button,
// or a rewarded video that counts down before it can be closed and can be
// skipped meanwhile. While it is up the game's own sound is lowered; when it
// goes, each sound is put back where it was.
//
// With `autoDismiss` the overlay acts as its viewer would by itself (for
// headless runs); otherwise the player clicks its buttons.

#include "platform/ads/SimulatedAdNetworks.h"
#include "platform/core/Component.h"

#include <functional>
#include <string>
#include <unordered_map>

namespace engine {

class AudioSource;
class Button;
class Text;

class AdOverlay : public Component {
public:
    // How loud the game stays under an ad.
    static constexpr float duckedVolume = 0.2f;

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

    void onUpdate() override;
    void onDestroy() override;

private:
    void finish(bool watched);
    void lowerGameSound();
    void restoreGameSound();

    float secondsLeft_ = 0;
    float shownFor_ = 0;
    bool finished_ = false;
    Text* countdown_ = nullptr;
    Button* close_ = nullptr;
    Button* skip_ = nullptr;
    struct Lowered {
        Ref<AudioSource> source;
        float original;
    };
    std::vector<Lowered> lowered_;
};

} // namespace engine
