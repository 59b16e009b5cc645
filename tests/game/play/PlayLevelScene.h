#pragma once
// A small gameplay scene for the level controller's tests: the menus
// component with its HUD widgets (kept across loads, built once), a sound
// player with the end sounds and looping music, and a "MainScene" whose
// builder makes the level controller, its level table, the player rig, the
// weapons and the HUD pieces the controller owns.
//
// Every SharedEvent and static event the controller raises is recorded by
// name, with the game time at which it came, in `raised`.

#include "game/play/GameManager.h"
#include "game/play/GlobalValue.h"
#include "game/play/UIManager.h"
#include "game/player/RPG.h"
#include "game/player/minigun.h"
#include "game/player/weaponselector.h"

#include "platform/anim/TimelinePlayer.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/core/Engine.h"
#include "platform/localization/Localization.h"
#include "platform/localization/Localize.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace play_test {

struct Row {
    int targets = 5;
    GameManager::WeaponType weapon = GameManager::WeaponType::MiniGun;
    int ammo = 120;
    int clipSize = 30;
    int rockets = 12;
    float cutSceneSeconds = 0; // > 0: a pre-level cut scene of that length
    bool hasIns = false;
    std::string instruction;
};

struct Raise {
    std::string name;
    float gameTime;
};

class PlayLevel : public ::testing::Test {
protected:
    // Written by listeners: declared before the world, whose teardown still
    // runs components.
    std::vector<Raise> raised;
    testing_support::TestWorld world;

    // Scene configuration, read by the "MainScene" builder on every (re)load.
    std::vector<Row> rows{Row{}};
    engine::Vec2 timeRange{90, 90};
    float baseHealth = 100;
    bool withSounds = true;
    std::function<void(GameManager&)> configure;

    // The menus component and its widgets.
    UIManager* menus = nullptr;
    engine::Text* txtTime = nullptr;
    engine::Text* txtIns = nullptr;
    engine::Text* txtSuccessCash = nullptr;
    engine::Text* txtFailCash = nullptr;
    engine::Text* txtRequired = nullptr;
    engine::Image* imgHealth = nullptr;
    engine::Image* imgWeapon = nullptr;
    engine::GameObject* btnSkipLevel = nullptr;

    // The level, rebuilt by every load of "MainScene".
    GameManager* gm = nullptr;
    std::vector<engine::GameObject*> items;
    engine::GameObject* player = nullptr;
    engine::GameObject* cutSceneCam = nullptr;
    engine::GameObject* cf2Cntrl = nullptr;
    engine::GameObject* btnRocket2 = nullptr;
    engine::GameObject* pnlRockets = nullptr;
    engine::Canvas* hud = nullptr;
    engine::TimelinePlayer* cutScene = nullptr;
    engine::SoundPlayer* sounds = nullptr;
    minigun* gun = nullptr;
    RPG* launcher = nullptr;
    engine::Text* txtGuidedRpg = nullptr;
    engine::Text* txtTotalCash = nullptr;
    std::shared_ptr<engine::Sprite> spMinigun = engine::Sprite::make("minigun");
    std::shared_ptr<engine::Sprite> spRpg = engine::Sprite::make("rpg");
    std::shared_ptr<engine::SharedEvent> eventShow = std::make_shared<engine::SharedEvent>("eventShow");
    std::shared_ptr<engine::SharedEvent> eventClose = std::make_shared<engine::SharedEvent>("eventClose");

    void SetUp() override {
        // The controller's statics outlive a scene, and so a test.
        GameManager::countLevelFail = 0;
        GameManager::levelUpInProgress = GameManager::levelFailInProgress = false;
        GameManager::levelScore = 0;
        record(*eventShow);
        record(*eventClose);
        staticListeners.push_back(UIManager::gameStart.connect([this] { note("gameStart"); }));
        staticListeners.push_back(UIManager::pause.connect([this] { note("pause"); }));
        staticListeners.push_back(UIManager::resume.connect([this] { note("resume"); }));
    }

