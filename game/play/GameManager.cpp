#include "game/play/GameManager.h"

#include "game/play/GlobalValue.h"
#include "game/play/UIManager.h"
#include "game/play/WrappingMath.h"
#include "game/player/RPG.h"
#include "game/player/minigun.h"
#include "game/player/weaponselector.h"
#include "game/progress/LevelManger.h"

#include "platform/anim/TimelinePlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/store/PrefsStore.h"
#include "platform/localization/Localization.h"
#include "platform/localization/Localize.h"
#include "platform/ui/RadarMap.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Seconds of game time from the deciding moment to LevelEnd's sound; the end panel waits a further
// successPanelDelay or failurePanelDelay.
constexpr float timeOutEndDelay = 2;
constexpr float baseDestroyedEndDelay = 3;
constexpr float playerDeadEndDelay = 2;
constexpr float lastTargetEndDelay = 5;

// Widgets, objects and events may be unset, so these helpers take a null one as nothing to do.
void setText(const engine::Ref<engine::Text>& widget, std::string text) {
    if (widget) widget->text = std::move(text);
}

void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->setActive(active);
}

void invoke(const std::shared_ptr<engine::SharedEvent>& event) {
    if (event) event->Invoke();
}

} // namespace

// ---- Creation and the start of the level ----

void GameManager::onCreate() {
    ins = this;
    current = this;
    if (!UIManager::ins) {
        engine().instantiate("UIManager", engine::Vec3{0}, engine::identityRotation());
        if (!UIManager::ins) engine::Log::error("GameManager: no menus component and no \"UIManager\" template");
    }
    if (UIManager::ins) invoke(UIManager::ins->EventBeforeStart);

    const int storedLevel = GlobalValue::CurrentLevel(engine());
    pId = GlobalValue::PlayerId(engine());
    levelNo = wrappingAdd(storedLevel, -1);
    if (levels.empty()) {
        engine::Log::error("GameManager: the level table has no rows");
    } else if (levelNo < 0 || levelNo >= static_cast<int>(levels.size())) {
        // A stored number from an older or damaged install: play something
        // rather than nothing, and say so.
        engine::Log::warning("GameManager: no level row for CurrentLevel {}, playing the first row", storedLevel);
        levelNo = 0;
    }
    if (Levels* row = currentRow()) setActive(row->item, true);
    engine::Log::info("Level : {}", levelNo);
}

void GameManager::onEnable() {
    // Registered in this order, and only while enabled: the controller of an
    // unloaded scene hears nothing.
    menuHandlers_.push_back(UIManager::pause.connect([this] { onPause(); }));
    menuHandlers_.push_back(UIManager::resume.connect([this] { onResume(); }));
    menuHandlers_.push_back(UIManager::gameStart.connect([this] { onGameStart(); }));
    menuHandlers_.push_back(UIManager::skipLevel.connect([this] { onLevelSkip(); }));
    menuHandlers_.push_back(UIManager::coin2x.connect([this] { onCoins2X(); }));
    menuHandlers_.push_back(UIManager::GetRockets.connect([this] { OnGetRockets(); }));
}

void GameManager::onDisable() {
    for (auto& handler : menuHandlers_) handler.disconnect();
    menuHandlers_.clear();
}

void GameManager::onDestroy() {
    cutSceneStopped_.disconnect();
    // Bombs and targets of a later frame must not reach a controller that is gone.
    if (ins == this) ins = nullptr;
    if (current == this) current = nullptr;
}

void GameManager::onStart() {
    engine().time().timeScale = 1;
    levelScore = 0;
    timeStop = true;
    levelUpInProgress = false;
    levelFailInProgress = false;

    Levels* row = currentRow();
    countRemainingTargets = row ? row->targets : 0;
    myTimer = engine().random().range(timeMinMax.x, timeMinMax.y);
    UIReferences();
    // The menus outlive the level: on a retry their clock still shows the
    // last level's end.
    setText(txtTime, std::string(clockBeforeCountdown));
    // The menus outlive the level: one left during its cut scene must not
    // leave their readouts put away.
    if (UIManager::ins) setActive(UIManager::ins->hud, true);
    if (!row) return;

    if (!row->hasPreCutScene) {
        StartLevel();
        return;
    }
    if (!row->cutScene) {
        engine::Log::error("GameManager: level {} has a cut scene but no timeline", levelNo);
        StartLevel();
        return;
    }
    setActive(player, false);
    setActive(cutSceneCam, true);
    showHudsForCutScene(true);
    cutSceneStopped_ = row->cutScene->stopped.connect([this](engine::TimelinePlayer& d) { CutSceneEnded(d); });
    row->cutScene->play();
}

