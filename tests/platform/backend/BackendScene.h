/*
 * Constructing the scene creates its objects in the engine passed in and keeps plain pointers to
 * the components a caller later moves, recolours or projects to pixels. The constants serve twice:
 * the constructor builds from them, and callers compare pixels against the same values, so
 * changing one moves both sides together. The static helpers hold no state of the scene, so UI can
 * also be added with them to another engine or canvas. The expected box colour is worked out from
 * the sun and the ambient light as they are when asked for.
 */
#pragma once
// The windowed backend's test scene: lit meshes on a ground plane, a burst of
// particles, a line, 3D text, and a UI with a text, a half-filled bar over
// its grey background and a button with a label. Shared by the screenshot
// tests and the render benchmark. Colours and places are chosen so that
// known pixels can be checked.

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh3D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace backend_test {

using namespace engine;

struct BackendScene {
    static constexpr Color boxColor{0.85f, 0.15f, 0.1f, 1};
    static constexpr Color barColor{1, 0, 1, 1};
    static constexpr Color barBackground{0.4f, 0.4f, 0.4f, 1};
    static constexpr Color buttonColor{0.1f, 0.7f, 0.9f, 1};
    static constexpr Color particleColor{1, 0.55f, 0.05f, 1};
    static constexpr Color lineColor{1, 1, 0, 1};
    // Pictures that run from one colour at the top to another at the bottom,
    // so a picture drawn upside down shows.
    static constexpr Color pictureTop{1, 1, 1, 1};
    static constexpr Color pictureBottom{0.6f, 0.2f, 0.8f, 1};
    // UI places in pixels at 1280x720 (the canvas is one unit per pixel there).
    static constexpr ScreenRect bar{40, 620, 400, 40};
    static constexpr ScreenRect button{1000, 610, 220, 70};
    static constexpr ScreenRect label{20, 20, 420, 60};
    static constexpr ScreenRect icon{1140, 20, 120, 120};

    // Set by the constructor to components that live on the engine's objects. Nothing here owns
    // them, so they must not be used once those objects are gone.
    Camera* camera = nullptr;
    Light* sun = nullptr;
    MeshRenderer* box = nullptr;
    ParticleEmitter* particles = nullptr;
    LineRenderer* line = nullptr;
    TextMesh3D* title = nullptr;
    SpriteRenderer* flag = nullptr;
    Image* fill = nullptr;
    Button* playButton = nullptr;

    // World points whose pixels the tests read.
    Vec3 boxFrontCentre{0, 0.75f, -0.75f};
    // The middle of the line, which runs from x = -3 to x = -1 at this height. Move it together
    // with the positions given to the line below.
    Vec3 lineSample{-2, 2.6f, 0};

    explicit BackendScene(Engine& engine) {
        GameObject& cam = engine.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 2.5f, -7});
        // Comes after the position, since the direction to look in depends on where the camera
        // stands.
        cam.transform().lookAt({0, 1.2f, 0});
        camera = &cam.addComponent<Camera>();
        camera->backgroundColor = {0.1f, 0.15f, 0.3f, 1};

        GameObject& light = engine.createObject("Sun");
        light.transform().setEulerAngles({40, 20, 0});
        sun = &light.addComponent<Light>();

        auto ground = Material::make({0.3f, 0.55f, 0.3f, 1});
        engine.createObject("Ground").addComponent<MeshRenderer>(Mesh::plane(30, 30), ground);
        GameObject& b = engine.createObject("Box");
        // Half the box's side of 1.5, so it rests on the ground at y = 0 and its face towards the
        // camera lies at z = -0.75, where boxFrontCentre is.
        b.transform().setPosition({0, 0.75f, 0});
        box = &b.addComponent<MeshRenderer>(Mesh::box(Vec3{1.5f}), Material::make(boxColor));
        GameObject& s = engine.createObject("Sphere");
        s.transform().setPosition({-2.6f, 0.7f, 0.5f});
        s.addComponent<MeshRenderer>(Mesh::sphere(0.7f), Material::make({0.2f, 0.35f, 0.9f, 1}));
        GameObject& c = engine.createObject("Cone");
        c.transform().setPosition({2.6f, 0.6f, 0.5f});
        c.addComponent<MeshRenderer>(Mesh::cone(0.6f, 1.2f), Material::make({0.95f, 0.85f, 0.2f, 1}));

        GameObject& p = engine.createObject("Sparks");
        p.transform().setPosition({2.6f, 2.4f, 0});
        particles = &p.addComponent<ParticleEmitter>();
        // Long life and hardly any speed keep the burst around its emitter, whose pixel is read:
        // in three frames of 1/60 s a particle moves about 0.02 * 0.05 = 0.001 units.
        particles->startLifetime = 30;
        particles->startSpeed = 0.02f;
        particles->startSize = 0.5f;
        particles->spreadAngle = 180;
        // Equal colours at both ends of a particle's life make the pixel independent of its age.
        particles->startColor = particles->endColor = particleColor;
        particles->emit(40);

        GameObject& l = engine.createObject("Tracer");
        line = &l.addComponent<LineRenderer>();
        line->setPositions({{-3, 2.6f, 0}, {-1, 2.6f, 0}});
        line->startWidth = line->endWidth = 0.12f;
        line->startColor = line->endColor = lineColor;

        GameObject& t = engine.createObject("Title");
        t.transform().setPosition({0, 3.3f, 0});
        title = &t.addComponent<TextMesh3D>();
        title->text = "BRASMOOR";

        GameObject& f = engine.createObject("Flag");
        f.transform().setPosition({-4.5f, 2.2f, 1});
        flag = &f.addComponent<SpriteRenderer>();
        flag->sprite = Sprite::make("Flag", Color::white(), Texture::verticalGradient(pictureTop, pictureBottom));
        flag->size = {1.2f, 1.2f};

        GameObject& canvas = engine.createObject("Canvas");
        canvas.addComponent<Canvas>();
        text(engine, canvas, "Score", label, "Score 1200", 40, TextAnchor::MiddleLeft, Color::white());
        // The background and the bar share one rectangle, and the background is made first so that
        // the bar is drawn over it. Swapped, the grey would hide the filled half.
        image(engine, canvas, "Bar background", bar, barBackground);
        fill = &image(engine, canvas, "Bar", bar, barColor);
        fill->type = ImageType::Filled;
        fill->setFillAmount(0.5f);
        image(engine, canvas, "Icon", icon, Color::white()).sprite =
            Sprite::make("Icon", Color::white(), Texture::verticalGradient(pictureTop, pictureBottom));
        Image& buttonImage = image(engine, canvas, "Play", button, buttonColor);
        playButton = &buttonImage.gameObject().addComponent<Button>();
        // A child of the button, so its rectangle starts at 0, 0 and covers the button wherever
        // that is placed.
        text(engine, buttonImage.gameObject(), "Label", {0, 0, button.width, button.height}, "Play", 32,
             TextAnchor::MiddleCenter, Color::black());
    }

    static GameObject& element(Engine& engine, GameObject& parent, const std::string& name, const ScreenRect& r) {
        GameObject& o = engine.createObject(name, &parent.transform());
        // The rectangle's x and y count from the parent's corner, not the window's, which is what
        // lets a nested element follow its parent.
        o.addComponent<RectTransform>().place({0, 0}, {r.x, r.y}, {r.width, r.height}, {0, 0});
        return o;
    }
    // Returns the component itself so that the caller can go on to set a sprite, a fill or a
    // button on the same object.
    static Image& image(Engine& engine, GameObject& parent, const std::string& name, const ScreenRect& r, Color color) {
        Image& i = element(engine, parent, name, r).addComponent<Image>();
        i.color = color;
        return i;
    }
    static Text& text(Engine& engine, GameObject& parent, const std::string& name, const ScreenRect& r,
                      const std::string& words, int size, TextAnchor anchor, Color color) {
        Text& t = element(engine, parent, name, r).addComponent<Text>(words, size);
        t.alignment = anchor;
        t.color = color;
        return t;
    }

    // The lit colour of the box's face towards the camera, as the renderer's
    // lighting (ambient plus Lambert) should give it.
    Color expectedBoxFront(const RenderWorld& world) const {
        // Holds as long as the box is not rotated: its face towards the camera then points along
        // -z.
        const Vec3 normal{0, 0, -1};
        // With the sun turned by 40 and 20 degrees the dot product is cos 40 * cos 20, about 0.72.
        // The maximum with 0 keeps a sun behind the face from taking light away.
        const float lambert = std::max(0.0f, glm::dot(normal, -sun->transform().forward())) * sun->intensity;
        const Vec3 light = Vec3{world.ambient.r, world.ambient.g, world.ambient.b} +
            Vec3{sun->color.r, sun->color.g, sun->color.b} * lambert;
        // For example, a total light of 0.92 gives red 0.85 * 0.92 = 0.78. Light above 1 is cut
        // off per channel, as a pixel cannot be brighter than full.
        return {std::min(1.0f, boxColor.r * light.x), std::min(1.0f, boxColor.g * light.y),
                std::min(1.0f, boxColor.b * light.z), 1};
    }
};

} // namespace backend_test
