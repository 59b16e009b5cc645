/*
 * Takes one frame's snapshot of the running game and turns it into the percept the person bot
 * plays from. The entry function copies the clock, finds the player and the main camera, and
 * returns early with little more than that if a needed piece is absent. It then works out whether
 * play is under way, the held weapon and the mouse scale, and sets the eye before the target pass
 * casts its rays from there. The helpers append to the same percept; a readout they cannot take
 * keeps its default, so an unread count stays distinct from zero. Nothing is kept between calls.
 */
#include "content/PersonSenses.h"

#include "game/enemies/EnemyStats.h"
#include "game/enemies/PlaneCntrl.h"
#include "game/play/CueBoard.h"
#include "game/play/GameManager.h"
#include "game/play/UIManager.h"
#include "game/player/camerarotate.h"
#include "game/player/explosive.h"
#include "game/player/playerrotate.h"
#include "game/player/weaponselector.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/InputAxes.h"
#include "platform/ui/RadarMap.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace content {
namespace {

// Activity is asked of the whole hierarchy, so a widget under a hidden panel counts as hidden even
// if its own flag is on. Null is allowed and means not shown.
bool shown(const engine::Component* widget) { return widget && widget->gameObject().activeInHierarchy(); }

std::optional<int> number(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    int value = 0;
    // Parsing stops at the first character that is not part of the number, so the "30 " left of a
    // slash gives 30. Text with no number at its start, or one too large for int, gives nullopt
    // rather than 0.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{}) return std::nullopt;
    return value;
}

// A target's look: alive (a wreck or a spent target is not one), what kind.
bool standing(const engine::GameObject& target, bool onRange) {
    if (target.destructionPending() || !target.activeInHierarchy()) return false;
    const auto* stats = target.getComponent<EnemyStats>();
    // A target without stats cannot report its death, so it counts on the range alone; in a level
    // it is passed over.
    return stats ? !stats->isDead() : onRange;
}

SeenKind kindOf(const engine::GameObject& target) {
    // The flying component is looked for first, so a target that also carries the prop's component
    // is still seen as an aircraft.
    if (target.getComponent<PlaneCntrl>()) return SeenKind::Aircraft;
    if (target.getComponent<explosive>()) return SeenKind::Prop;
    return SeenKind::Ground;
}

// The middle of the box round everything drawn of the target.
std::optional<engine::Vec3> drawnMiddle(const engine::GameObject& target) {
    // The box starts inside out, so the first corner tested replaces both ends.
    engine::Vec3 low{1e30f}, high{-1e30f};
    bool any = false;
    for (const auto* part : target.getComponentsInChildren<engine::MeshRenderer>()) {
        if (!part->mesh || !part->enabled()) continue;
        const engine::Vec3 a = part->mesh->boundsMin(), b = part->mesh->boundsMax();
        for (int corner = 0; corner < 8; ++corner) {
            // Each bit of the counter picks the low or high end of one axis: corner 5 (binary 101)
            // is b.x, a.y, b.z. Each corner is transformed separately because a rotated part's
            // extremes in the world need not come from its local low and high points.
            const engine::Vec3 local{corner & 1 ? b.x : a.x, corner & 2 ? b.y : a.y, corner & 4 ? b.z : a.z};
            const engine::Vec3 world = part->transform().transformPoint(local);
            low = glm::min(low, world), high = glm::max(high, world);
        }
        any = true;
    }
    if (!any) return std::nullopt;
    return (low + high) * 0.5f;
}

bool partOf(const engine::GameObject* hit, const engine::GameObject& target) {
    // A ray may strike a child part, such as a turret on its vehicle, so the walk goes up the
    // parents until it meets the target or runs out. A null hit belongs to nothing.
    for (const engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &target) return true;
    return false;
}

void seeTargets(engine::Engine& engine, const engine::Camera& camera, bool onRange, PersonPercept& seen) {
    const engine::Vec2 screen = engine.screenSize();
    auto& physics = engine.system<engine::PhysicsWorld>();
    engine.forEachWithTag("Enemy", [&](engine::GameObject& target) {
        if (!standing(target, onRange)) return;
        const std::optional<engine::Vec3> middle = drawnMiddle(target);
        if (!middle) return;
        const engine::Vec3 onScreen = camera.worldToScreenPoint(*middle);
        // The middle alone decides: a target whose edge shows while its middle is off the screen
        // is not seen. The depth test comes with the bounds test because a point behind the camera
        // can still project inside the screen.
        if (onScreen.z <= camera.nearClipPlane || onScreen.x < 0 || onScreen.y < 0 || onScreen.x > screen.x ||
            onScreen.y > screen.y)
            return;
        const engine::Vec3 to = *middle - seen.eye;
        const float distance = glm::length(to);
        // Dividing by a distance near zero would give the ray no usable direction.
        if (distance < 1e-3f) return;
        // The ray ends at the middle itself, so things farther off cannot hide the target. Hitting
        // nothing also counts as seen, as the middle of the drawn box may lie outside any
        // collider.
        const auto hit = physics.raycast(seen.eye, to / distance, distance);
        if (hit && !partOf(hit->gameObject, target)) return; // behind something
        // The object's address serves as the id: it holds still from frame to frame while the
        // object lives.
        seen.targets.push_back({reinterpret_cast<std::uintptr_t>(&target), kindOf(target), *middle});
    });
}

void readRadar(const engine::RadarMap& radar, PersonPercept& seen) {
    const auto* layout = radar.gameObject().getComponent<engine::RectTransform>();
    if (!layout || radar.range <= 0) return;
    const engine::Vec2 half = layout->rect().size() * 0.5f;
    // The shorter half of the map spans the range. With halves of 100 by 80 and a range of 400 m,
    // that is 0.2 units a metre, so a blip 40 units from the centre reads as 200 m.
    const float perMetre = std::min(half.x, half.y) / radar.range;
    for (const engine::RadarBlip& blip : radar.blips()) {
        // Blip positions run downwards from the top left corner, so y is flipped here. With x
        // given first to atan2, straight up is 0 degrees, right is 90 and left is -90.
        const engine::Vec2 m{blip.position.x - half.x, half.y - blip.position.y}; // right, up the map
        seen.radar.push_back({glm::degrees(std::atan2(m.x, m.y)), glm::length(m) / std::max(perMetre, 1e-6f)});
    }
}

// The lead rings as the HUD draws them, turned into where they point from the eye.
void readLeadRings(engine::Engine& engine, const engine::Camera& camera, PersonPercept& seen) {
    for (const CueBoard* board : engine.findObjectsOfType<CueBoard>()) {
        const CueState& cues = board->state();
        for (const CueLeadRing& ring : cues.leadRings)
            seen.leadRings.push_back({camera.screenPointToRay(ring.at, cues.screenSize).direction,
                                      camera.screenPointToRay(ring.aircraft, cues.screenSize).direction});
    }
}

void readHud(PersonPercept& seen) {
    UIManager* menus = UIManager::ins;
    GameManager* level = GameManager::ins;
    if (menus && shown(menus->txtAmmo.get())) {
        const std::string& text = menus->txtAmmo->text; // "clip / reserve"
        if (const auto slash = text.find('/'); slash != std::string::npos) {
            // Each half is parsed separately, so one unreadable side leaves the other intact.
            seen.clip = number(std::string_view(text).substr(0, slash));
            seen.reserve = number(std::string_view(text).substr(slash + 1));
        }
    }
    if (menus && shown(menus->txtRequired.get())) seen.targetsLeft = number(menus->txtRequired->text);
    if (menus && shown(menus->imgHealth.get())) seen.baseBar = menus->imgHealth->fillAmount();
    if (level && shown(level->txtGuidedRpg.get())) seen.guided = number(level->txtGuidedRpg->text);
    if (level && level->map && shown(level->map.get())) readRadar(*level->map, seen);
}

} // namespace

