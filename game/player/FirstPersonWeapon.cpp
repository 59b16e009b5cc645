/*
 * Holds the parts of a held weapon that do not depend on how it shoots, and leaves the per-frame
 * order to the derived weapon's own update. Messages put the weapon away, draw it or set its
 * reserve, while helpers called every frame set target poses and views and ease towards them.
 * Reloads and strikes run as routines that span many frames and report through shared flags such
 * as isreloading, canaim, retract and the strike gate. A routine takes these flags at its start
 * and gives them back at its end, so a draw must repair what an interrupted reload left behind.
 */
#include "game/player/FirstPersonWeapon.h"

#include "game/player/MovementFlags.h"
#include "game/player/PlayerMath.h"
#include "game/player/camerarotate.h"
#include "game/player/weaponselector.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/InputAxes.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEmitter.h"

void FirstPersonWeapon::onCreate() {
    if (player) playercontrol = player->getComponent<MovementFlags>();
    myanimation = gameObject().getComponent<engine::ClipPlayer>();
    if (recoilCamera) cameracontroller = recoilCamera->getComponent<camerarotate>();
    onMessage("doRetract", [this](const engine::MessageArg&) {
        if (myanimation) myanimation->Play(hideAnim);
    });
    onMessage("pickAmmo", [this](const engine::MessageArg& arg) { ammo = engine::messageInt(arg); });
    onMessage("doNormal", [this](const engine::MessageArg&) { onstart(); });
}

// The clip's capacity is whatever currentammo holds at the start, so a weapon set up with 6 rounds
// reloads to at most 6 even though clipSize itself says 20.
void FirstPersonWeapon::onStart() {
    clipSize = currentammo;
    nextField = normalFOV;
    weaponnextfield = weaponnormalFOV;
    if (myanimation) myanimation->Stop();
    onstart();
}

// Looked up on first use and kept. While there is no main camera the result is null, and the next
// call tries again.
engine::Camera* FirstPersonWeapon::worldCamera() {
    if (!maincamera)
        if (engine::Camera* main = engine::Camera::main(engine())) maincamera = *main;
    return maincamera.get();
}

bool FirstPersonWeapon::aimHeld() const {
    const auto& input = engine().input();
    return input.getButton("Aim") || input.getAxis("Aim") > 0.1f;
}

bool FirstPersonWeapon::fireHeld() const {
    const auto& input = engine().input();
    return input.getButton("Fire1") || input.getAxis("Fire1") > 0.1f;
}

bool FirstPersonWeapon::animationBusy() const { return myanimation && myanimation->isPlaying(); }

void FirstPersonWeapon::playOn(engine::AudioSource* source, const std::shared_ptr<engine::AudioClip>& clip) {
    if (!source || !clip) return;
    source->setClip(clip);
    source->setLoop(false);
    source->setVolume(1);
    source->play();
}

bool FirstPersonWeapon::drawSequence() {
    if (myAudioSource) myAudioSource->stop();
    if (fireAudioSource) fireAudioSource->stop();
    // The inventory is found on the first draw, and only then is the reserve handed over; later
    // draws skip this block.
    if (!inventory && player) {
        inventory = player->getComponent<weaponselector>();
        if (inventory) inventory->InitCurrentWeaponAmmo(ammo);
    }
    if (inventory) inventory->showAIM(false);
    if (myanimation) myanimation->Stop();
    if (isreloading) {
        // Put away mid-reload: that reload's routine is gone, so the flag and
        // the permissions it took are given back. A reload cut short before
        // the refill starts over; one whose clip was already refilled and
        // paid for is done, and the weapon is simply drawn.
        isreloading = false;
        canaim = true;
        if (inventory) inventory->canswitch = true;
        if (playercontrol) playercontrol->canclimb = true;
        // The order above matters: reload() refuses while isreloading is set or a clip is playing,
        // so the flag is cleared and the animation stopped first. False tells the caller that the
        // reload's sound and clip take the place of the draw's.
        if (!reloadRefilled) {
            reload();
            return false;
        }
    }
    playOn(myAudioSource.get(), readySound);
    if (myanimation) myanimation->Play(readyAnim);
    canaim = true;
    return true;
}

