/*
 * Assembles scene pieces from primitive meshes. Buildings, vehicles, barrels and soldiers start as
 * an object posed by a shared helper, then get coloured parts placed in that object's own space,
 * so moving the returned object moves the whole model. Their origin lies at floor level, except
 * for the aircraft, whose origin is on the fuselage axis; models with a heading face +Z. Only the
 * ground, the walkable field and buildings get colliders here, so a caller that needs another
 * piece to be solid has to add one. No state is kept between calls.
 */
#include "content/Scenery.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/FarModel.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace content {
namespace {

using engine::Color;
using engine::Material;
using engine::Mesh;
using engine::MeshRenderer;
using engine::Vec3;

// Position and heading are local, so both are read in the parent's space. The heading turns about
// Y only, which keeps the piece upright relative to its parent.
engine::GameObject& root(engine::Transform* parent, engine::Engine& engine, const std::string& name,
                         const Vec3& position, float headingDegrees) {
    auto& object = engine.createObject(name, parent);
    object.transform().setLocalPosition(position);
    object.transform().setLocalEulerAngles(Vec3{0, headingDegrees, 0});
    return object;
}

// One factor on all three channels lowers the brightness and keeps the hue, and alpha is left
// alone: with 0.6 a red of 0.5 becomes 0.3.
Color darker(Color c, float f) { return Color{c.r * f, c.g * f, c.b * f, c.a}; }

} // namespace

void addSun(engine::Engine& engine, const Vec3& eulerDegrees) {
    auto& sun = engine.createObject("Sun");
    sun.transform().setEulerAngles(eulerDegrees);
    sun.addComponent<engine::Light>().intensity = 1.1f;
}

// Returns the visible plane, not the child that holds the collider. Both carry the "Ground" tag,
// so a test by tag gives the same answer on either object.
engine::GameObject& ground(engine::Engine& engine, float size, Color color) {
    auto& object = engine.createObject("Ground");
    object.setTag("Ground");
    object.addComponent<MeshRenderer>(Mesh::plane(size, size), Material::make(color));
    // A layer belongs to a whole object, so the collider needs a child of its own:
    // solidGroundLayer then applies to it while the visible plane keeps its layer.
    auto& solid = engine.createObject("GroundSolid", &object.transform());
    solid.setTag("Ground");
    solid.setLayer(solidGroundLayer);
    auto& box = solid.addComponent<engine::BoxCollider>();
    box.size = Vec3{size, 1, size};
    box.center = Vec3{0, -0.5f, 0}; // its top is the visible ground
    return object;
}

// This object must stay off solidGroundLayer, which is what tells it apart from the ground's own
// collider. The box is 1 thick and centred 0.5 below the origin, so its top lies exactly at
// centre.y.
engine::GameObject& walkableField(engine::Engine& engine, const Vec3& centre, float width, float depth) {
    auto& object = engine.createObject("WalkableField");
    object.setTag("Ground");
    object.transform().setPosition(centre);
    auto& box = object.addComponent<engine::BoxCollider>();
    box.size = Vec3{width, 1, depth};
    box.center = Vec3{0, -0.5f, 0};
    return object;
}

// The position is the middle of the footprint at floor level, because walls and collider are
// raised by half their height: with size.y = 6 they are centred at 3 and run from 0 to 6.
engine::GameObject& building(engine::Transform* parent, engine::Engine& engine, const std::string& name,
                             const Vec3& position, const Vec3& size, Color color) {
    auto& object = root(parent, engine, name, position, 0);
    MeshRenderer::addPart(object.transform(), "Walls", Mesh::box(size), Material::make(color), Vec3{0, size.y / 2, 0});
    // The slab is 0.3 thick and centred 0.15 above the wall tops, so it rests on them. The extra
    // 0.4 of width gives an overhang of 0.2 on each side.
    MeshRenderer::addPart(object.transform(), "Roof", Mesh::box(Vec3{size.x + 0.4f, 0.3f, size.z + 0.4f}),
                          Material::make(darker(color, 0.6f)), Vec3{0, size.y + 0.15f, 0});
    auto& solid = object.addComponent<engine::BoxCollider>();
    solid.size = size;
    solid.center = Vec3{0, size.y / 2, 0};
    return object;
}

engine::GameObject& aircraft(engine::Transform* parent, engine::Engine& engine, const std::string& name,
                             const Vec3& position, float headingDegrees, Color color) {
    auto& object = root(parent, engine, name, position, headingDegrees);
    auto& t = object.transform();
    auto body = Material::make(color), trim = Material::make(darker(color, 0.55f));
    // The cylinder stands along Y, so 90 degrees about X lays it along Z, where its length of 7
    // spans -3.5 to 3.5.
    MeshRenderer::addPart(t, "Fuselage", Mesh::cylinder(0.6f, 7), body, Vec3{0}, Vec3{1}, Vec3{90, 0, 0});
    // The cone is 1.4 long and centred at 4.2, so it begins at 3.5, just where the fuselage ends.
    // A change to either length needs a new offset here.
    MeshRenderer::addPart(t, "Nose", Mesh::cone(0.6f, 1.4f), trim, Vec3{0, 0, 4.2f}, Vec3{1}, Vec3{90, 0, 0});
    MeshRenderer::addPart(t, "Wings", Mesh::box(Vec3{9, 0.15f, 1.6f}), body, Vec3{0, 0, 0.4f});
    MeshRenderer::addPart(t, "Tail", Mesh::box(Vec3{3, 0.12f, 0.9f}), body, Vec3{0, 0, -3.1f});
    MeshRenderer::addPart(t, "Fin", Mesh::box(Vec3{0.12f, 1.4f, 1.0f}), trim, Vec3{0, 0.7f, -3.1f});
    // A sky of bombers is mostly specks: each far one is drawn as one mesh.
    object.addComponent<engine::FarModel>();
    return object;
}