void GameManager::UIReferences() {
    UIManager* menus = UIManager::ins;
    if (!menus) return;
    txtTime = menus->txtTime;
    txtIns = menus->txtIns;
    txtSuccessTotalCash = menus->txtSuccessTotalCash;
    txtFailCash = menus->txtFailCash;
    txtRequiredAmount = menus->txtRequired;
    btnSkipLevel = menus->btnSkipLevel;
    imgBaseHealth = menus->imgHealth;
    imgWeapon = menus->imgWeapon;
}

void GameManager::CutSceneEnded(engine::TimelinePlayer&) {
    // The level starts once, whatever the timeline does afterwards.
    cutSceneStopped_.disconnect();
    engine::Log::info("Cut Scene Ended");
    setActive(cutSceneCam, false);
    setActive(player, true);
    showHudsForCutScene(false);
    StartLevel();
}

void GameManager::showHudsForCutScene(bool inCutScene) {
    // Two separate displays are switched together: the level's own canvas with its touch controls,
    // and the readouts that belong to the menus.
    ToggleCanvasHUD(!inCutScene);
    if (UIManager::ins) setActive(UIManager::ins->hud, !inCutScene);
}

// Places the player, then goes one of two ways. A row with an instruction slows the game, starts
// the typing and returns without raising gameStart, so the clock stays stopped until that event
// arrives. Any other row raises it here, and the connection made in onEnable brings it back to
// onGameStart.
void GameManager::StartLevel() {
    Levels* row = currentRow();
    if (!row) return;
    PlayerInit();
    if (row->hasEvent) row->EventLevelStart.Invoke();

    if (row->hasIns && !row->instruction.empty()) {
        engine().time().timeScale = instructionTimeScale;
        if (UIManager::ins) invoke(UIManager::ins->EventInstruction);
        startRoutine(Wait_String(row->instruction));
        return;
    }
    if (UIManager::ins) invoke(UIManager::ins->EventGameStart);
    UIManager::gameStart.invoke();
}

void GameManager::PlayerInit() {
    Levels* row = currentRow();
    engine::Log::info("Player : {}", wrappingAdd(pId, 1));
    if (!row || !player) {
        engine::Log::error("GameManager: no player to place");
        return;
    }
    if (row->playerPos) {
        const engine::Transform& pos = row->playerPos->transform();
        player->transform().setPositionAndRotation(pos.position(), pos.rotation());
    }
    player->setActive(true);

    WpHandler = player->getComponent<weaponselector>();
    if (WpHandler) WpHandler->currentweapon = static_cast<int>(row->weaponType);

    if (row->weaponType == WeaponType::MiniGun) {
        if (miniGun) {
            miniGun->ammo = row->ammo;
            miniGun->currentammo = row->clipSize;
        }
        if (imgWeapon) imgWeapon->sprite = spMinigun;
    } else if (row->weaponType == WeaponType::RPG) {
        if (rpg) rpg->ammo = row->rockets;
        if (imgWeapon) imgWeapon->sprite = spRpg;
        setActive(btnRocket2, true);
        // Every rocket level starts with at least one guided rocket.
        if (GlobalValue::SeekerRockets(engine()) < 1) GlobalValue::setSeekerRockets(engine(), 1);
    }
}

