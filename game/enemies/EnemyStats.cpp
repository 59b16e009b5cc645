#include "game/enemies/EnemyStats.h"

#include "game/play/LevelController.h"

#include <algorithm>
#include <functional>

namespace {
// Made once for the whole program and joined to every target's list.
const std::function<void()>& sharedEmptyHandler() {
    static const std::function<void()> handler = [] {};
    return handler;
}
} // namespace

EnemyStats::EnemyStats() { Died.connect(sharedEmptyHandler()); }

void EnemyStats::onCreate() {
    // A target starts at least at full health, whatever the scene says.
    if (Health < MaxHealth) Health = MaxHealth;
    onMessage("Damage", [this](const engine::MessageArg& arg) { Damage(engine::messageFloat(arg)); });
}

void EnemyStats::onEnable() { appeared.invoke(*this); }

void EnemyStats::Damage(float damage) { Deal(damage); }

void EnemyStats::Deal(float amount) {
    // Written as "not above 0" so that a NaN health counts as no health.
    if (!(Health > 0) || !IsTakingDamage || _isDead) return;
    const float before = Health;
    Health = std::clamp(Health - DamageMultiplier * amount, 0.0f, MaxHealth);
    if (Health < before) damaged.invoke(*this, before - Health);
    if (Health <= 0 && !_isDead) OnDead();
}

void EnemyStats::OnDead() {
    Health = 0;
    _isDead = true;
    // The listeners (a wreck, say) act before the level hears of the death.
    Died.invoke();
    if (LevelController::current) LevelController::current->OnEnemyDead();
    killed.invoke(*this);
}