    void TearDown() override {
        for (auto& c : staticListeners) c.disconnect();
    }

    float now() { return world.time().time; }
    void note(std::string name) { raised.push_back({std::move(name), now()}); }
    void record(engine::SharedEvent& event) {
        event.addListener([this, &event] { note(event.name()); });
    }
    int count(const std::string& name) const {
        return static_cast<int>(
            std::count_if(raised.begin(), raised.end(), [&](const Raise& r) { return r.name == name; }));
    }
    // Game time of the first raise of `name`, or -1.
    float firstAt(const std::string& name) const {
        for (const auto& r : raised)
            if (r.name == name) return r.gameTime;
        return -1;
    }

    static engine::Text& addText(engine::GameObject& parent, const std::string& name) {
        auto& o = parent.engine().createObject(name, &parent.transform());
        return o.addComponent<engine::Text>();
    }

    void buildMenus() {
        auto& root = world.create("UIManager");
        root.setActive(false);
        menus = &root.addComponent<UIManager>();
        txtTime = &addText(root, "txtTime");
        txtIns = &addText(root, "txtIns");
        txtIns->gameObject().addComponent<engine::Localize>();
        txtSuccessCash = &addText(root, "txtSuccessTotalCash");
        txtFailCash = &addText(root, "txtFailCash");
        txtRequired = &addText(root, "txtRequired");
        imgHealth = &world.create("imgHealth", &root.transform()).addComponent<engine::Image>();
        imgWeapon = &world.create("imgWeapon", &root.transform()).addComponent<engine::Image>();
        btnSkipLevel = &world.create("btnSkipLevel", &root.transform());
        btnSkipLevel->setActive(false);
        menus->txtTime = txtTime;
        menus->txtIns = txtIns;
        menus->txtSuccessTotalCash = txtSuccessCash;
        menus->txtFailCash = txtFailCash;
        menus->txtRequired = txtRequired;
        menus->imgHealth = imgHealth;
        menus->imgWeapon = imgWeapon;
        menus->btnSkipLevel = btnSkipLevel;
        for (auto* e :
             {&menus->EventBeforeStart, &menus->EventInstruction, &menus->EventGameStart, &menus->EventGamePause,
              &menus->EventGameResume, &menus->EventGameOver, &menus->EventLevelUp, &menus->EventLevelUpRate})
            record(**e);
        root.setActive(true);
    }

    static std::shared_ptr<engine::AudioClip> clip(const std::string& name) {
        // Long enough to still be sounding when a test looks.
        return std::make_shared<engine::AudioClip>(name, std::vector<float>(20000, 0.0f), 1000);
    }

    void buildSounds() {
        auto& o = world.create("Sounds");
        o.setActive(false);
        sounds = &o.addComponent<engine::SoundPlayer>();
        for (const char* name : {"Theme", "LevelUp", "LevelFail", "ButtonSound"})
            sounds->sounds.push_back({name, {clip(name)}, 1});
        o.setActive(true);
    }

    // Whether the named sound was played in this scene.
    bool played(const std::string& name) const { return sounds && sounds->lastPlayed(name); }
    // Effects started and still sounding (the test clips last 20 s).
    std::size_t effectsSounding() const {
        return sounds && sounds->effectsSource() ? sounds->effectsSource()->oneShotCount() : 0;
    }

    engine::AudioSource* musicSource() {
        auto* music = world.engine().find("Music");
        return music ? music->getComponent<engine::AudioSource>() : nullptr;
    }