engine::Routine GameManager::Wait_String(std::string s) {
    if (!txtIns) {
        engine::Log::error("GameManager: no instruction text to type into");
        co_return;
    }
    if (auto* localize = txtIns->gameObject().getComponent<engine::Localize>()) {
        localize->setTerm(s);
        Message = txtIns->text;
        // The typewriter owns the widget from here on: a refill by the
        // localiser (on enable, or a language change) would show it all at once.
        localize->setTerm("");
    } else {
        Message = engine().system<engine::Localization>().text(s);
    }
    txtIns->text.clear();
    txtIns->text.reserve(Message.size());
    std::size_t shown = 0;
    while (shown < Message.size()) {
        shown =
            std::min(Message.size(), shown + engine::utf8SequenceLength(static_cast<unsigned char>(Message[shown])));
        if (!txtIns) co_return;
        txtIns->text.assign(Message, 0, shown); // in place: no new string per letter
        // Real time: the game runs at a crawl while the instruction is typed.
        co_await engine::WaitRealSeconds{typewriterStepSeconds};
    }
}

// ---- Every frame ----

std::string GameManager::clockText(float secondsLeft) {
    // Whole seconds first, then minutes and seconds, so 119.6 s reads 02:00
    // and never 01:60; a clock that ran past zero reads 00:00.
    const long whole = secondsLeft > 0 ? std::lround(secondsLeft) : 0;
    // Minutes do not roll over into hours: 3725 seconds reads 62:05.
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", whole / 60, whole % 60);
    return text;
}

void GameManager::onUpdate() {
    if (txtRequiredAmount) txtRequiredAmount->text = std::to_string(countRemainingTargets);
    // Running out takes two frames: 0.01 s left less a 0.02 s frame gives -0.01, and the next
    // update fails the level, once, thanks to isComplete. A timer that starts at exactly 0 takes
    // neither branch, so such a level has no time limit.
    if (myTimer > 0) {
        ConvertTimer();
    } else if (myTimer < 0 && !isComplete) {
        setText(txtTime, "00:00");
        engine::Log::info("Level Fail");
        isComplete = true;
        LevelFail(timeOutEndDelay);
    }
}

void GameManager::ConvertTimer() {
    if (timeStop) return;
    myTimer -= time().deltaTime;
    setText(txtTime, clockText(myTimer));
}

void GameManager::onLateUpdate() {
    showWeaponInHand();
    if (imgBaseHealth) imgBaseHealth->setFillAmount(baseMaxHealth > 0 ? baseHealth / baseMaxHealth : 0);
    countSeekerRockets = GlobalValue::SeekerRockets(engine());
    setText(txtGuidedRpg, std::to_string(countSeekerRockets));
    setText(txtTotalCash, std::to_string(GlobalValue::Cash(engine())));
}

void GameManager::showWeaponInHand() {
    // The wheel can put the other weapon in the player's hands: the icon
    // follows what is drawn, not the level's weapon.
    if (!imgWeapon || !WpHandler) return;
    const int drawn = WpHandler->drawnWeapon();
    if (drawn == static_cast<int>(WeaponType::MiniGun)) imgWeapon->sprite = spMinigun;
    else if (drawn == static_cast<int>(WeaponType::RPG)) imgWeapon->sprite = spRpg;
}

// ---- Calls from the level ----

void GameManager::OnEnemyDead() {
    countRemainingTargets = countRemainingTargets - 1;
    if (countRemainingTargets <= 0) LevelUP(lastTargetEndDelay);
}

void GameManager::TakeDamage(int val) {
    baseHealth = baseHealth - static_cast<float>(val);
    baseDamaged.invoke(val);
    if (baseHealth <= 0) {
        baseHealth = 0;
        LevelFail(baseDestroyedEndDelay);
    }
}

void GameManager::OnPlayerDead() { LevelFail(playerDeadEndDelay); }

void GameManager::SetMapTarget(engine::Transform* t) {
    if (map) map->setTarget(t);
}

void GameManager::CutSceneCam() {
    // Only the camera components are switched off here; the player object stays active, unlike in
    // the opening cut scene.
    if (fpsCam) fpsCam->setEnabled(false);
    if (weaponCam) weaponCam->setEnabled(false);
    setActive(cutSceneCam, true);
}