PersonPercept lookAtScreen(engine::Engine& engine, PersonPercept::Drill drill) {
    PersonPercept seen;
    seen.seconds = engine.time().time;
    seen.frameSeconds = engine.time().deltaTime;
    seen.drill = drill;
    engine::GameObject* player = engine.find("playerController");
    const auto* selector = player ? player->getComponent<weaponselector>() : nullptr;
    const auto* turn = player ? player->getComponent<playerrotate>() : nullptr;
    const auto* look = player ? player->getComponentInChildren<camerarotate>() : nullptr;
    const engine::Camera* camera = engine::Camera::main(engine);
    // This return leaves playing false and the weapon None, so a missing or inactive player reads
    // as nothing to play.
    if (!selector || !turn || !look || !camera || !player->activeInHierarchy()) return seen;

    // Panels, the fly-over, the typed instruction and the end of a level
    // are all on screen; so is a game crawling under the slow-motion key.
    const GameManager* level = GameManager::ins;
    // A drill counts as under way without a level manager; otherwise one must exist, with its
    // level neither ended nor stopped.
    const bool underWay = drill != PersonPercept::Drill::None || (level && !level->levelEnded() && !level->timeStop);
    seen.playing = underWay && engine.time().timeScale >= 0.5f;
    const int drawn = selector->drawnWeapon();
    seen.weapon = drawn == 0 ? HeldWeapon::Minigun : drawn == 1 ? HeldWeapon::RocketLauncher : HeldWeapon::None;

    // The player's own mouse: degrees per unit, as the settings make them.
    seen.yawPerUnit = turn->normalSens * turn->sensitivityScale;
    seen.yawPerUnitAiming = turn->aimSens * turn->sensitivityScale;
    // Inversion is carried as the sign of the pitch scale, for both normal and aimed view, so a
    // brain dividing by the scale moves the mouse the right way without knowing the setting.
    const float invert = look->invertY ? -1.0f : 1.0f;
    seen.pitchPerUnit = look->normalSens * look->sensitivityScale * invert;
    seen.pitchPerUnitAiming = look->aimSens * look->sensitivityScale * invert;

    seen.eye = camera->transform().position();
    seen.forward = camera->transform().forward();
    seeTargets(engine, *camera, drill != PersonPercept::Drill::None, seen);
    readHud(seen);
    readLeadRings(engine, *camera, seen);
    return seen;
}

} // namespace content
