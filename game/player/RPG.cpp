/*
 * Runs the launcher's frame: zoom, strikes, pose, reload check, then the shot. canfire is rebuilt
 * on the way, granted by the normal pose and withdrawn by awayPose or emptyOrReload, so the order
 * of these steps matters. Plain and guided rockets both go through shoot and use up a round of the
 * clip.
 */
#include "game/player/RPG.h"

#include "game/play/GameManager.h"
#include "game/play/GlobalValue.h"
#include "game/player/playercontroller.h"
#include "game/player/weaponselector.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/InputAxes.h"

void RPG::showRocket(bool show) {
    if (rocket) rocket->setActive(show);
}

void RPG::refilled() { showRocket(true); }

void RPG::onstart() {
    // When a reload took over, the rocket stays as it is until refilled shows it.
    if (!drawSequence()) return;
    showRocket(true);
    canfire = true;
}

void RPG::onUpdate() {
    const float step = speed * time().deltaTime;
    beginFrame();
    // The strike gate is canfire, still holding the last frame's value here, so a weapon that was
    // carried at a run cannot start a strike.
    grenadeAndMelee();

    const bool running = playercontrol && playercontrol->running;
    const bool aiming = aimHeld() && canaim && !running;
    if (!awayPose(running, step)) {
        canfire = true;
        wantedrotation = engine::Vec3{0};
        moveTo(aiming ? aimposition : normalposition, step);
        setFieldTargets(aiming);
    }
    blendRotation(step);
    // The second pass pulls towards the rest or aim pose every frame: while
    // running only the rotation turns, and put away it rests a step short.
    const bool aimingNow = aimHeld() && canaim && !running;
    moveTo(aimingNow ? aimposition : normalposition, step);
    setFieldTargets(aimingNow);

    emptyOrReload();
    // isreloading needs its own test, since the normal pose sets canfire even during a reload.
    if (isreloading || !canfire) {
        if (inventory) inventory->showAIM(false);
        return;
    }
    // The crosshair hides while aiming. Exact comparison works because setFieldTargets copies the
    // value unchanged.
    if (inventory) inventory->showAIM(weaponnextfield != weaponaimFOV);

    if (fireHeld()) {
        fire();
    } else if (engine().input().getButtonDown("Shoot")) {
        shootGuided();
    }
}

void RPG::shootGuided() {
    if (isreloading || !canfire || !gameObject().activeInHierarchy()) return;
    // The stock goes down only for a guided rocket that really left.
    if (GlobalValue::SeekerRockets(engine()) > 0) {
        if (fireGuided()) GlobalValue::setSeekerRockets(engine(), GlobalValue::SeekerRockets(engine()) - 1);
    } else if (GameManager::ins) {
        GameManager::ins->ShowBuyRockets();
    }
}

bool RPG::fire() { return shoot(projectile); }
bool RPG::fireGuided() { return shoot(guidedProjectile); }

// The playing shot clip sets the rate of fire, as a call during it is refused. An unset template
// still costs a round and returns true.
bool RPG::shoot(const std::shared_ptr<engine::Template>& what) {
    if (animationBusy()) return false;
    startRoutine(flashthemuzzle());
    kick();
    showRocket(false);
    if (what) {
        const engine::Transform* at = projectilePos ? &projectilePos->transform() : &transform();
        engine().instantiate(*what, at->position(), at->rotation());
    }
    playFireSound();
    if (myanimation) {
        myanimation->setSpeed(fireAnim, fireAnimSpeed);
        myanimation->Play(fireAnim);
    }
    currentammo -= 1;
    // Usually refused while the shot clip plays; emptyOrReload then starts the reload in a later
    // frame.
    if (currentammo < 1) reload();
    return true;
}
