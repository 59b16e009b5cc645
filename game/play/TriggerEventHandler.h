#pragma once
// Turns the trigger-volume contacts of tagged objects into scene callbacks:
// Enter once on entry, Stay on every physics step inside, Exit once on leaving.

#include "platform/core/CallbackList.h"
#include "platform/core/Component.h"

#include <string>

namespace engine {
class Collider;
}

class TriggerEventHandler : public engine::Component {
public:
    std::string tagToCompare = "Player";
    engine::CallbackList Enter;
    engine::CallbackList Exit;
    engine::CallbackList Stay;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    bool counts(const engine::Collider& other) const;
};
