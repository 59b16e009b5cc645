#include "game/player/RPG.h"

#include "game/play/GlobalValue.h"
#include "game/play/LevelController.h"
#include "game/player/MovementFlags.h"
#include "game/player/weaponselector.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/InputAxes.h"
#include "platform/ui/Image.h"

#include <algorithm>

void RPG::showRocket(bool show) {
    if (rocket) rocket->setActive(show);
}

void RPG::refilled() { showRocket(true); }

void RPG::onstart() {
    const bool drawn = drawSequence();
    // Drawn, the launcher's wait is its draw, or the reload that took over.
    waitStart_ = time().time;
    waitLength_ = myanimation ? myanimation->length(drawn ? readyAnim : reloadAnim) : 0;
    if (!drawn) return;
    showRocket(true);
    canfire = true;
}

void RPG::onUpdate() {
    const float step = speed * time().deltaTime;
    beginFrame();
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
    showReadyRing();
    const auto& input = engine().input();
    if (isreloading || !canfire) {
        if (inventory) inventory->showAIM(false);
        if (input.getButtonDown("Fire1") && waiting()) clickNotReady();
        // The shop does not wait for the launcher.
        else if (input.getButtonDown("Shoot") && !fireHeld()) shootGuided();
        return;
    }
    if (inventory) inventory->showAIM(weaponnextfield != weaponaimFOV);

    if (fireHeld()) {
        if (!fire() && input.getButtonDown("Fire1")) clickNotReady();
    } else if (input.getButtonDown("Shoot")) {
        shootGuided();
    }
}

void RPG::onDisable() {
    // Put away, the launcher no longer keeps its ring up to date.
    if (readyRing && readyRing->gameObject().activeSelf()) readyRing->gameObject().setActive(false);
}

void RPG::shootGuided() {
    if (!gameObject().activeInHierarchy()) return;
    if (GlobalValue::SeekerRockets(engine()) <= 0) {
        if (LevelController::current) LevelController::current->ShowBuyRockets();
        return;
    }
    if (!readyToFire()) {
        if (waiting()) clickNotReady();
        return;
    }
    // The stock goes down only for a guided rocket that really left.
    if (fireGuided()) GlobalValue::setSeekerRockets(engine(), GlobalValue::SeekerRockets(engine()) - 1);
}

bool RPG::waiting() const { return isreloading || animationBusy(); }

bool RPG::readyToFire() const { return !isreloading && canfire && !animationBusy() && currentammo > 0; }

float RPG::readiness() const {
    if (readyToFire()) return 1;
    if (!waiting() || waitLength_ <= 0) return 0;
    // Never full before the rocket really is ready.
    return std::clamp((time().time - waitStart_) / waitLength_, 0.0f, 0.99f);
}

void RPG::clickNotReady() {
    if (myAudioSource && emptySound) myAudioSource->playOneShot(emptySound, 1);
}

void RPG::showReadyRing() {
    if (!readyRing) return;
    const bool show = waiting() && (currentammo > 0 || ammo > 0);
    if (readyRing->gameObject().activeSelf() != show) readyRing->gameObject().setActive(show);
    if (show) readyRing->setFillAmount(readiness());
}

bool RPG::fire() { return shoot(projectile); }
bool RPG::fireGuided() { return shoot(guidedProjectile); }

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
    // The wait the ready ring shows: the shot, then a reload if the clip is spent.
    waitStart_ = time().time;
    waitLength_ = (myanimation ? myanimation->length(fireAnim) / std::max(fireAnimSpeed, 0.01f) : 0) +
        (currentammo < 1 && ammo > 0 && myanimation ? myanimation->length(reloadAnim) : 0);
    if (currentammo < 1) reload();
    return true;
}
