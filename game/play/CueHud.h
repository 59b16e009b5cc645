#pragma once
// Draws the cues of a CueState on the HUD canvas it sits under: brackets and
// edge arrows coloured by the target's kind (red for a bomber on its run),
// lead rings, the hit and kill markers on the crosshair with their sounds,
// the "BOMBER INBOUND" warning, the out-of-range note and the sight. It also
// makes the level's readouts answer: the TARGETS count pulses on a kill and
// the base bar flashes when a bomb hits. Its object stretches over the canvas.

#include "game/play/CueState.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/render/Color.h"

#include <memory>
#include <vector>

namespace engine {
class AudioSource;
class GameObject;
class Image;
class Sprite;
class Text;
} // namespace engine

class CueHud : public engine::Component {
public:
    // A bracket's corners: top left, top right, bottom left, bottom right.
    std::shared_ptr<engine::Sprite> bracketCorners[4];
    std::shared_ptr<engine::Sprite> ringSprite, hitSprite, killSprite, sightSprite;
    // Arrows pointing round the circle: the first to the right, then on
    // clockwise on the screen (y runs down), evenly spaced.
    std::vector<std::shared_ptr<engine::Sprite>> arrowSprites;
    engine::Color aircraftColor{0.40f, 0.80f, 1.00f, 0.95f};
    engine::Color groundColor{1.00f, 0.72f, 0.22f, 0.95f};
    engine::Color propColor{0.70f, 1.00f, 0.35f, 0.95f};
    engine::Color inboundColor{1.00f, 0.18f, 0.12f, 1.00f};
    engine::Color flashColor{1.00f, 0.95f, 0.85f, 1.00f};
    // Apart from every bracket's and from the launcher's gold readiness ring round the crosshair.
    engine::Color ringColor{1.00f, 0.30f, 0.90f, 1.00f};
    engine::Ref<engine::Text> warningText; // "BOMBER INBOUND"
    engine::Ref<engine::Text> rangeText;   // the out-of-range note under the crosshair
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<engine::AudioClip> hitSound, killSound;

    static constexpr float cornerPixels = 18;
    static constexpr float arrowPixels = 44;
    static constexpr float ringPixels = 46;
    static constexpr float hitPixels = 38;
    static constexpr float killPixels = 62;
    static constexpr float sightPixels = 260;
    static constexpr float pulseSeconds = 0.45f;
    static constexpr float pulseScale = 1.6f;
    static constexpr float flashSeconds = 0.6f;
    static constexpr float flashBlink = 0.1f; // seconds each way

    engine::Color colorOf(CueTargetKind kind, bool inbound) const;
    // Brings the widgets in line with `state` (called by the CueBoard each frame).
    void show(const CueState& state);

    void onCreate() override;
    void onDisable() override;

private:
    engine::Image& makeImage(const char* name);
    engine::Image& element(std::vector<engine::Ref<engine::Image>>& pool, std::size_t index, const char* name);
    void place(engine::Image& image, engine::Vec2 screenPoint, engine::Vec2 pixels, float scale) const;
    void hideFrom(std::vector<engine::Ref<engine::Image>>& pool, std::size_t count);
    void listenToLevel();
    void answerReadouts(float dt);
    void restoreReadouts();

    std::vector<engine::Ref<engine::Image>> brackets_, arrows_, rings_;
    engine::Ref<engine::Image> hit_, kill_, sight_;
    int hitsSeen_ = 0, killsSeen_ = 0;
    float pulseLeft_ = 0, flashLeft_ = 0;
    engine::Ref<engine::Text> pulsed_;
    engine::Ref<engine::Image> flashed_;
    engine::Color barColor_ = engine::Color::white();
    engine::ScopedConnection baseHits_;
    const void* listenedLevel_ = nullptr;
};
