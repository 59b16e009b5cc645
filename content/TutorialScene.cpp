// "Tutorial": a small training ground where the steps teach, in order,
// looking around, moving, aiming, firing a rocket at a barrel, firing a
// guided rocket at a tank, switching to the minigun, running and jumping.
// Each step highlights its on-screen control over a darkened screen, types
// its instruction from the texts file and is completed by a detector that
// reads the virtual input layer, so the keyboard and mouse, a pad and the
// touch controls all count. Finishing (or skipping) marks the tutorial as
// seen and opens the level selection.

#include "content/CueLayer.h"
#include "content/PlayerRig.h"
#include "content/Scenery.h"
#include "content/Scenes.h"
#include "content/Sounds.h"
#include "content/TutorialPause.h"
#include "content/Widgets.h"
#include "game/play/GlobalValue.h"
#include "game/player/RPG.h"
#include "game/player/playercontroller.h"
#include "game/player/weaponselector.h"
#include "game/tutorial/TutorialCondition.h"
#include "game/tutorial/TutorialEventsHandler.h"
#include "game/tutorial/TutorialManager.h"
#include "platform/ads/AdOverlay.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/input/InputAxes.h"
#include "platform/input/KeyChange.h"
#include "platform/localization/Localization.h"
#include "platform/controls/PointerLock.h"
#include "platform/controls/TouchControlsBuilder.h"
#include "platform/controls/TouchControlsFit.h"
#include "platform/controls/TouchPad.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace content {
namespace {

using engine::Color;
using engine::GameObject;

// Stretches `widget` across its parent's width, `inset` in from either edge.
void widthBetweenEdges(GameObject& widget, float inset) {
    auto* rect = widget.getComponent<engine::RectTransform>();
    rect->anchorMin.x = 0;
    rect->anchorMax.x = 1;
    rect->sizeDelta.x = -2 * inset;
}
using engine::Vec3;
using Events = TutorialEventsHandler::Events;
using Step = TutorialManager::Tutorial;

// The steps in order; their indexes are what the detectors report.
enum StepIndex : int { Welcome, Look, Move, Aim, Fire, Guided, Switch, Run, Jump, Done, StepCount };

constexpr Vec3 playerStart{0, 0, 0}; // facing the range, +Z
// Look units (mouse, look stick and touch pad share them) that count as a
// good look around: a sweep of about a third of the screen.
constexpr float lookTravel = 30;
constexpr float runSeconds = 1.0f; // of running forward

// The keys named as the player has bound them, as the controls screen shows them.
std::string text(engine::Engine& engine, const std::string& term) {
    return engine::withKeyNames(engine.input(), engine.system<engine::Localization>().text("Tutorial/" + term));
}

GameObject& solid(GameObject& object, const Vec3& size, const Vec3& centre) {
    auto& box = object.addComponent<engine::BoxCollider>();
    box.size = size;
    box.center = centre;
    return object;
}

void buildGround(engine::Engine& engine) {
    addSun(engine);
    // A thin slab under the grass, so feet and rockets meet something.
    solid(ground(engine, 200, Color{0.34f, 0.48f, 0.27f, 1}), Vec3{200, 1, 200}, Vec3{0, -0.5f, 0});
    const Color concrete{0.62f, 0.60f, 0.56f, 1};
    for (const float x : {-12.0f, 12.0f})
        solid(building(nullptr, engine, "RangeWall", {x, 0, 22}, {1, 1.4f, 24}, concrete), {1, 1.4f, 24}, {0, 0.7f, 0});
    building(nullptr, engine, "Hut", {-14, 0, -6}, {6, 3.5f, 5}, concrete);
    building(nullptr, engine, "Tower", {14, 0, 4}, {3, 8, 3}, concrete);
    for (int i = 0; i < 4; ++i)
        building(nullptr, engine, "Hill", {-45.0f + i * 30, 0, 70.0f + (i % 2) * 10}, {18, 6.0f + (i % 3) * 3, 10},
                 Color{0.26f, 0.36f, 0.22f, 1});
}

// A detector on `parent` (a step's group, woken with its step).
TutorialEventsHandler& detector(GameObject& parent, const std::string& name, Events kind) {
    auto& object = parent.engine().createObject(name, &parent.transform());
    auto& d = object.addComponent<TutorialEventsHandler>();
    d.tutorialEvents = kind;
    return d;
}

TutorialEventsHandler& buttonDetector(GameObject& parent, const std::string& button) {
    auto& d = detector(parent, "Press" + button, Events::ButtonPressed);
    d.axisName = button;
    return d;
}

TutorialCondition& condition(GameObject& parent, const std::string& name, std::function<bool()> test) {
    auto& object = parent.engine().createObject(name, &parent.transform());
    auto& c = object.addComponent<TutorialCondition>();
    c.condition = std::move(test);
    return c;
}

// The detectors and objects of a step live under one group that the step
// switches on when it begins, so nothing counts before its step.
GameObject& stepGroup(engine::Engine& engine, const std::string& name) {
    auto& group = engine.createObject(name);
    group.setActive(false);
    return group;
}

// A target on the range: the step is done when it takes damage.
GameObject& target(GameObject& group, GameObject& model, const Vec3& size, TutorialManager& manager, int step) {
    model.transform().setParent(&group.transform(), true);
    solid(model, size, Vec3{0, size.y / 2, 0});
    model.setTag("Enemy");
    // Damage reaches the hit object and its ancestors: the model's root hears it.
    auto& hit = model.addComponent<TutorialEventsHandler>();
    hit.tutorialEvents = Events::Complete;
    hit.OnActionComplete.add([m = engine::Ref<TutorialManager>(manager), step] {
        if (m) m->TutorialActionComplete(step);
    });
    hit.onMessage("Damage", [h = engine::Ref<TutorialEventsHandler>(hit)](const engine::MessageArg&) {
        if (!h) return;
        h->ActionComplete();
        // Gone in the blast, once the effect has covered it.
        h->engine().destroy(h->gameObject(), 0.15f);
    });
    return model;
}

// What a target stands on, solid so a rocket that falls short still bursts beside it.
void stand(GameObject& group, const std::string& name, const Vec3& at, const Vec3& size) {
    auto& object = building(&group.transform(), group.engine(), name, at, size, Color{0.45f, 0.38f, 0.28f, 1});
    solid(object, size, Vec3{0, size.y / 2, 0});
}

struct Screen {
    GameObject* hud = nullptr;
    GameObject* controls = nullptr;
    GameObject* lookArea = nullptr;
    GameObject* overlay = nullptr;
    GameObject* panel = nullptr;
    engine::Text* instruction = nullptr;
    GameObject* next = nullptr;
    GameObject* skip = nullptr;
    GameObject* canvas = nullptr;
    GameObject* touchLayer = nullptr;
};

engine::TouchControlsLayout touchLayout() {
    engine::TouchControlsLayout layout;
    layout.lookArea = false; // on its own layer, below
    // The drills use two buttons the default layout may lack: a row above
    // crouch and melee, with no cash or guided readouts here to keep clear of.
    const engine::TouchButtonPlacement extra[] = {
        {"Shoot", "GUIDED", {1, 1}, {-350, -387}, 100},
        {"CycleWeapons", "SWITCH", {1, 1}, {-230, -385}, 90},
    };
    for (const auto& button : extra)
        if (std::none_of(layout.buttons.begin(), layout.buttons.end(),
                         [&](const auto& b) { return b.buttonName == button.buttonName; }))
            layout.buttons.push_back(button);
    return layout;
}

Screen buildScreen(engine::Engine& engine, TutorialManager& manager) {
    Screen screen;
    auto& hud = canvasObject(engine, "CanvasHUD", 5);
    screen.hud = &hud;
    // The look area lies under the buttons of the right half. It has a layer
    // of its own: a step sends its control behind its siblings when done,
    // and among them the look area would cover it and take its presses.
    auto& lookLayer = group(hud, "LookLayer");
    auto& look = group(lookLayer, "LookArea");
    auto& area = *look.getComponent<engine::RectTransform>();
    area.setAnchors({0.5f, 0}, {1, 1});
    area.sizeDelta = {0, 0};
    look.addComponent<engine::Image>().color = Color::clear(); // felt, not seen
    look.addComponent<engine::TouchPad>();
    screen.lookArea = &look;
    // The touch setting shows and hides the children of "TouchControls"; here
    // that is one layer holding the controls and the overlay, so a step that
    // brings out its control shows it only where the controls show at all,
    // and the overlay keeps the state its step gave it.
    auto& touchLayer = group(hud, "TouchControls");
    touchLayer.addComponent<engine::PointerLock>(); // the mouse look, whatever the controls
    screen.touchLayer = &touchLayer;
    auto& controls = engine::buildTouchControls(engine, touchLayer.transform(), touchLayout());
    controls.setName("TrainingControls");
    screen.controls = &controls;
    // Over the controls but under the one a step brings to the front; it
    // darkens without catching presses, so every way of playing still works.
    auto& overlay = panel(controls, "pnlOverlay", Color{0.02f, 0.03f, 0.05f, 0.62f});
    overlay.raycastTarget = false;
    overlay.gameObject().setActive(false);
    screen.overlay = &overlay.gameObject();

    auto& canvas = canvasObject(engine, "TutorialCanvas", 20);
    screen.canvas = &canvas;
    // SKIP keeps the top right corner; the instruction spans the width
    // between SKIP and as much room on the left, whatever the window's shape,
    // and its lines wrap inside it.
    const Place skipPlace{{1, 0}, {-110, 40}, {180, 48}};
    const float besideSkip = -skipPlace.offset.x + skipPlace.size.x / 2 + 12;
    auto& box = panel(canvas, "pnlIns", palette::panel, Place{{0.5f, 0}, {0, 110}, {0, 150}});
    box.raycastTarget = false;
    widthBetweenEdges(box.gameObject(), besideSkip);
    auto& title = label(box.gameObject(), "Title", text(engine, "Title"), 22, Place{{0.5f, 0}, {0, 22}, {0, 28}},
                        engine::TextAnchor::MiddleCenter, palette::gold);
    title.bold = true;
    widthBetweenEdges(title.gameObject(), 20);
    screen.instruction = &label(box.gameObject(), "txtIns", "", 28, Place{{0.5f, 0}, {0, 92}, {0, 100}},
                                engine::TextAnchor::UpperCenter);
    widthBetweenEdges(screen.instruction->gameObject(), 20);
    box.gameObject().setActive(false);
    screen.panel = &box.gameObject();

    auto& next = button(
        canvas, "btnTutorialNext", text(engine, "NextButton"), Place{{0.5f, 0}, {0, 226}, {240, 60}},
        [m = engine::Ref<TutorialManager>(manager)] {
            if (m) m->Next();
        },
        palette::accept);
    next.gameObject().setActive(false);
    screen.next = &next.gameObject();
    auto& skip = button(
        canvas, "btnSkipTutorial", text(engine, "SkipButton"), skipPlace,
        [m = engine::Ref<TutorialManager>(manager)] {
            if (m) m->Finish();
        },
        palette::warn);
    screen.skip = &skip.gameObject();
    return screen;
}

// The pause panel over the training ground, a pad player's way to SKIP.
TutorialPause& buildPause(engine::Engine& engine, const Screen& screen, TutorialManager& manager,
                          const PlayerRig& rig) {
    auto& pause = engine.createObject("TutorialPause").addComponent<TutorialPause>();
    auto& box = modal(*screen.canvas, "pnlTutorialPause", text(engine, "Paused"), {560, 320});
    const engine::Ref<TutorialPause> p(pause);
    button(
        box, "btnTutorialResume", text(engine, "ResumeButton"), Place{{0.5f, 0.5f}, {0, 0}, {320, 64}},
        [p] {
            if (p) p->Resume();
        },
        palette::accept);
    button(
        box, "btnTutorialSkip", text(engine, "SkipTrainingButton"), Place{{0.5f, 0.5f}, {0, 90}, {320, 60}},
        [p, m = engine::Ref<TutorialManager>(manager)] {
            if (p) p->Resume();
            if (m) m->Finish();
        },
        palette::warn);
    pause.panel = box.transform().parent()->gameObject();
    pause.controls = *screen.touchLayer;
    pause.selector = *rig.selector;
    return pause;
}

GameObject* control(const Screen& screen, const char* name) {
    engine::Transform* found = screen.controls->transform().find(name);
    return found ? &found->gameObject() : nullptr;
}

Step instructionStep(engine::Engine& engine, const char* term, GameObject* element, bool mask) {
    Step step;
    step.hasIns = true;
    step.ins = text(engine, term);
    step.hasMask = mask;
    if (element) step.UiElement = *element;
    return step;
}

} // namespace