// Each frame closes a share of the remaining gap, so a zoom starts fast and settles slowly. Going
// from 65 to 45 with a frame of 0.02 s, the share is 0.04 and the first step lands on 64.2.
void FirstPersonWeapon::beginFrame() {
    const float dt = time().deltaTime;
    if (engine::Camera* eye = worldCamera()) eye->fieldOfView = player_math::lerp(eye->fieldOfView, nextField, 2 * dt);
    if (weaponcamera) weaponcamera->fieldOfView = player_math::lerp(weaponcamera->fieldOfView, weaponnextfield, 2 * dt);
    if (inventory) inventory->currentammo = currentammo;
}

void FirstPersonWeapon::grenadeAndMelee() {
    const auto& input = engine().input();
    // The buttons are read as held, so the gate and the interval are what space the strikes out.
    // The time of the last throw lives in the inventory, not in the weapon, so it outlasts a
    // switch. The grenade count is only checked here, not lowered.
    if (input.getButton("ThrowGrenade") && !animationBusy() && inventory && inventory->grenade > 0 && strikeGate() &&
        time().timeSinceLevelLoad > inventory->lastGrenade + grenadeInterval) {
        inventory->lastGrenade = time().timeSinceLevelLoad;
        startRoutine(setThrowGrenade());
    }
    if (input.getButton("Melee") && !animationBusy() && strikeGate()) startRoutine(setMelee());
}

void FirstPersonWeapon::moveTo(const engine::Vec3& target, float maxStep) {
    transform().setLocalPosition(player_math::moveTowards(transform().localPosition(), target, maxStep));
}

void FirstPersonWeapon::blendRotation(float step) {
    transform().setLocalRotation(
        player_math::nlerp(transform().localRotation(), engine::fromEuler(wantedrotation), 3 * step));
}

// Sets goals only; beginFrame() does the easing. aiming() can compare floats for equality because
// weaponnextfield is assigned from weaponaimFOV and never computed.
void FirstPersonWeapon::setFieldTargets(bool aiming) {
    nextField = aiming ? aimFOV : normalFOV;
    weaponnextfield = aiming ? weaponaimFOV : weaponnormalFOV;
}

// Being put away wins over running and moves twice as fast. It also clears canaim, which stays
// false until a strike, a reload or a draw gives it back, whereas running blocks only the shot.
bool FirstPersonWeapon::awayPose(bool running, float step) {
    if (retract) {
        canaim = canfire = false;
        moveTo(retractPos, 2 * step);
    } else if (running) {
        canfire = false;
        moveTo(runposition, step);
        wantedrotation = engine::Vec3{runXrotation, runYrotation, 0};
    } else {
        return false;
    }
    setFieldTargets(false);
    return true;
}

void FirstPersonWeapon::emptyOrReload() {
    if (currentammo > 0) return;
    if (ammo > 0) {
        reload();
        return;
    }
    canfire = false;
    canreload = false;
    if (fireHeld()) {
        // Waiting for the source to fall silent lets the click repeat while fire is held, instead
        // of restarting every frame.
        if (myAudioSource && !myAudioSource->isPlaying() && emptySound) {
            myAudioSource->setClip(emptySound);
            myAudioSource->setLoop(false);
            myAudioSource->play();
        }
    } else {
        canreload = true;
    }
}

// The push along negative z is added to the current pose and not undone here; the next pose moves
// pull the weapon back.
void FirstPersonWeapon::kick() {
    engine::Vec3 p = transform().localPosition();
    p.z += engine().random().range(-0.05f, -0.01f);
    transform().setLocalPosition(p);
    if (cameracontroller) cameracontroller->dorecoil(recoil);
}

