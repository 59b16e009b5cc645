#pragma once
// A template (prefab): a named builder of an object tree. Instantiating one
// builds a fresh tree under a root that the engine makes and places.

#include <functional>

namespace engine {

class GameObject;

struct Template {
    std::function<void(GameObject& root)> build;
    bool active = true; // whether the root starts active
};

} // namespace engine
