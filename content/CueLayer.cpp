#include "content/CueLayer.h"

#include "content/PlayerRig.h"
#include "content/Widgets.h"
#include "game/play/CueBoard.h"
#include "game/play/CueHud.h"
#include "game/player/RPG.h"
#include "game/player/minigun.h"
#include "game/player/raycastfire.h"
#include "game/player/weaponselector.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SynthClips.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>

namespace content {
namespace {

using engine::Color;
using engine::Vec2;

// A white picture of `size` pixels, covered where `inside` holds for a
// point measured from the middle; edges smoothed by 4 x 4 samples a pixel.
std::shared_ptr<engine::Sprite> picture(const std::string& name, int size, const std::function<bool(Vec2)>& inside) {
    auto texture = std::make_shared<engine::Texture>(size, size, Color::clear());
    const float half = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int covered = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    covered += inside(Vec2{static_cast<float>(x) + (sx + 0.5f) / 4 - half,
                                           static_cast<float>(y) + (sy + 0.5f) / 4 - half});
            if (covered > 0) texture->setPixel(x, y, Color{1, 1, 1, static_cast<float>(covered) / 16});
        }
    texture->name = name;
    return engine::Sprite::make(name, Color::white(), texture);
}

bool ring(Vec2 p, float radius, float width) { return std::abs(glm::length(p) - radius) <= width * 0.5f; }

// Within `width` of the segment from a to b.
bool stroke(Vec2 p, Vec2 a, Vec2 b, float width) {
    const Vec2 ab = b - a;
    const float t = glm::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t)) <= width * 0.5f;
}

// Four strokes on the diagonals, leaving the crosshair's middle clear.
bool crossMarks(Vec2 p, float from, float to, float width) {
    for (const Vec2 d : {Vec2{1, 1}, Vec2{1, -1}, Vec2{-1, 1}, Vec2{-1, -1}}) {
        const Vec2 u = glm::normalize(d);
        if (stroke(p, u * from, u * to, width)) return true;
    }
    return false;
}

// The corner of a bracket whose outer edges are on the sides `side` points
// to (-1 left or up, 1 right or down): two legs of width `width`.
bool corner(Vec2 p, Vec2 side, float half, float width) {
    const Vec2 out = p * side; // the outer edges at +half on both axes
    return (out.x > half - width || out.y > half - width) && out.x <= half && out.y <= half;
}

bool triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    const auto side = [](Vec2 o, Vec2 q, Vec2 r) { return (q.x - o.x) * (r.y - o.y) - (q.y - o.y) * (r.x - o.x); };
    const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
}

void cuePictures(CueHud& hud) {
    const Vec2 sides[4] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int k = 0; k < 4; ++k)
        hud.bracketCorners[k] = picture("CueBracketCorner" + std::to_string(k), 24,
                                        [side = sides[k]](Vec2 p) { return corner(p, side, 12, 3); });
    // A ring with four ticks pointing in and a dot: not to be taken for the launcher's plain readiness ring.
    hud.ringSprite = picture("CueLeadRing", 64, [](Vec2 p) {
        const Vec2 a = glm::abs(p);
        const bool tick = (a.x < 1.5f && a.y > 16 && a.y < 30) || (a.y < 1.5f && a.x > 16 && a.x < 30);
        return ring(p, 24, 4) || tick || glm::length(p) < 3;
    });
    hud.hitSprite = picture("CueHit", 64, [](Vec2 p) { return crossMarks(p, 9, 27, 4); });
    hud.killSprite = picture("CueKill", 96, [](Vec2 p) { return crossMarks(p, 12, 40, 7) || ring(p, 44, 3); });
    hud.sightSprite = picture("CueSight", 256, [](Vec2 p) {
        const bool hair = (std::abs(p.x) < 1 && std::abs(p.y) > 14 && std::abs(p.y) < 118) ||
            (std::abs(p.y) < 1 && std::abs(p.x) > 14 && std::abs(p.x) < 118);
        return ring(p, 120, 3) || hair || glm::length(p) < 2;
    });
    constexpr int directions = 16;
    for (int i = 0; i < directions; ++i) {
        const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / directions;
        const Vec2 d{std::cos(angle), std::sin(angle)}, side{-d.y, d.x};
        hud.arrowSprites.push_back(picture("CueArrow" + std::to_string(i), 48, [=](Vec2 p) {
            return triangle(p, d * 21.0f, -d * 11.0f + side * 15.0f, -d * 11.0f - side * 15.0f);
        }));
    }
}

} // namespace

CueBoard& addCueLayer(engine::Engine& engine, engine::GameObject& hudCanvas, const PlayerRig& rig) {
    auto& layer = engine.createObject("Cues", &hudCanvas.transform());
    layer.setActive(false); // wired whole before it listens
    layer.addComponent<engine::RectTransform>().stretchToParent();
    auto& hud = layer.addComponent<CueHud>();
    cuePictures(hud);
    // Round the crosshair, just clear of the launcher's readiness ring (64
    // across): the warning above it, the range note below. The eye is there
    // already, and no other readout comes into the view's middle at any
    // window shape or HUD scale.
    auto& warning = label(layer, "txtBomberInbound", "BOMBER INBOUND", 34, Place{{0.5f, 0.5f}, {0, -62}, {360, 44}},
                          engine::TextAnchor::MiddleCenter, hud.inboundColor);
    warning.bold = true;
    warning.gameObject().setActive(false);
    hud.warningText = warning;
    auto& range = label(layer, "txtOutOfRange", "OUT OF RANGE", 18, Place{{0.5f, 0.5f}, {0, 48}, {220, 26}},
                        engine::TextAnchor::MiddleCenter, Color{1.0f, 0.55f, 0.25f, 1});
    range.gameObject().setActive(false);
    hud.rangeText = range;
    hud.audioSource = layer.addComponent<engine::AudioSource>();
    hud.hitSound = engine::synth::tick();
    hud.killSound = engine::synth::knell();

    auto& board = layer.addComponent<CueBoard>();
    board.view = *rig.eye;
    board.selector = rig.selector;
    board.launcher = rig.launcher;
    board.gun = rig.gun;
    if (rig.firer) board.aimMask = rig.firer->mask;
    board.hud = hud;
    layer.setActive(true);
    return board;
}

} // namespace content
