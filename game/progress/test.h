#pragma once
// Two button actions that open a scene by its place in the build order.

#include "platform/core/Component.h"

class test : public engine::Component {
public:
    void Scene();  // build position 0
    void Scene1(); // build position 1
};
