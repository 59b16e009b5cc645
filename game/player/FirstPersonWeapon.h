#pragma once
// What the rocket launcher and the minigun share: the held weapon's poses
// (normal, aiming, running, put away), the two field-of-view blends, the
// draw sequence, grenade and melee strikes, the muzzle flash, and the
// clip-and-reserve reload. Each weapon adds its own frame and shot.

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <memory>
#include <string>

namespace engine {
class AudioSource;
class Camera;
class ClipPlayer;
class GameObject;
} // namespace engine

class camerarotate;
class MovementFlags;
class weaponselector;

class FirstPersonWeapon : public engine::Component {
public:
    engine::Vec3 normalposition{0}, aimposition{0}, retractPos{0, -0.6f, 0};
    float aimFOV = 45;
    float normalFOV = 65;
    float weaponnormalFOV = 32;
    float weaponaimFOV = 20;
    float speed = 1; // pose moves, units per second
    engine::Ref<engine::AudioSource> myAudioSource;
    engine::Ref<engine::AudioSource> fireAudioSource;
    std::shared_ptr<engine::AudioClip> emptySound, fireSound, readySound, reloadSound;
    int ammoToReload = 1;
    float recoil = 5;
    // Clips of the weapon's own animation player, by name.
    std::string fireAnim = "fire";
    float fireAnimSpeed = 1.1f;
    std::string reloadAnim = "reload", readyAnim = "ready", hideAnim = "hide";
    int ammo = 200;
    int currentammo = 20;
    int clipSize = 20;
    engine::Ref<engine::GameObject> muzzle;
    engine::Ref<engine::GameObject> muzzlesmoke;
    engine::Ref<engine::Camera> weaponcamera;
    engine::Ref<engine::Camera> maincamera; // the world view; the main camera when unset
    engine::Ref<engine::GameObject> recoilCamera;
    float nextField = 0;
    float weaponnextfield = 0;
    float runXrotation = 20;
    float runYrotation = 0;
    engine::Vec3 runposition{0};
    engine::Vec3 wantedrotation{0};
    bool canaim = true;
    bool canfire = true; // the launcher: ready to fire; the minigun: barrels spun up
    bool canreload = true;
    bool retract = false;
    bool isreloading = false;
    engine::Ref<engine::GameObject> grenadethrower;
    engine::Ref<engine::GameObject> meleeweapon;
    engine::Ref<engine::GameObject> player;
    engine::Ref<MovementFlags> playercontrol;
    engine::Ref<weaponselector> inventory;
    engine::Ref<camerarotate> cameracontroller;
    engine::Ref<engine::ClipPlayer> myanimation;

    static constexpr float muzzleFlashSeconds = 0.05f;
    static constexpr float grenadeInterval = 1.0f;

    void reload();
    // The weapon is in its aimed pose (the sight is up): the poses aim the
    // weapon camera's view exactly when they take this pose.
    bool aiming() const { return weaponnextfield == weaponaimFOV; }
    engine::Routine flashthemuzzle();
    engine::Routine setThrowGrenade();
    engine::Routine setMelee();
    engine::Routine setreload(float waitTime);

    void onCreate() override;
    void onStart() override;

protected:
    // "doNormal": the weapon is drawn (again) and made ready.
    virtual void onstart() = 0;
    // The flag that allows grenades and melee (the launcher's canfire, the minigun's canfire2).
    virtual bool& strikeGate() = 0;
    // Shares of the reload spent before and after the clip is refilled.
    virtual float refillShare() const = 0;
    virtual void refilled() {}

    void beginFrame(); // field-of-view blends and the clip shown on the HUD
    void grenadeAndMelee();
    bool drawSequence(); // the shared steps of "doNormal"; false when a reload took over
    bool aimHeld() const;
    bool fireHeld() const;
    bool animationBusy() const;
    void moveTo(const engine::Vec3& target, float maxStep);
    void blendRotation(float step);
    void setFieldTargets(bool aiming);
    // Put away or carried at a run, the weapon leaves the aim and cannot
    // fire; false when it is neither, and the weapon takes its own pose.
    bool awayPose(bool running, float step);
    void emptyOrReload();
    void kick();
    void playFireSound();
    void playOn(engine::AudioSource* source, const std::shared_ptr<engine::AudioClip>& clip);
    engine::Camera* worldCamera();

private:
    bool reloadRefilled = false; // the running reload has filled the clip and charged the reserve
    engine::Routine strike(engine::Ref<engine::GameObject> arm, std::string message);
};