void buildTutorial(engine::Engine& engine) {
    addSceneSounds(engine, 1);
    addAmbience(engine);
    buildGround(engine);
    // The guided step needs a rocket in stock, as every rocket level does.
    if (GlobalValue::SeekerRockets(engine) < 1) GlobalValue::setSeekerRockets(engine, 1);

    auto& managerObject = engine.createObject("TutorialManager");
    managerObject.setActive(false);
    auto& manager = managerObject.addComponent<TutorialManager>();
    const Screen screen = buildScreen(engine, manager);
    manager.btnNext = *screen.next;
    manager.pnlIns = *screen.panel;
    manager.pnlOverlay = *screen.overlay;
    manager.txtIns = screen.instruction;

    PlayerRigOptions player;
    player.position = playerStart;
    player.hud = screen.hud;
    player.weapon = 1; // the rocket launcher first: the shooting drills start with it
    const PlayerRig rig = buildPlayerRig(engine, player);
    addCueLayer(engine, *screen.hud, rig); // the sight while aiming, as in a level
    // The controls keep clear of the instruction, its buttons and the ring round the crosshair.
    screen.controls->getComponent<engine::TouchControlsFit>()->readouts =
        [widgets = std::vector<engine::Ref<GameObject>>{*screen.panel, *screen.next, *screen.skip,
                                                        rig.launcher->readyRing->gameObject()}](auto& out) {
            for (const auto& widget : widgets) addScreenRect(widget.get(), out);
        };

    const engine::Ref<TutorialManager> m(manager);
    const engine::Ref<TutorialPause> pause = buildPause(engine, screen, manager, rig);
    // Under the pause the steps take no press: the panel's d-pad and A are the panel's.
    auto complete = [m, pause](int step) {
        return [m, pause, step] {
            if (m && !(pause && pause->paused())) m->TutorialActionComplete(step);
        };
    };
    auto started = [m, pause](int step) {
        return [m, pause, step] {
            if (m && !(pause && pause->paused())) m->TutorialActionStarted(step);
        };
    };

    // Enter or the pad's A stand for the Next button, which a locked mouse
    // cannot click; not through an ad over the training ground.
    auto& submit = buttonDetector(managerObject, "Submit");
    submit.OnButtonPress.add([m, pause, next = engine::Ref<GameObject>(*screen.next)] {
        if (!m || !next || !next->activeInHierarchy() || (pause && pause->paused())) return;
        if (m->engine().findObjectOfType<engine::AdOverlay>()) return;
        m->Next();
    });

    std::vector<Step> steps(StepCount);
    steps[Welcome] = instructionStep(engine, "Welcome", nullptr, false);
    steps[Welcome].nxtBtn = true;

    steps[Look] = instructionStep(engine, "Look", screen.lookArea, false);
    auto& look = stepGroup(engine, "StepLook");
    condition(look, "LookedAround", [&engine, travelled = 0.0f]() mutable {
        const engine::InputAxes& input = engine.input();
        travelled += std::abs(input.getAxisRaw("Mouse X")) + std::abs(input.getAxisRaw("Mouse Y"));
        return travelled >= lookTravel;
    }).OnMet.add(complete(Look));
    steps[Look].itemToInteract = look;

    steps[Move] = instructionStep(engine, "Move", control(screen, "Stick"), true);
    auto& move = stepGroup(engine, "StepMove");
    auto& stick = detector(move, "Walked", Events::Drag);
    stick.OnDrag.add(started(Move));
    stick.EndDrag.add(complete(Move));
    steps[Move].itemToInteract = move;

    steps[Aim] = instructionStep(engine, "Aim", control(screen, "Aim"), true);
    auto& aim = stepGroup(engine, "StepAim");
    buttonDetector(aim, "Aim").OnButtonPress.add(complete(Aim));
    steps[Aim].itemToInteract = aim;

    // No darkening on the shooting steps: the target must stand out.
    steps[Fire] = instructionStep(engine, "Fire", control(screen, "Fire1"), false);
    auto& fire = stepGroup(engine, "StepFire");
    buttonDetector(fire, "Fire1").OnButtonPress.add(started(Fire));
    // Raised to eye height on a crate, where the crosshair already rests.
    stand(fire, "Crate", {0, 0, 16}, {1.6f, 1.0f, 1.6f});
    target(fire, barrel(nullptr, engine, "TargetBarrel", {0, 1.0f, 16}), {0.9f, 1.2f, 0.9f}, manager, Fire);
    steps[Fire].itemToInteract = fire;

    steps[Guided] = instructionStep(engine, "Guided", control(screen, "Shoot"), false);
    auto& guided = stepGroup(engine, "StepGuided");
    buttonDetector(guided, "Shoot").OnButtonPress.add(started(Guided));
    stand(guided, "Mound", {5, 0, 26}, {5, 0.8f, 6});
    target(guided, tank(nullptr, engine, "TargetTank", {5, 0.8f, 26}, 200, Color{0.36f, 0.40f, 0.24f, 1}),
           {2.6f, 1.8f, 3.8f}, manager, Guided);
    steps[Guided].itemToInteract = guided;

    steps[Switch] = instructionStep(engine, "Switch", control(screen, "CycleWeapons"), true);
    auto& cycle = stepGroup(engine, "StepSwitch");
    // Asked for by key, pad bumper, touch button or mouse wheel, or done
    // through the weapon wheel: the step is done when the minigun is in the
    // player's hands.
    buttonDetector(cycle, "CycleWeapons").OnButtonPress.add(started(Switch));
    condition(cycle, "HoldsMinigun", [selector = engine::Ref<weaponselector>(rig.selector)] {
        return selector && selector->drawnWeapon() == 0;
    }).OnMet.add(complete(Switch));
    steps[Switch].itemToInteract = cycle;

    steps[Run] = instructionStep(engine, "Run", control(screen, "Fire2"), true);
    auto& run = stepGroup(engine, "StepRun");
    buttonDetector(run, "Fire2").OnButtonPress.add(started(Run));
    condition(run, "Ran", [&engine, movement = engine::Ref<playercontroller>(rig.movement), ran = 0.0f]() mutable {
        if (movement && movement->running) ran += engine.time().deltaTime;
        return ran >= runSeconds;
    }).OnMet.add(complete(Run));
    steps[Run].itemToInteract = run;

    steps[Jump] = instructionStep(engine, "Jump", control(screen, "Jump"), true);
    auto& jump = stepGroup(engine, "StepJump");
    buttonDetector(jump, "Jump").OnButtonPress.add(complete(Jump));
    steps[Jump].itemToInteract = jump;

    steps[Done] = instructionStep(engine, "Done", nullptr, false);
    steps[Done].finishBtn = true;

    manager.tutorial = std::move(steps);
    managerObject.setActive(true);
}

} // namespace content