void GameManager::ToggleCanvasHUD(bool toggle) {
    if (CanvasHUD) CanvasHUD->setEnabled(toggle);
    setActive(cf2Cntrl, toggle);
}

engine::Routine GameManager::SlowMo(float time, float timeScale) {
    engine().time().timeScale = timeScale;
    // Real time, or the wait would be stretched by the scale just set: 2 seconds at 0.1 would last
    // 20. Afterwards the scale becomes 1, whatever it was before the call.
    co_await engine::WaitRealSeconds{time};
    engine().time().timeScale = 1;
}

// ---- The end of the level ----

void GameManager::LevelUP(float time) {
    // A level ends once: later requests of either kind (targets destroyed
    // below zero, bombs on a destroyed base) would pay and count it again.
    if (levelFailInProgress || levelUpInProgress) return;
    // Raised before the coroutines start, so a request made while they begin is already refused.
    levelUpInProgress = true;
    // Both coroutines count from this moment: after the last target LevelEnd acts at 5 seconds,
    // and the panel follows successPanelDelay later.
    startRoutine(LevelEnd(time, "LevelUp"));
    startRoutine(ILevelUp(time));
}

void GameManager::LevelFail(float time) {
    // The first outcome stands: a base destroyed in the 5 seconds after the last target dies does
    // not turn the win into a loss.
    if (levelUpInProgress || levelFailInProgress) return;
    levelFailInProgress = true;
    startRoutine(LevelEnd(time, "LevelFail"));
    startRoutine(ILevelFailed(time));
}

engine::Routine GameManager::LevelEnd(float time, std::string sfx) {
    // Comes before the wait, so the clock does not run on while the ending is pending.
    timeStop = true;
    co_await engine::WaitSeconds{time};
    ToggleCanvasHUD(false); // hides the touch controls too
    // The music object is looked up by name and may be absent or have no source, so both are
    // tested.
    if (engine::GameObject* music = engine().find(engine::SoundPlayer::musicObjectName))
        if (auto source = music->getComponent<engine::AudioSource>()) source->stop();
    PlaySFX(sfx);
}

engine::Routine GameManager::ILevelUp(float time) {
    co_await engine::WaitSeconds{time + successPanelDelay};
    // Runs before the panel event, so the panel opens with its amounts already filled in.
    CalculateStats();
    if (!UIManager::ins) co_return;
    // The rating panel takes the place of the usual one at multiples of ratingInterval. If that
    // were 5, levelNo 5 and 10 would qualify; 0 is a multiple too, so the first row is ruled out
    // by name.
    if (levelNo != 0 && levelNo % ratingInterval == 0) invoke(UIManager::ins->EventLevelUpRate);
    else invoke(UIManager::ins->EventLevelUp);
}

engine::Routine GameManager::ILevelFailed(float time) {
    countLevelFail = countLevelFail + 1;
    co_await engine::WaitSeconds{time + failurePanelDelay};
    CalculateStats();
    // Set after each failure, so the button is also hidden again while the count is too low;
    // onLevelSkip starts the count from 0.
    setActive(btnSkipLevel, countLevelFail >= failuresBeforeSkip);
    if (UIManager::ins) invoke(UIManager::ins->EventGameOver);
}

// Pays for the targets destroyed, whether the level was won or lost. Each call adds to the stored
// cash, so it must run once per ending, which the tests in LevelUP and LevelFail see to.
// levelScore stays set afterwards because onCoins2X needs it.
void GameManager::CalculateStats() {
    const Levels* row = currentRow();
    // A row of 8 targets with 3 left pays 5 times cashPerTarget.
    levelScore = ((row ? row->targets : 0) - countRemainingTargets) * cashPerTarget;
    GlobalValue::setCash(engine(), wrappingAdd(GlobalValue::Cash(engine()), levelScore));
    setText(txtSuccessTotalCash, std::to_string(levelScore));
    setText(txtFailCash, std::to_string(levelScore));
}

// ---- Answers to the menus' events ----

void GameManager::onGameStart() {
    engine::Log::info("onGameStart");
    // Ends the slow time StartLevel sets for an instruction.
    engine().time().timeScale = 1;
    timeStop = false;
    ToggleCanvasHUD(true);
}

