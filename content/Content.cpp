#include "content/Content.h"

#include "content/Demo.h"
#include "content/PlaceholderScene.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"

namespace content {
namespace {

struct SceneEntry {
    const std::string& name;
    void (*build)(engine::Engine&);
};

// Build order: index 0 is what a normal start opens.
const SceneEntry scenes[] = {
    {placeholderSceneName, buildPlaceholderScene},
};

} // namespace

void registerContent(engine::Engine& engine) {
    for (const auto& scene : scenes) engine.scenes().registerScene(scene.name, scene.build);
}

std::string firstScene() { return scenes[0].name; }

std::vector<std::string> sceneNames() {
    std::vector<std::string> names;
    for (const auto& scene : scenes) names.push_back(scene.name);
    return names;
}

void startDemo(engine::Engine& engine) { addDemoPlayer(engine); }

} // namespace content
