/*
 * Builds a small test field in code: a camera, a sun, a few coloured shapes and a canvas with
 * three texts. Two small components bring it to life. Each frame one turns the block, while the
 * other moves the ball by the input axes and writes its position to a text. The objects are
 * created in the engine and nothing is returned, so one call sets up the whole scene.
 */
#include "content/PlaceholderScene.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cstdio>

namespace content {
namespace {

using engine::Color;
using engine::Material;
using engine::Mesh;
using engine::MeshRenderer;
using engine::Vec3;

// Turns its object about the vertical axis.
class Turner : public engine::Component {
public:
    // Multiplied by the frame's time, so the speed does not depend on the frame rate: 45 makes one
    // full turn in eight seconds.
    float degreesPerSecond = 45;
    void onUpdate() override { transform().rotate(Vec3{0, degreesPerSecond * time().deltaTime, 0}); }
};

// Moves its object on the ground with the movement axes and reports where it is.
class BallMover : public engine::Component {
public:
    float speed = 4;
    // Bounds x and z separately, so the ball stays in a 16 by 16 square on the 20 by 20 ground.
    float limit = 8;
    // Optional: without it the ball still moves and only the report is skipped.
    engine::Ref<engine::Text> readout;

    void onUpdate() override {
        auto& input = engine().input();
        Vec3 p = transform().position();
        // The new position is clamped, not the input. At speed 4 a full push over a 0.02 s frame
        // adds 0.08, so from x = 7.95 the sum 8.03 becomes 8.
        p.x = std::clamp(p.x + input.getAxis("Horizontal") * speed * time().deltaTime, -limit, limit);
        p.z = std::clamp(p.z + input.getAxis("Vertical") * speed * time().deltaTime, -limit, limit);
        transform().setPosition(p);
        if (readout) {
            char line[96];
            // snprintf cuts a longer line to fit the buffer. The cast makes the frame count match
            // %ld whatever its own type is.
            std::snprintf(line, sizeof line, "Ball at %.1f, %.1f   frame %ld", p.x, p.z, static_cast<long>(time().frameCount));
            readout->text = line;
        }
    }
};

// Returns the renderer, through whose gameObject() the caller can add behaviour to the shape.
MeshRenderer& addMesh(engine::Engine& engine, const std::string& name, std::shared_ptr<Mesh> mesh, Color color,
                      const Vec3& position) {
    auto& object = engine.createObject(name);
    object.transform().setPosition(position);
    return object.addComponent<MeshRenderer>(std::move(mesh), Material::make(color));
}

// The anchor is passed twice, so the box hangs by the same point it is anchored to: {0.5, 1} with
// an offset of -24 puts the box's bottom edge 24 above the canvas's.
engine::Text& addText(engine::GameObject& canvas, const std::string& name, const std::string& text, int size,
                      const engine::Vec2& anchor, const engine::Vec2& position, const engine::Vec2& box) {
    auto& object = canvas.engine().createObject(name, &canvas.transform());
    object.addComponent<engine::RectTransform>().place(anchor, position, box, anchor);
    auto& widget = object.addComponent<engine::Text>(text, size);
    widget.color = Color::white();
    return widget;
}

} // namespace

void buildPlaceholderScene(engine::Engine& engine) {
    auto& cameraObject = engine.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.transform().setPosition(Vec3{0, 7, -12});
    // Turns the camera from where it stands, so the position has to be set first.
    cameraObject.transform().lookAt(Vec3{0, 0, 0});
    auto& camera = cameraObject.addComponent<engine::Camera>();
    camera.backgroundColor = Color{0.46f, 0.62f, 0.80f, 1};

    auto& sun = engine.createObject("Sun");
    sun.transform().setEulerAngles(Vec3{50, -30, 0});
    sun.addComponent<engine::Light>().intensity = 1.1f;

    addMesh(engine, "Ground", Mesh::plane(20, 20), Color{0.32f, 0.52f, 0.28f, 1}, Vec3{0, 0, 0});
    // Heights are chosen so that shapes rest on the ground: a box 2 high is centred at y = 1. In
    // the same way the roof's 3.6 is the tower's height of 3 plus half its own 1.2.
    auto& block = addMesh(engine, "Block", Mesh::box(Vec3{2, 2, 2}), Color{0.80f, 0.30f, 0.22f, 1}, Vec3{0, 1, 0});
    block.gameObject().addComponent<Turner>();
    addMesh(engine, "Tower", Mesh::cylinder(0.7f, 3), Color{0.55f, 0.55f, 0.60f, 1}, Vec3{-5, 1.5f, 3});
    addMesh(engine, "Roof", Mesh::cone(1.0f, 1.2f), Color{0.35f, 0.22f, 0.15f, 1}, Vec3{-5, 3.6f, 3});
    auto& ball = addMesh(engine, "Ball", Mesh::sphere(0.6f), Color{0.95f, 0.80f, 0.20f, 1}, Vec3{4, 0.6f, -2});

    auto& canvas = engine.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    addText(canvas, "Title", "Brasmoor", 48, {0.5f, 0}, {0, 24}, {600, 60}).alignment = engine::TextAnchor::UpperCenter;
    addText(canvas, "Hint", "Arrow keys, WASD or a gamepad stick move the ball", 22, {0.5f, 1}, {0, -24}, {900, 30})
        .alignment = engine::TextAnchor::LowerCenter;
    auto& readout = addText(canvas, "Readout", "", 20, {0, 0}, {16, 16}, {420, 28});
    // Connected last, because both the ball and the text have to exist by then.
    ball.gameObject().addComponent<BallMover>().readout = engine::Ref<engine::Text>(&readout);
}

} // namespace content