    void buildLevelObjects() {
        items.clear();
        if (withSounds) buildSounds();
        else sounds = nullptr;

        auto& rig = world.create("playerController");
        rig.addComponent<weaponselector>();
        player = &rig;
        auto& gunObject = world.create("minigun", &rig.transform());
        gun = &gunObject.addComponent<minigun>();
        auto& launcherObject = world.create("rpg", &rig.transform());
        launcher = &launcherObject.addComponent<RPG>();

        cutSceneCam = &world.create("cutSceneCam");
        cutSceneCam->setActive(false);
        auto& canvasObject = world.create("CanvasHUD");
        hud = &canvasObject.addComponent<engine::Canvas>();
        txtGuidedRpg = &addText(canvasObject, "txtGuidedRpg");
        txtTotalCash = &addText(canvasObject, "txtTotalCash");
        cf2Cntrl = &world.create("cf2Cntrl");
        btnRocket2 = &world.create("btnRocket2");
        btnRocket2->setActive(false);
        pnlRockets = &world.create("pnlRockets");
        pnlRockets->setActive(false);

        auto& object = world.create("GameManager");
        object.setActive(false);
        gm = &object.addComponent<GameManager>();
        gm->levels.clear();
        cutScene = nullptr;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Row& r = rows[i];
            auto& item = world.create("level" + std::to_string(i));
            item.setActive(false);
            items.push_back(&item);
            auto& marker = world.create("start" + std::to_string(i));
            marker.transform().setPosition({float(i), 0, 10});
            marker.transform().setEulerAngles({0, 90, 0});

            GameManager::Levels row;
            row.item = item;
            row.playerPos = marker;
            row.targets = r.targets;
            row.weaponType = r.weapon;
            row.ammo = r.ammo;
            row.clipSize = r.clipSize;
            row.rockets = r.rockets;
            row.hasIns = r.hasIns;
            row.instruction = r.instruction;
            if (r.cutSceneSeconds > 0) {
                auto& timelineObject = world.create("cutScene" + std::to_string(i));
                auto& timeline = timelineObject.addComponent<engine::TimelinePlayer>();
                timeline.duration = r.cutSceneSeconds;
                row.hasPreCutScene = true;
                row.cutScene = timeline;
                cutScene = &timeline;
            }
            gm->levels.push_back(std::move(row));
        }
        gm->player = rig;
        gm->miniGun = gun;
        gm->rpg = launcher;
        gm->spMinigun = spMinigun;
        gm->spRpg = spRpg;
        gm->timeMinMax = timeRange;
        gm->CanvasHUD = hud;
        gm->cf2Cntrl = cf2Cntrl;
        gm->cutSceneCam = cutSceneCam;
        gm->baseHealth = gm->baseMaxHealth = baseHealth;
        gm->btnRocket2 = btnRocket2;
        gm->txtGuidedRpg = txtGuidedRpg;
        gm->txtTotalCash = txtTotalCash;
        gm->pnlRockets = pnlRockets;
        gm->eventShow = eventShow;
        gm->eventClose = eventClose;
        if (configure) configure(*gm);
        object.setActive(true);
    }

    // Builds the menus (once) and loads "MainScene"; the level's first frame is not run yet.
    void load() {
        if (!menus) buildMenus();
        auto& scenes = world.engine().scenes();
        if (!scenes.hasScene("MainScene"))
            scenes.registerScene("MainScene", [this](engine::Engine&) { buildLevelObjects(); });
        scenes.loadImmediately("MainScene");
    }

    // Loads the level and runs its first frame.
    void start() {
        load();
        world.step();
    }

    // Runs frames until `seconds` of game time have passed.
    void advanceGame(float seconds) {
        const float end = now() + seconds - 0.5f * testing_support::TestWorld::frameSeconds;
        while (now() < end) world.step();
    }

    // Ends the level in success by destroying every target.
    void destroyAllTargets() {
        for (int i = gm->countRemainingTargets; i > 0; --i) gm->OnEnemyDead();
    }

    int cash() { return GlobalValue::Cash(world.engine()); }
    bool hudShown() const { return hud->enabled() && cf2Cntrl->activeSelf(); }

private:
    std::vector<engine::Connection> staticListeners;
};

} // namespace play_test
