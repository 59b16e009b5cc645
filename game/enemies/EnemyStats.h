#pragma once
// The health of a level target (aircraft, ground enemy, explosive prop).
// Hits arrive as the named message "Damage" (a float); the first hit that
// brings the health to 0 kills the target once: `Died` is raised, then the
// level's remaining-target count goes down, and the level is won when it
// reaches zero. What becomes of the dead object (a wreck, a removal) is up to
// the listeners of `Died`.
//
// Three events shared by every target tell the HUD's cues what happened
// without each weapon reporting its own hits: a target came into play, a hit
// lowered a target's health, a target died.

#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <string>

class EnemyStats : public engine::Component {
public:
    EnemyStats();

    std::string Name;
    float Health = 100;
    float MaxHealth = 100;
    float DamageMultiplier = 1;
    // Each target's own list; it starts with one shared handler that does
    // nothing, so raising it never finds it empty.
    engine::Event<> Died;
    bool IsTakingDamage = true;

    // Applies `amount` times DamageMultiplier (a negative amount heals, never
    // past MaxHealth); ignored once dead, at no health, or while invulnerable.
    void Deal(float amount);

    bool isDead() const { return _isDead; }

    // Raised with the target when it is enabled (comes into play).
    static inline engine::Event<EnemyStats&> appeared;
    // Raised with the target and the health it lost, for every hit that lowered it.
    static inline engine::Event<EnemyStats&, float> damaged;
    // Raised with the target once, after `Died` and the level's count.
    static inline engine::Event<EnemyStats&> killed;

    void onCreate() override;
    void onEnable() override;

private:
    void Damage(float damage);
    void OnDead();

    bool _isDead = false;
};