void FirstPersonWeapon::playFireSound() {
    if (!fireAudioSource || !fireSound) return;
    fireAudioSource->setPitch(0.9f + 0.1f * engine().random().value());
    fireAudioSource->setClip(fireSound);
    fireAudioSource->setLoop(false);
    fireAudioSource->play();
}

// emptyOrReload() calls this every frame while the clip is empty, so the guard keeps one reload
// from being started over and over. The clip's length is passed on as the reload time, or 0
// without an animation player.
void FirstPersonWeapon::reload() {
    if (animationBusy() || !canreload || isreloading) return;
    startRoutine(setreload(myanimation ? myanimation->length(reloadAnim) : 0));
    playOn(myAudioSource.get(), reloadSound);
    if (myanimation) myanimation->Play(reloadAnim);
}

engine::Routine FirstPersonWeapon::setreload(float waitTime) {
    if (playercontrol) playercontrol->canclimb = false;
    if (inventory) inventory->canswitch = false;
    canaim = false;
    isreloading = true;
    reloadRefilled = false;
    // The two waits split waitTime at the refill. drawSequence() reads reloadRefilled to tell on
    // which side of that point a reload was cut short.
    co_await engine::WaitSeconds{refillShare() * waitTime};
    refilled();
    reloadRefilled = true;
    // The rounds left in the clip are not kept: a full clip comes out of the
    // reserve.
    const int drawn = std::min(clipSize, ammo);
    // With a clip of 20 and a reserve of 200, the clip gets 20 and the reserve drops to 180; with
    // a reserve of 7, the clip gets 7 and the reserve is empty.
    currentammo = drawn;
    ammo -= drawn;
    if (inventory) inventory->UpdateCurrentWeaponAmmo(ammo);
    co_await engine::WaitSeconds{(1 - refillShare()) * waitTime};
    canaim = true;
    isreloading = false;
    if (inventory) inventory->canswitch = true;
    if (playercontrol) playercontrol->canclimb = true;
}

engine::Routine FirstPersonWeapon::flashthemuzzle() {
    if (muzzlesmoke)
        if (auto* smoke = muzzlesmoke->getComponent<engine::ParticleEmitter>()) smoke->emit(1);
    if (muzzle) {
        // A random roll about the z axis keeps successive flashes from looking alike.
        muzzle->transform().setLocalEulerAngles(engine::Vec3{0, 0, engine().random().range(0.0f, 360.0f)});
        muzzle->setActive(true);
    }
    co_await engine::WaitSeconds{muzzleFlashSeconds};
    if (muzzle) muzzle->setActive(false);
}

// Setting retract makes awayPose() lower the weapon while the arm plays. The arm is switched on
// before it is sent the message, and its clip's length decides how long the strike lasts, 0
// without one. It is passed by value because it is used again after the wait.
engine::Routine FirstPersonWeapon::strike(engine::Ref<engine::GameObject> arm, std::string message) {
    retract = true;
    strikeGate() = false;
    float length = 0;
    if (arm) {
        arm->setActive(true);
        arm->sendMessage(message, {}, engine::MessageScope::Children, engine::Receiver::Required);
        if (auto* clips = arm->getComponent<engine::ClipPlayer>())
            if (const auto* clip = clips->clip()) length = clip->length;
    }
    co_await engine::WaitSeconds{length};
    retract = false;
    canaim = true;
    strikeGate() = true;
    if (arm) arm->setActive(false);
}

// Passes on strike()'s own routine, while setMelee() has to be a coroutine itself to be able to
// leave early.
engine::Routine FirstPersonWeapon::setThrowGrenade() { return strike(grenadethrower, "throwstuff"); }

engine::Routine FirstPersonWeapon::setMelee() {
    if (meleeweapon && meleeweapon->activeSelf()) co_return; // a strike already under way
    co_await strike(meleeweapon, "melee");
}