void GameManager::onPause() {
    engine::Log::info("onPause");
    // Holds the level clock only; this handler leaves timeScale as it is.
    timeStop = true;
    ToggleCanvasHUD(false);
}

void GameManager::onResume() {
    engine::Log::info("onResume");
    timeStop = false;
    ToggleCanvasHUD(true);
}

void GameManager::onLevelSkip() {
    engine::Log::info("onLevelSkip");
    countLevelFail = 0;
    if (LevelManger::ins) LevelManger::ins->LevelCompleted(skippedLevelStars);
    else engine::Log::warning("GameManager: no level progress store, the skipped level is not recorded");
    // A player who watched a video to skip a level plays the next one, not
    // the skipped one again; after the last level comes the level selection.
    const int next = wrappingAdd(GlobalValue::CurrentLevel(engine()), 1);
    if (next < 1 || next > static_cast<int>(levels.size())) {
        engine().scenes().load(levelSelectionScene);
        return;
    }
    GlobalValue::setCurrentLevel(engine(), next);
    // The level progress records the level last started as "Complete".
    if (engine::PrefsStore* prefs = engine().prefs()) prefs->setInt("Complete", next);
    engine().scenes().reload();
}

void GameManager::onCoins2X() {
    engine::Log::info("onCoins2X");
    setText(txtSuccessTotalCash, std::to_string(levelScore * 2));
    // CalculateStats has already paid levelScore once, so adding it once more makes the double: a
    // score of 500 shows 1000 and adds the second 500.
    GlobalValue::setCash(engine(), wrappingAdd(GlobalValue::Cash(engine()), levelScore));
}

void GameManager::OnGetRockets() {
    engine::Log::info("OnGetRockets");
    GlobalValue::setSeekerRockets(engine(), wrappingAdd(GlobalValue::SeekerRockets(engine()), rocketsPerPurchase));
    // Closing the shop also restores normal time and the HUD, so a reward ends just as a purchase
    // does.
    CloseBuyRockets();
}

// ---- Rockets shop ----

void GameManager::ShowBuyRockets() {
    // Over an ended level the shop's slow time would hold back the end
    // panel, and closing it would put the HUD back over that panel.
    if (levelEnded()) return;
    ToggleCanvasHUD(false);
    // The level clock counts deltaTime, so it crawls along with the game and timeStop can be left
    // alone.
    engine().time().timeScale = shopTimeScale;
    setActive(pnlRockets, true);
    invoke(eventShow);
}

void GameManager::CloseBuyRockets() {
    // Goes back to 1, not to the scale in force when the shop was opened.
    engine().time().timeScale = 1;
    setActive(pnlRockets, false);
    ToggleCanvasHUD(true);
    invoke(eventClose);
}

void GameManager::BuyRockets() {
    if (UIManager::ins) UIManager::ins->ButtonSound();
    const int cash = GlobalValue::Cash(engine());
    if (cash <= buyRocketPrice) return;
    // The test above guarantees that at least 1 is left, so this cannot store a negative amount.
    GlobalValue::setCash(engine(), cash - buyRocketPrice);
    GlobalValue::setSeekerRockets(engine(), wrappingAdd(GlobalValue::SeekerRockets(engine()), rocketsPerPurchase));
    CloseBuyRockets();
}

void GameManager::WatchVideoRockets() {
    // Nothing is granted here; rockets are added when the GetRockets event reaches OnGetRockets.
    if (UIManager::ins) UIManager::ins->WatchRewardedVideo(UIManager::WatchVideoType::Rockets);
}

void GameManager::PlaySFX(std::string name) {
    if (engine::SoundPlayer* sounds = engine::SoundPlayer::current(engine())) sounds->play(name);
}

// ---- Helpers ----

bool GameManager::hasRow() const { return levelNo >= 0 && levelNo < static_cast<int>(levels.size()); }

GameManager::Levels* GameManager::currentRow() {
    return hasRow() ? &levels[static_cast<std::size_t>(levelNo)] : nullptr;
}
