#pragma once
// The HUD's cues worked out in one place from the game's events and the
// view: a hit or a kill (from EnemyStats' events) becomes a marker, a
// bombing run begun (PlaneCntrl's event) the bomber warning, and every
// frame the living targets are placed on the screen as brackets or edge
// arrows, the rocket's lead rings are solved from its real flight and the
// target under the crosshair is checked against the weapon's reach. The
// result is the read-only CueState; CueHud draws it.

#include "game/play/CueState.h"
#include "game/player/RocketFlight.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/physics/LayerMask.h"

#include <optional>
#include <vector>

namespace engine {
class Camera;
class GameObject;
} // namespace engine

class CueHud;
class EnemyStats;
class PlaneCntrl;
class RPG;
class minigun;
class weaponselector;

class CueBoard : public engine::Component {
public:
    engine::Ref<engine::Camera> view;
    engine::Ref<weaponselector> selector; // which weapon is in hand
    engine::Ref<RPG> launcher;
    engine::Ref<minigun> gun;
    engine::LayerMask aimMask = engine::allLayers; // what the crosshair's range check sees
    engine::Ref<CueHud> hud;

    // Room kept between an arrow and the screen's edge, as a share of the
    // screen's height: more at the top, where the HUD's bar runs.
    static constexpr float edgeShare = 0.05f;
    static constexpr float topShare = 0.14f;
    static constexpr float minBracket = 28;          // pixels, so a far target still gets a visible bracket
    static constexpr float velocitySmoothing = 0.1f; // seconds over which a target's motion is averaged
    static constexpr float rangeCheckDistance = 1000;

    const CueState& state() const { return state_; }
    // The plain rocket's flight the lead rings are solved with, once known.
    const std::optional<RocketFlight>& rocketFlight() const { return flight_; }

    void onEnable() override;
    void onDisable() override;
    void onLateUpdate() override;

private:
    struct Tracked {
        engine::Ref<EnemyStats> stats;
        CueTargetKind kind = CueTargetKind::Ground;
        engine::Vec3 last{0};
        engine::Vec3 velocity{0};
        bool seen = false;
    };
    struct Pending {
        engine::Ref<EnemyStats> stats;
        bool killed = false;
    };

    void track(EnemyStats& stats);
    void noteHit(EnemyStats& stats, bool killed);
    void raiseMarkers();
    void ageMarkers(float dt);
    void placeTargets(const engine::Camera& camera, float dt);
    void solveLeads(const engine::Camera& camera);
    void checkRange(const engine::Camera& camera);
    bool inHand(const engine::Component* weapon) const;

    CueState state_;
    std::vector<Tracked> targets_;
    std::vector<Pending> pending_;
    std::vector<engine::Ref<PlaneCntrl>> runs_;
    std::optional<RocketFlight> flight_;
    std::vector<engine::ScopedConnection> listening_;
};
