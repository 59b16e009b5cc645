#pragma once
// Puts one copy of a target template into the scene, where the spawner
// stands and facing its way, when the spawner is created.

#include "platform/core/Component.h"

#include <string>

class EnemySpawn : public engine::Component {
public:
    std::string prefabToSpawn; // template name; unset spawns nothing

    void onCreate() override;
};
