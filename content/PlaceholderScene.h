#pragma once
// A small scene that shows the frame loop, the camera, lit meshes, UI text and
// input working together: the arrow keys (or WASD, or a gamepad stick) move
// the yellow ball over the field while the centre block turns.

#include <string>

namespace engine {
class Engine;
class GameObject;
}

namespace content {

inline const std::string placeholderSceneName = "Placeholder";

void buildPlaceholderScene(engine::Engine& engine);

} // namespace content