engine::GameObject& tank(engine::Transform* parent, engine::Engine& engine, const std::string& name,
                         const Vec3& position, float headingDegrees, Color color) {
    auto& object = root(parent, engine, name, position, headingDegrees);
    auto& t = object.transform();
    auto hull = Material::make(color), tracks = Material::make(Color{0.15f, 0.15f, 0.15f, 1});
    // The heights stack: tracks from 0 to 0.7, hull from 0.3 to 1.2, turret from 1.2 to 1.8. A
    // taller hull means moving the turret and the gun up with it.
    MeshRenderer::addPart(t, "Hull", Mesh::box(Vec3{2.4f, 0.9f, 3.6f}), hull, Vec3{0, 0.75f, 0});
    MeshRenderer::addPart(t, "TrackLeft", Mesh::box(Vec3{0.5f, 0.7f, 3.8f}), tracks, Vec3{-1.35f, 0.35f, 0});
    MeshRenderer::addPart(t, "TrackRight", Mesh::box(Vec3{0.5f, 0.7f, 3.8f}), tracks, Vec3{1.35f, 0.35f, 0});
    MeshRenderer::addPart(t, "Turret", Mesh::cylinder(0.8f, 0.6f), hull, Vec3{0, 1.5f, -0.2f});
    // Laid along Z, the gun runs from 0.4 to 2.8. The turret's front is at 0.6, so the rear end is
    // hidden inside it.
    MeshRenderer::addPart(t, "Barrel", Mesh::cylinder(0.12f, 2.4f), tracks, Vec3{0, 1.5f, 1.6f}, Vec3{1},
                          Vec3{90, 0, 0});
    return object;
}

engine::GameObject& barrel(engine::Transform* parent, engine::Engine& engine, const std::string& name,
                           const Vec3& position) {
    auto& object = root(parent, engine, name, position, 0);
    MeshRenderer::addPart(object.transform(), "Drum", Mesh::cylinder(0.45f, 1.2f),
                          Material::make(Color{0.80f, 0.18f, 0.12f, 1}), Vec3{0, 0.6f, 0});
    // The band's radius is 0.02 larger than the drum's; at an equal radius the two surfaces would
    // coincide and flicker.
    MeshRenderer::addPart(object.transform(), "Band", Mesh::cylinder(0.47f, 0.12f),
                          Material::make(Color{0.95f, 0.80f, 0.20f, 1}), Vec3{0, 0.8f, 0});
    return object;
}

engine::GameObject& soldier(engine::Transform* parent, engine::Engine& engine, const std::string& name,
                            const Vec3& position, float headingDegrees, Color color) {
    auto& object = root(parent, engine, name, position, headingDegrees);
    auto& t = object.transform();
    auto uniform = Material::make(color), dark = Material::make(darker(color, 0.6f));
    auto skin = Material::make(Color{0.80f, 0.62f, 0.48f, 1}), metal = Material::make(Color{0.12f, 0.12f, 0.13f, 1});
    MeshRenderer::addPart(t, "LegLeft", Mesh::box(Vec3{0.2f, 0.85f, 0.24f}), dark, Vec3{-0.13f, 0.43f, 0});
    MeshRenderer::addPart(t, "LegRight", Mesh::box(Vec3{0.2f, 0.85f, 0.24f}), dark, Vec3{0.13f, 0.43f, 0});
    MeshRenderer::addPart(t, "Torso", Mesh::box(Vec3{0.52f, 0.62f, 0.3f}), uniform, Vec3{0, 1.16f, 0});
    // The negative pitch swings the lower end of the arm forward, towards the rifle; the right arm
    // is raised further than the left.
    MeshRenderer::addPart(t, "ArmLeft", Mesh::box(Vec3{0.14f, 0.55f, 0.16f}), uniform, Vec3{-0.33f, 1.18f, 0.1f},
                          Vec3{1}, Vec3{-40, 0, 0});
    MeshRenderer::addPart(t, "ArmRight", Mesh::box(Vec3{0.14f, 0.55f, 0.16f}), uniform, Vec3{0.33f, 1.18f, 0.1f},
                          Vec3{1}, Vec3{-60, 0, 0});
    MeshRenderer::addPart(t, "Head", Mesh::sphere(0.16f, 12, 8), skin, Vec3{0, 1.62f, 0});
    // Squashed to 0.7 of its height, the helmet reaches 0.133 above its centre, which puts the top
    // of the figure at about 1.81.
    MeshRenderer::addPart(t, "Helmet", Mesh::sphere(0.19f, 12, 6), dark, Vec3{0, 1.68f, -0.01f}, Vec3{1, 0.7f, 1});
    MeshRenderer::addPart(t, "Rifle", Mesh::box(Vec3{0.07f, 0.1f, 0.9f}), metal, Vec3{0.18f, 1.25f, 0.45f});
    return object;
}

} // namespace content
