// "Showcase": every effect template of the game on one flat stage. A click
// on the stage plays the current effect there, Space in the middle; the two
// arrows (or Z/X, Left/Right) step through the list, and the label shows
// "[n] name". MENU returns to the main menu.

#include "content/Effects.h"
#include "content/Scenes.h"
#include "content/Sounds.h"
#include "content/Widgets.h"
#include "game/player/waitAndDestroy.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/localization/Localization.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh3D.h"
#include "showcase/ButtonAnimation.h"
#include "showcase/GameManager2.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

// World units; the layout below is in multiples of it. Small enough for an
// impact to be seen, large enough for the biggest blast to fit.
constexpr float viewHalfHeight = 6;
constexpr float stageDepth = 6; // the stage sits behind the effects, which play at z = 0

// A flat piece facing the camera, clickable through its box.
GameObject& piece(engine::Engine& engine, const std::string& name, const Vec3& at, engine::Vec2 size, Color color,
                  int order) {
    auto& object = engine.createObject(name);
    object.transform().setPosition(at);
    auto& sprite = object.addComponent<engine::SpriteRenderer>();
    sprite.sprite = engine::Sprite::make(name, color);
    sprite.size = size;
    sprite.sortingOrder = order;
    object.addComponent<engine::BoxCollider>().size = Vec3{size.x, size.y, 0.1f};
    return object;
}

engine::TextMesh3D& words(GameObject& parent, const std::string& name, const std::string& text, const Vec3& at,
                          float characterSize, Color color = Color::white()) {
    auto& object = parent.engine().createObject(name, &parent.transform());
    object.transform().setLocalPosition(at);
    auto& mesh = object.addComponent<engine::TextMesh3D>();
    mesh.text = text;
    mesh.characterSize = characterSize;
    mesh.color = color;
    return mesh;
}

GameObject& arrow(engine::Engine& engine, const std::string& name, float x, const char* glyph) {
    const float size = 0.25f * viewHalfHeight;
    auto& object =
        piece(engine, name, Vec3{x, -0.8f * viewHalfHeight, -0.5f}, {size, size}, Color{0.20f, 0.42f, 0.68f, 1}, 2);
    words(object, "Glyph", glyph, Vec3{0, 0, -0.05f}, 0.05f * viewHalfHeight);
    object.addComponent<ButtonAnimation>();
    return object;
}

// The muzzle pieces are parts of the weapon models and a tracer is given its
// two points by the shot: these showcase templates show them on their own,
// held a little longer than a shot's flash so the eye can catch them.
constexpr float shownSeconds = 0.3f;
constexpr float wreckSeconds = 10;
void addShowcaseTemplate(engine::Engine& engine, const std::string& name, std::function<void(GameObject&)> build) {
    if (!engine.resources().has<engine::Template>(name))
        engine.resources().add<engine::Template>(
            name, std::make_shared<engine::Template>(engine::Template{std::move(build)}));
}

std::vector<std::string> effectTemplateNames(engine::Engine& engine) {
    effectTemplates(engine);
    addShowcaseTemplate(engine, "MuzzleFlash", [](GameObject& root) {
        muzzleFlash(root.engine(), root.transform(), 1.5f).setActive(true);
        root.engine().destroy(root, shownSeconds);
    });
    addShowcaseTemplate(engine, "MuzzleSmoke", [](GameObject& root) {
        auto& smoke = muzzleSmoke(root.engine(), root.transform());
        smoke.transform().setLocalEulerAngles(Vec3{-90, 0, 0}); // up the screen
        smoke.startSize = 0.6f;
        smoke.endSize = 2.4f;
        smoke.startSpeed = 2;
        smoke.playOnEnable = true;
        smoke.rateOverTime = 40;
        smoke.looping = false;
        smoke.duration = 0.4f;
        root.engine().destroy(root, 1.5f);
    });
    const auto tracer = effectTemplates(engine).tracer;
    addShowcaseTemplate(engine, "TracerShot", [tracer](GameObject& root) {
        if (tracer && tracer->build) tracer->build(root);
        auto* line = root.getComponent<engine::LineRenderer>();
        if (!line) return;
        line->useWorldSpace = false;
        line->startWidth *= 6;
        line->endWidth *= 6;
        line->setPositions({Vec3{-4, -0.6f, 0}, Vec3{4, 0.6f, 0}});
        if (auto* fade = root.getComponent<waitAndDestroy>()) fade->waitTime = shownSeconds;
    });
    // In play a wreck's owner removes it; here it goes after the same while.
    const auto wreck = effectTemplates(engine).wreck;
    addShowcaseTemplate(engine, "WreckSmoke", [wreck](GameObject& root) {
        if (wreck && wreck->build) wreck->build(root);
        root.engine().destroy(root, wreckSeconds);
    });
    // Browsing order: blasts, then what the weapons leave in the air and on
    // what they hit, then what they fire.
    return {
        "Explosion",    "SmallExplosion",  "MuzzleFlash",  "MuzzleSmoke",   "TracerShot",  "ImpactDust",
        "ImpactSparks", "ImpactSplinters", "ImpactBlood",  "ImpactSplash",  "ImpactGlass", "WreckSmoke",
        "Shell",        "Rocket",          "GuidedRocket", "ClusterRocket", "ClusterBomb", "Grenade",
    };
}

} // namespace

void buildShowcase(engine::Engine& engine) {
    auto& eye = engine.createObject("Main Camera");
    eye.setTag("MainCamera");
    eye.transform().setPosition(Vec3{0, 0, -20});
    auto& camera = eye.addComponent<engine::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = viewHalfHeight;
    camera.backgroundColor = Color{0.08f, 0.09f, 0.12f, 1};
    auto& sun = engine.createObject("Sun");
    sun.transform().setEulerAngles(Vec3{40, -30, 0});
    sun.addComponent<engine::Light>();

    piece(engine, GameManager2::background, Vec3{0, 0, stageDepth}, {60, 2 * viewHalfHeight},
          Color{0.16f, 0.18f, 0.22f, 1}, 0);
    arrow(engine, GameManager2::arrowLeft, -1.45f * viewHalfHeight, "<");
    arrow(engine, GameManager2::arrowRight, 1.45f * viewHalfHeight, ">");

    auto& instructions = piece(engine, GameManager2::instructions, Vec3{0, 0.67f * viewHalfHeight, -1},
                               {2.45f * viewHalfHeight, 0.4f * viewHalfHeight}, Color{0.11f, 0.14f, 0.19f, 0.94f}, 3);
    words(instructions, "Text", engine.system<engine::Localization>().text("Showcase/Instructions"), Vec3{0, 0, -0.05f},
          0.0078f * viewHalfHeight);

    auto& labelObject = engine.createObject("FxName");
    labelObject.transform().setPosition(Vec3{0, -0.8f * viewHalfHeight, -0.5f});
    auto& name = labelObject.addComponent<engine::TextMesh3D>();
    name.characterSize = 0.018f * viewHalfHeight;
    name.color = palette::gold;

    auto& browserObject = engine.createObject("GameManager2");
    browserObject.setActive(false);
    auto& browser = browserObject.addComponent<GameManager2>();
    browser.text_fx_name = name;
    browser.fx_prefabs = effectTemplateNames(engine);
    browserObject.setActive(true);

    auto& canvas = canvasObject(engine, "ShowcaseCanvas");
    button(
        canvas, "btnShowcaseMenu", "MENU", Place{{0, 0}, {90, 40}, {150, 48}}, [&engine] { engine.scenes().load(0); },
        palette::warn);
    addSceneSounds(engine, 1);
}

} // namespace content
