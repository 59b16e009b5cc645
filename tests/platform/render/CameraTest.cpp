// Cameras: the ray through a screen point (clicks in the showcase, aiming),
// the projection back to the screen, and which camera is the main one.
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using testing_support::TestWorld;

namespace {

float degreesBetween(const Vec3& a, const Vec3& b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

TEST(CameraRay, GoesThroughTheScreenPointWithinTheFieldOfView) {
    TestWorld world; // 1280 x 720
    Camera& camera = world.create("Camera").addComponent<Camera>();
    camera.fieldOfView = 60;
    camera.transform().setPosition({1, 2, 3});
    camera.transform().setEulerAngles({0, 90, 0}); // looking along +X

    const Ray centre = camera.screenPointToRay({640, 360});
    EXPECT_LT(glm::distance(centre.direction, Vec3{1, 0, 0}), 1e-5f);
    EXPECT_LT(glm::distance(centre.origin, Vec3{1 + camera.nearClipPlane, 2, 3}), 1e-5f);
    EXPECT_NEAR(glm::length(centre.direction), 1, 1e-5f);

    // The top edge is half the vertical field of view up; y grows downwards on screen.
    const Ray top = camera.screenPointToRay({640, 0});
    EXPECT_NEAR(degreesBetween(top.direction, centre.direction), 30, 1e-3f);
    EXPECT_GT(top.direction.y, 0);
    // The right edge is wider by the aspect ratio, and to the camera's right (-Z here).
    const Ray right = camera.screenPointToRay({1280, 360});
    const float halfWidth = glm::degrees(std::atan(std::tan(glm::radians(30.0f)) * 1280.0f / 720.0f));
    EXPECT_NEAR(degreesBetween(right.direction, centre.direction), halfWidth, 1e-3f);
    EXPECT_LT(right.direction.z, 0);

    // A narrower view (aiming) bends the same point's ray less.
    camera.fieldOfView = 30;
    EXPECT_NEAR(degreesBetween(camera.screenPointToRay({640, 0}).direction, centre.direction), 15, 1e-3f);
}

TEST(CameraRay, ScreenAndWorldPointsRoundTrip) {
    struct Case {
        const char* name;
        bool orthographic;
        Vec3 position, euler;
    };
    const Case cases[] = {
        {"perspective", false, {0, 0, 0}, {0, 0, 0}},
        {"perspective turned and tilted", false, {5, 1.75f, -3}, {20, 135, 0}},
        {"orthographic 2D view", true, {0, 0, -10}, {0, 0, 0}},
        {"orthographic turned", true, {3, 4, 5}, {10, -40, 0}},
    };
    const Vec3 targets[] = {{0, 0, 8}, {2, -1, 12}, {-3, 2, 6}};
    for (const Case& c : cases) {
        TestWorld world;
        Camera& camera = world.create("Camera").addComponent<Camera>();
        camera.orthographic = c.orthographic;
        camera.transform().setPosition(c.position);
        camera.transform().setEulerAngles(c.euler);
        for (Vec3 local : targets) {
            const Vec3 target = camera.transform().transformPoint(local);
            const Vec3 screen = camera.worldToScreenPoint(target);
            EXPECT_NEAR(screen.z, local.z, 1e-3f) << c.name;
            const Ray ray = camera.screenPointToRay({screen.x, screen.y});
            // The target lies on the ray, in front of its origin.
            const float along = glm::dot(target - ray.origin, ray.direction);
            EXPECT_GT(along, 0) << c.name;
            EXPECT_LT(glm::distance(ray.getPoint(along), target), 1e-3f) << c.name;
            EXPECT_LT(glm::distance(camera.screenToWorldPoint(screen), target), 1e-3f) << c.name;
        }
    }
}

TEST(CameraRay, OrthographicRaysAreParallel) {
    TestWorld world;
    Camera& camera = world.create("Camera").addComponent<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 5;
    camera.transform().setPosition({0, 0, -10});
    const Ray corner = camera.screenPointToRay({0, 0});
    EXPECT_LT(glm::distance(corner.direction, Vec3{0, 0, 1}), 1e-5f);
    // The top-left corner sees (-5 x aspect, 5) in the world: the showcase's click point.
    EXPECT_NEAR(corner.origin.x, -5 * 1280.0f / 720.0f, 1e-3f);
    EXPECT_NEAR(corner.origin.y, 5, 1e-4f);
}

TEST(CameraMain, TaggedCameraFirstThenLowestDepthAndOnlyEnabledOnes) {
    TestWorld world;
    EXPECT_EQ(Camera::main(world.engine()), nullptr);
    Camera& weapon = world.create("WeaponCamera").addComponent<Camera>();
    weapon.depth = 1;
    Camera& world0 = world.create("WorldCamera").addComponent<Camera>();
    world0.depth = 0;
    EXPECT_EQ(Camera::main(world.engine()), &world0);

    Camera& cutScene = world.create("CutSceneCamera").addComponent<Camera>();
    cutScene.depth = 5;
    cutScene.gameObject().setTag("MainCamera");
    EXPECT_EQ(Camera::main(world.engine()), &cutScene);
    cutScene.gameObject().setActive(false);
    EXPECT_EQ(Camera::main(world.engine()), &world0);
    world0.setEnabled(false);
    EXPECT_EQ(Camera::main(world.engine()), &weapon);

    // The weapon camera draws over the world camera.
    world0.setEnabled(true);
    auto& render = world.engine().system<RenderWorld>();
    EXPECT_EQ(render.camerasByDepth(), (std::vector<Camera*>{&world0, &weapon}));
    weapon.depth = -1;
    EXPECT_EQ(render.camerasByDepth(), (std::vector<Camera*>{&weapon, &world0}));
    world.engine().destroy(weapon.gameObject());
    world.step();
    EXPECT_EQ(render.camerasByDepth(), (std::vector<Camera*>{&world0}));
}

} // namespace
