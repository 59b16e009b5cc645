#pragma once
// One link of a checkpoint chain: a trigger volume that, when the tagged
// object (the player) reaches it, switches itself off, sounds "Checkpoint"
// and switches the next checkpoint on. Only the active link reacts, so the
// player meets the checkpoints in the order the chain gives.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

namespace engine {
class Collider;
class GameObject;
} // namespace engine

class Checkpoint : public engine::Component {
public:
    std::string tagToCompare = "Player";
    bool hasNext = true;
    engine::Ref<engine::GameObject> nextCheckpoint;

    void onTriggerEnter(engine::Collider& other) override;
};
