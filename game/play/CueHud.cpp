/*
 * Turns a CueState into widgets once a frame: show() draws brackets, arrows and rings from pools
 * of images that grow on demand, then the markers, sight and texts. Sounds and the kill pulse come
 * from comparing the state's running counts with those of the previous call. The base bar's flash
 * starts from the current level's damage event instead. Both effects run down in answerReadouts(),
 * and restoreReadouts() puts the borrowed widgets back when the level changes or this component is
 * disabled.
 */
#include "game/play/CueHud.h"

#include "game/play/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

void setShown(engine::GameObject& object, bool shown) {
    // Called for each widget every frame, so the object is touched only when its state really
    // changes.
    if (object.activeSelf() != shown) object.setActive(shown);
}

template <class T>
void setShown(const engine::Ref<T>& widget, bool shown) {
    if (widget) setShown(widget->gameObject(), shown);
}

} // namespace

void CueHud::onCreate() {
    if (!gameObject().getComponent<engine::RectTransform>())
        gameObject().addComponent<engine::RectTransform>().stretchToParent();
}

engine::Color CueHud::colorOf(CueTargetKind kind, bool inbound) const {
    // A bombing run overrides the kind's own colour.
    if (inbound) return inboundColor;
    switch (kind) {
    case CueTargetKind::Aircraft: return aircraftColor;
    case CueTargetKind::Prop: return propColor;
    case CueTargetKind::Ground: break;
    }
    return groundColor;
}

engine::Image& CueHud::makeImage(const char* name) {
    auto& object = engine().createObject(name, &transform());
    object.addComponent<engine::RectTransform>();
    auto& image = object.addComponent<engine::Image>();
    // The cues lie over the screen and must not catch the pointer.
    image.raycastTarget = false;
    return image;
}

// Returns the pool's image at `index`, shown, making it if needed. Pools never shrink; callers
// follow their loop with hideFrom() to put away what the frame did not use.
engine::Image& CueHud::element(std::vector<engine::Ref<engine::Image>>& pool, std::size_t index, const char* name) {
    while (pool.size() <= index) pool.emplace_back(makeImage(name));
    if (!pool[index]) pool[index] = makeImage(name); // lost with its object: made again
    setShown(pool[index]->gameObject(), true);
    return *pool[index];
}

void CueHud::hideFrom(std::vector<engine::Ref<engine::Image>>& pool, std::size_t count) {
    for (std::size_t i = count; i < pool.size(); ++i) setShown(pool[i], false);
}

void CueHud::place(engine::Image& image, engine::Vec2 screenPoint, engine::Vec2 pixels, float scale) const {
    auto* rect = image.gameObject().getComponent<engine::RectTransform>();
    // Screen pixels to canvas units, measured from the canvas's top left.
    rect->place({0, 0}, screenPoint / scale, pixels / scale);
}

