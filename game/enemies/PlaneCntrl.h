#pragma once
// An enemy aircraft: flies its waypoint path, may drop one bomb, and when its
// EnemyStats dies becomes a falling, spinning, burnt wreck: an explosion, a
// push on the bodies around it, its path dropped, gravity on and a throw
// forwards. The component then removes itself, so the wreck is made once.
// It listens to the EnemyStats of its object while enabled, so that
// EnemyStats is added first.

#include "platform/core/CallbackList.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
class Material;
class MeshRenderer;
} // namespace engine

class PlaneCntrl : public engine::Component {
public:
    static constexpr float wreckThrowSpeed = 30;
    static constexpr float blastUpwardsModifier = 3;

    std::string explosion; // template names
    float radius = 3;
    float power = 100;
    std::shared_ptr<engine::Material> destroyedMat;
    engine::Ref<engine::MeshRenderer> meshRend; // unset: the first one on the aircraft
    engine::Ref<engine::GameObject> missilePos;
    std::string missilePrefab;
    engine::CallbackList onDestroyed;

    // An even chance of releasing the bomb, once until Reset.
    void DeployMissile();
    void Reset();
    void OnDead();
    // The aircraft turns in on the part of its lap where it may bomb: with
    // its bomb still aboard, raises bombingRunBegun once until Reset.
    void BeginBombingRun();

    bool deployed() const { return isDeployed; }
    bool onBombingRun() const { return bombingRun_; }

    // Raised with the aircraft as a bombing run begins, for the HUD's warning.
    static inline engine::Event<PlaneCntrl&> bombingRunBegun;

    void onEnable() override;
    void onStart() override;
    void onDisable() override;

private:
    bool isDeployed = false;
    bool bombingRun_ = false;
    engine::Connection died_;
};