void CueHud::show(const CueState& state) {
    const engine::Canvas* canvas = engine::Canvas::rootOf(gameObject());
    // Without a canvas, one screen pixel counts as one canvas unit.
    const float scale = canvas ? canvas->scaleFactor(state.screenSize) : 1.0f;
    const engine::Vec2 middle = state.screenSize * 0.5f;

    // Four corners of a fixed size a bracket, so a near target's bracket is no heavier than a far one's.
    for (std::size_t i = 0; i < state.brackets.size(); ++i) {
        const CueBracket& b = state.brackets[i];
        // Half the shorter side at most, so corners never overlap: a 28 pixel square gets 14 pixel
        // corners placed 7 from its centre, a 100 pixel one gets 18 pixel corners placed 41 from
        // it.
        const float corner = std::min(cornerPixels, 0.5f * std::min(b.size.x, b.size.y));
        const engine::Vec2 reach = 0.5f * b.size - engine::Vec2{0.5f * corner};
        for (std::size_t k = 0; k < 4; ++k) {
            engine::Image& image = element(brackets_, 4 * i + k, "CueBracket");
            image.sprite = bracketCorners[k];
            image.color = colorOf(b.kind, b.inbound);
            // Bit 0 of k picks left or right and bit 1 top or bottom, matching the order of
            // bracketCorners; y runs down, so -1 is the top.
            const engine::Vec2 side{k % 2 ? 1.0f : -1.0f, k < 2 ? -1.0f : 1.0f};
            place(image, b.centre + side * reach, engine::Vec2{corner}, scale);
        }
    }
    // If three brackets shrink to one, images 4 to 11 are hidden here.
    hideFrom(brackets_, 4 * state.brackets.size());

    for (std::size_t i = 0; i < state.arrows.size(); ++i) {
        const CueArrow& a = state.arrows[i];
        engine::Image& image = element(arrows_, i, "CueArrow");
        if (!arrowSprites.empty()) {
            const float turn = std::atan2(a.direction.y, a.direction.x) / (2 * std::numbers::pi_v<float>);
            const auto n = static_cast<int>(arrowSprites.size());
            // atan2 gives negative turns for the upper half, hence the double modulo. With 8
            // sprites, straight up is -0.25 of a turn, so -2, which wraps to 6.
            const int k = (static_cast<int>(std::lround(turn * static_cast<float>(n))) % n + n) % n;
            image.sprite = arrowSprites[static_cast<std::size_t>(k)];
        }
        image.color = colorOf(a.kind, a.inbound);
        place(image, a.at, engine::Vec2{arrowPixels}, scale);
    }
    hideFrom(arrows_, state.arrows.size());

    for (std::size_t i = 0; i < state.leadRings.size(); ++i) {
        engine::Image& image = element(rings_, i, "CueLeadRing");
        image.sprite = ringSprite;
        image.color = ringColor;
        place(image, state.leadRings[i].at, engine::Vec2{ringPixels}, scale);
    }
    hideFrom(rings_, state.leadRings.size());

    // The newest marker of each kind is the one drawn, fading as it goes.
    float hitLeft = 0, killLeft = 0;
    // Markers come newest last, so the last write for each kind wins; a kind with none stays at 0
    // and is hidden.
    for (const CueMarker& m : state.markers) (m.kind == CueMarkerKind::Kill ? killLeft : hitLeft) = m.secondsLeft;
    const auto marker = [&](engine::Ref<engine::Image>& slot, const char* name, float left, float full,
                            const std::shared_ptr<engine::Sprite>& sprite, engine::Color color, float pixels) {
        if (left <= 0) return setShown(slot, false);
        if (!slot) slot = makeImage(name);
        setShown(slot, true);
        slot->sprite = sprite;
        // Fades in proportion to the time left: a kill marker with 0.4 of its 0.8 seconds left has
        // half its alpha. The sight passes 1 of 1 and so keeps its full 0.8.
        slot->color = color.withAlpha(color.a * std::clamp(left / full, 0.0f, 1.0f));
        place(*slot, middle, engine::Vec2{pixels}, scale);
    };
    marker(hit_, "CueHitMarker", hitLeft, CueMarker::hitSeconds, hitSprite, engine::Color::white(), hitPixels);
    marker(kill_, "CueKillMarker", killLeft, CueMarker::killSeconds, killSprite, inboundColor, killPixels);
    marker(sight_, "CueSight", state.aiming ? 1.0f : 0.0f, 1.0f, sightSprite, engine::Color{1, 1, 1, 0.8f},
           sightPixels);

    setShown(warningText, state.bomberInbound);
    setShown(rangeText, state.outOfRange);

    if (audioSource) {
        // One sound a frame at most, the kill's before the hit's, however far the counts rose.
        if (state.killMarkers > killsSeen_ && killSound) audioSource->playOneShot(killSound, 1);
        else if (state.hitMarkers > hitsSeen_ && hitSound) audioSource->playOneShot(hitSound, 0.8f);
    }
    if (state.killMarkers > killsSeen_) pulseLeft_ = pulseSeconds;
    // Copied even when the counts went down, so counts that start over are followed from their new
    // value.
    hitsSeen_ = state.hitMarkers;
    killsSeen_ = state.killMarkers;
    listenToLevel();
    // Unscaled time keeps the pulse and flash at their pace while the game is slowed.
    answerReadouts(time().unscaledDeltaTime);
}

void CueHud::listenToLevel() {
    // Connects once per level; on other frames the pointer matches and nothing is done.
    if (listenedLevel_ == GameManager::ins) return;
    listenedLevel_ = GameManager::ins;
    restoreReadouts();
    baseHits_ = {};
    if (!GameManager::ins) return;
    // Only starts the clock; the bar is coloured by answerReadouts().
    baseHits_ = GameManager::ins->baseDamaged.connect([this](int) { flashLeft_ = flashSeconds; });
}

void CueHud::answerReadouts(float dt) {
    GameManager* level = GameManager::ins;
    if (!level) return;
    if (pulseLeft_ > 0 && level->txtRequiredAmount) {
        pulseLeft_ = std::max(0.0f, pulseLeft_ - dt);
        pulsed_ = level->txtRequiredAmount;
        // Swells at once and settles back over the pulse.
        const float grow = 1 + (pulseScale - 1) * (pulseLeft_ / pulseSeconds);
        // With half the pulse left the scale is 1 + 0.6 * 0.5 = 1.3; the clamp at 0 makes the last
        // step land on exactly 1.
        pulsed_->transform().setLocalScale(engine::Vec3{grow, grow, 1});
    }
    if (flashLeft_ > 0 && level->imgBaseHealth) {
        // The bar's own colour is read only when no flash is running. A second hit during a flash
        // just restarts the time; reading again could save the flash colour as the bar's own.
        if (!flashed_) {
            flashed_ = level->imgBaseHealth;
            barColor_ = flashed_->color;
        }
        flashLeft_ = std::max(0.0f, flashLeft_ - dt);
        // Lit at once, then blinking until the flash is over.
        const bool lit = flashLeft_ > 0 && static_cast<int>((flashSeconds - flashLeft_) / flashBlink) % 2 == 0;
        // Lit in even steps of flashBlink: 0.05 s in is step 0 and lit, 0.15 s is step 1 and
        // plain. At 0 left it is always plain, so the flash ends on the saved colour.
        flashed_->color = lit ? flashColor : barColor_;
        if (flashLeft_ <= 0) flashed_ = {};
    }
}

// Cutting an effect short must leave no swollen count or lit bar behind, since these widgets
// belong to the level's readouts and not to this component.
void CueHud::restoreReadouts() {
    if (pulsed_) pulsed_->transform().setLocalScale(engine::Vec3{1});
    if (flashed_) flashed_->color = barColor_;
    pulsed_ = {};
    flashed_ = {};
    pulseLeft_ = flashLeft_ = 0;
}

void CueHud::onDisable() { restoreReadouts(); }
