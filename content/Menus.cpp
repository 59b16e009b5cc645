/*
 * Builds the object tree for the main menu, the in-game HUD and the mission panels in code, and
 * registers that builder as the "UIManager" template. Control runs in a loop: a button calls a
 * UIManager method, the UIManager raises a shared event, and listeners added here show or hide the
 * matching panel. Widgets whose contents change are handed over through the UIManager's fields.
 * Build order matters: the settings and controls screens come first because the main menu and the
 * pause panel hold openers to them, and panels must exist before they are wired by name.
 */
#include "content/Menus.h"

#include "content/Advertising.h"
#include "content/ButtonRow.h"
#include "content/HiddenUnderScreens.h"
#include "content/HudScale.h"
#include "content/MenuKeys.h"
#include "content/ProfileScreen.h"
#include "content/SettingsScreen.h"
#include "content/Sounds.h"
#include "content/Widgets.h"
#include "game/play/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SharedEvent.h"
#include "platform/core/Template.h"
#include "platform/input/InputAxes.h"
#include "platform/controls/KeyRebinder.h"
#include "platform/net/UrlOpener.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonFocus.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace content {
namespace {

using engine::TextAnchor;
using engine::Vec2;

// Where "More" sends the player: a setting, so a store move needs no new build.
constexpr const char* storeHostKey = "StoreHost";
constexpr const char* defaultStoreHost = "play.google.com";

// The listener keeps a Ref and tests it when the event fires, so an event raised after the panel
// is gone does nothing.
void showOn(engine::SharedEvent& event, engine::GameObject& target, bool shown) {
    event.addListener([target = engine::Ref<engine::GameObject>(target), shown] {
        if (target) target->setActive(shown);
    });
}

// A row of buttons across the box; any the game switches off leaves no gap.
engine::GameObject& buttonRow(engine::GameObject& box, const std::string& name, float y) {
    // Anchor y 1 is the box's bottom edge and y grows downwards, so callers pass a negative y:
    // -120 puts the row's centre 120 units above the bottom.
    auto& row = group(box, name, Place{{0.5f, 1}, {0, y}, {520, 64}});
    row.addComponent<ButtonRow>();
    return row;
}

// Every action's key, each changed by clicking its row and pressing the new
// key; the input layer saves them at once. A key another action had moves
// over to the action that lost it, and the line under the rows says so.
engine::GameObject& buildControls(engine::GameObject& root) {
    using engine::AxisSide;
    // One line of the controls screen. An axis such as "Vertical" has two keys and so takes two
    // rows, told apart by side; a plain button uses None.
    struct Row {
        const char* binding;
        AxisSide side;
        const char* shown;
    };
    // The order here is the order on screen: the first eight rows fill the left column, the rest
    // the right one. The first string must be the input layer's own name for the binding; the last
    // is just what the player reads.
    static constexpr Row rows[] = {
        {"Vertical", AxisSide::Positive, "Forward"},
        {"Vertical", AxisSide::Negative, "Back"},
        {"Horizontal", AxisSide::Negative, "Left"},
        {"Horizontal", AxisSide::Positive, "Right"},
        {"Fire1", AxisSide::None, "Fire"},
        {"Aim", AxisSide::None, "Aim"},
        {"Reload", AxisSide::None, "Reload"},
        {"Jump", AxisSide::None, "Jump"},
        {"Crouch", AxisSide::None, "Crouch"},
        {"Fire2", AxisSide::None, "Run"},
        {"CycleWeapons", AxisSide::None, "Switch weapon"},
        {"ThrowGrenade", AxisSide::None, "Grenade"},
        {"Melee", AxisSide::None, "Melee"},
        {"Shoot", AxisSide::None, "Guided rocket"},
        {"SlowMotion", AxisSide::None, "Slow motion"},
        {"PauseGame", AxisSide::None, "Pause"},
    };
    // Two columns of eight hold the sixteen rows exactly. A seventeenth, index 16, would get x 255
    // and y 110 + 0 * 52, right on top of index 8, so adding a row means changing the layout too.
    constexpr int perColumn = 8;
    auto& box = modal(root, "pnlControls", "CONTROLS", {1060, 660});
    // modal() returns the inner box; its parent is the whole screen. That parent is what gets
    // switched on and off, and what this function returns.
    engine::GameObject& panelObject = box.transform().parent()->gameObject();
    auto& status = label(box, "txtControlsStatus", "", 22, Place{{0.5f, 1}, {0, -130}, {1000, 30}},
                         TextAnchor::MiddleCenter, palette::gold);
    label(box, "LookNote", "Look: mouse (click the view) or the right stick", 20,
          Place{{0.5f, 1}, {0, -100}, {1000, 28}}, TextAnchor::MiddleCenter, palette::dim);
    // Kept so that DEFAULTS can reach the rows; its handler takes a copy of the list, which is why
    // that button is made after the loop.
    std::vector<engine::Ref<engine::KeyRebinder>> rebinders;
    int index = 0;
    for (const Row& r : rows) {
        const float x = index < perColumn ? -255.0f : 255.0f;
        // Index 9 ("Run") lands at x 255, y 110 + 1 * 52 = 162. Rows are 44 high, so a step of 52
        // leaves a gap of 8. The lowest row is centred at 474 and ends at 496, just clear of the
        // status line, which starts at 515 in the 660-high box.
        const float y = 110 + static_cast<float>(index % perColumn) * 52;
        // The suffix keeps the two halves of an axis apart: "btnBindVerticalPlus" is Forward,
        // "btnBindVerticalMinus" is Back, while "btnBindFire1" needs none.
        const std::string name = std::string("btnBind") + r.binding +
            (r.side == AxisSide::Positive       ? "Plus"
                 : r.side == AxisSide::Negative ? "Minus"
                                                : "");
        // Made with no caption and no handler: the rebinder is given the caption text below, and
        // the click handler needs the rebinder, which can't be added until the row exists.
        auto& row = button(box, name, "", Place{{0.5f, 0}, {x, y}, {490, 44}}, nullptr, palette::track);
        auto& rebinder = row.gameObject().addComponent<engine::KeyRebinder>();
        rebinder.bindingName = r.binding;
        rebinder.side = r.side;
        rebinder.label = r.shown;
        rebinder.status = status;
        // Depends on button() naming its text child "Caption". The lookup is dereferenced at once,
        // so the two must change together.
        rebinder.caption = row.gameObject().transform().find("Caption")->gameObject().getComponent<engine::Text>();
        row.onClick().addPersistentListener([rb = engine::Ref<engine::KeyRebinder>(rebinder)] {
            if (!rb) return;
            playClick(rb->engine());
            rb->listen();
        });
        rebinders.push_back(rebinder);
        ++index;
    }
    button(
        box, "btnResetControls", "DEFAULTS", Place{{0.5f, 1}, {-130, -46}, {220, 52}},
        [rebinders, &engine = root.engine(), text = engine::Ref<engine::Text>(status)] {
            playClick(engine);
            // Resetting changes the input layer, not the captions, so the rows are refreshed
            // afterwards; the other way round they would show the old keys. The status line is
            // cleared because it may still describe a swap that the reset undid.
            engine.input().resetBindings();
            for (const auto& r : rebinders)
                if (r) r->refresh();
            if (text) text->text.clear();
        },
        palette::warn);
    button(box, "btnCloseControls", "BACK", Place{{0.5f, 1}, {130, -46}, {220, 52}},
           [panel = engine::Ref<engine::GameObject>(panelObject)] {
               if (!panel) return;
               playClick(panel->engine());
               panel->setActive(false);
           });
    return panelObject;
}

// The screens both the main menu and the pause panel open.
struct SharedScreens {
    // References, so both screens have to be built before this struct. They hang from the menus'
    // object rather than from the main menu or gameplay root, so either root can be hidden without
    // taking them along.
    engine::GameObject& settings;
    engine::GameObject& controls;
};

// Makes a click handler that shows a screen and leaves the one below it open. Closing the new
// screen therefore returns the player to where they were, provided it is stacked above its opener,
// which buildMenus sees to.
std::function<void()> opener(engine::GameObject& screen) {
    return [target = engine::Ref<engine::GameObject>(screen)] {
        if (!target) return;
        playClick(target->engine());
        target->setActive(true);
    };
}

// The handlers hold the UIManager by plain reference. That works because it is a component of the
// object this root hangs from, so the buttons go when it goes.
void buildMainMenu(engine::GameObject& root, UIManager& menus, const SharedScreens& screens,
                   engine::GameObject& profile) {
    panel(root, "Backdrop", engine::Color{0.04f, 0.06f, 0.09f, 0.45f});
    auto& title = label(root, "Title", "BRASMOOR", 104, Place{{0.5f, 0.22f}, {0, 0}, {900, 120}},
                        TextAnchor::MiddleCenter, palette::gold);
    title.bold = true;
    label(root, "Tagline", "Hold the base. Clear the skies.", 28, Place{{0.5f, 0.22f}, {0, 78}, {900, 40}},
          TextAnchor::MiddleCenter, palette::dim);

    const Place play{{0.5f, 0.52f}, {0, 0}, {320, 72}};
    addInterstitialButton(button(
                              root, "btnPlay", "PLAY", play, [&menus] { menus.MM_PlayLevel(); }, palette::accept),
                          0);
    button(root, "btnMore", "MORE GAMES", Place{{0.5f, 0.52f}, {0, 92}, {320, 60}}, [&menus] { menus.More(); });
    button(
        root, "btnExit", "EXIT", Place{{0.5f, 0.52f}, {0, 170}, {320, 60}}, [&menus] { menus.Exit(); }, palette::warn);
    // Without a browser the click would do nothing visible: the menu says so.
    // Looked up when it is needed: a reloaded menu's copy of this screen is
    // thrown away, the one on show stays.
    label(root, "txtMoreGames", "", 22, Place{{0.5f, 0.52f}, {0, 232}, {900, 34}}, TextAnchor::MiddleCenter,
          palette::gold);
    // There is one handler slot on the opener, so building the menu again replaces the handler. It
    // captures the engine and not the label, since the label it was built beside may be gone by
    // the time a link fails. With no label found, the failure goes unshown.
    root.engine().system<engine::UrlOpener>().onFailure = [&engine = root.engine()](const std::string& url) {
        auto* notice = engine.find("txtMoreGames");
        if (auto* text = notice ? notice->getComponent<engine::Text>() : nullptr)
            text->text = "No web browser could be opened here. The games are at " + url;
    };

    // The effects showcase, in a corner no menu panel reaches.
    button(root, "btnShowcase", "EFFECTS", Place{{0, 1}, {170, -90}, {260, 56}}, [&menus] {
        // This handler loads the scene itself instead of going through a UIManager action, so it
        // has to ask for the click sound too.
        menus.ButtonSound();
        menus.engine().scenes().load("Showcase");
    });
    button(root, "btnProfile", "PROFILE", Place{{0, 1}, {170, -166}, {260, 56}}, opener(profile));
    button(root, "btnSettings", "SETTINGS", Place{{1, 1}, {-190, -100}, {340, 60}}, opener(screens.settings));
    button(root, "btnControls", "CONTROLS", Place{{1, 1}, {-190, -176}, {340, 56}}, opener(screens.controls));
}

// The texts set here, such as "--:--" and "0", are placeholders; the UIManager gets hold of the
// widgets through its fields.
void buildHud(engine::GameObject& root, UIManager& menus) {
    auto& hud = group(root, "HUD");
    hud.addComponent<HudScale>();
    // Opaque: an aircraft behind a see-through bar covered its readouts.
    auto& top = panel(hud, "TopBar", palette::hudPlate, Place{{0.5f, 0}, {0, 40}, {1280, 80}});
    // The bar is for reading, so it must not catch clicks or touches meant for what lies beneath
    // it.
    top.raycastTarget = false;
    // Across the whole width whatever the window's shape, never past its edges.
    auto* band = top.gameObject().getComponent<engine::RectTransform>();
    band->setAnchors({0, 0}, {1, 0});
    // With the anchors at the left and right edges, the width is the parent's plus sizeDelta.x.
    // Leaving the 1280 from the Place would make the bar 1280 units wider than the screen. The
    // height stays 80 because both anchors share the same y.
    band->sizeDelta.x = 0;
    // The base's bar and the clock's box leave room between them up to the
    // largest HUD scale on the narrowest screen.
    label(hud, "BaseLabel", "BASE", 20, Place{{0, 0}, {150, 22}, {200, 24}}, TextAnchor::MiddleLeft, palette::dim);
    menus.imgHealth = bar(hud, "imgHealth", Place{{0, 0}, {170, 52}, {240, 22}}, palette::accept);
    menus.txtTime = label(hud, "txtTime", "--:--", 44, Place{{0.5f, 0}, {0, 40}, {160, 60}});
    menus.txtTime->bold = true;
    label(hud, "TargetsLabel", "TARGETS", 20, Place{{1, 0}, {-120, 22}, {200, 22}}, TextAnchor::MiddleCenter,
          palette::dim);
    menus.txtRequired = label(hud, "txtRequired", "0", 36, Place{{1, 0}, {-120, 54}, {200, 40}});
    // White, so the weapon's own picture shows in its colours.
    auto& weapon = panel(hud, "imgWeapon", engine::Color::white(), Place{{0, 1}, {80, -70}, {110, 80}});
    weapon.raycastTarget = false;
    menus.imgWeapon = weapon;
    menus.txtAmmo = label(hud, "txtAmmo", "", 30, Place{{0, 1}, {220, -70}, {160, 40}}, TextAnchor::MiddleLeft);
    // Centred at 120 and 56 high, the button starts at 92, which leaves 12 units below the 80-high
    // bar.
    button(hud, "btnPause", "II", Place{{0, 0}, {40, 120}, {56, 56}}, [&menus] { menus.Pause(); });
    // The level's readoutsOf collects the screen areas of this group's children to keep touch
    // controls off them, so a new readout belongs under this group.
    menus.hud = hud;
}

// The names given to the panels are a contract: wirePanels looks them up by the same strings. The
// handlers here don't hide their own panel; that is left to the events.
void buildPanels(engine::GameObject& root, UIManager& menus, const SharedScreens& screens) {
    auto& instruction = modal(root, "pnlInstruction", "MISSION", {720, 360});
    menus.txtIns = label(instruction, "txtIns", "", 28, Place{{0.5f, 0.5f}, {0, 0}, {640, 160}});
    button(
        instruction, "btnOk", "OK", Place{{0.5f, 1}, {0, -56}, {220, 64}}, [&menus] { menus.Ok(); }, palette::accept);

    auto& paused = modal(root, "pnlPause", "PAUSED");
    button(
        paused, "btnResume", "RESUME", Place{{0.5f, 0.5f}, {0, -80}, {300, 64}}, [&menus] { menus.Resume(); },
        palette::accept);
    button(paused, "btnRestart", "RESTART", Place{{0.5f, 0.5f}, {0, -4}, {300, 60}}, [&menus] { menus.Restart(); });
    button(paused, "btnMainMenu", "MAIN MENU", Place{{0.5f, 0.5f}, {0, 68}, {300, 60}}, [&menus] { menus.MainMenu(); });
    button(paused, "btnPauseSettings", "SETTINGS", Place{{0.5f, 0.5f}, {0, 140}, {300, 60}}, opener(screens.settings));
    // The ads show with the panel the box sits on, and go while a screen is open over it.
    auto& pauseScreen = paused.transform().parent()->gameObject();
    // The ads get a group of their own beside the box, so they can be hidden while the pause
    // buttons stay.
    auto& pauseAds = group(pauseScreen, "PauseAds");
    showBannerAndNativeWhileActive(pauseAds);
    // Sits on the pause screen and not on the group it targets, so hiding the ads doesn't switch
    // off the component that has to bring them back. Another screen opened from this panel must
    // join its list.
    auto& uncovered = pauseScreen.addComponent<HiddenUnderScreens>();
    uncovered.target = pauseAds;
    uncovered.screens = {engine::Ref<engine::GameObject>(screens.settings),
                         engine::Ref<engine::GameObject>(screens.controls)};

    auto& success = modal(root, "pnlSuccess", "LEVEL COMPLETE");
    label(success, "CashLabel", "Cash earned", 24, Place{{0.5f, 0}, {0, 120}, {400, 30}}, TextAnchor::MiddleCenter,
          palette::dim);
    menus.txtSuccessTotalCash = label(success, "txtSuccessTotalCash", "0", 48, Place{{0.5f, 0}, {0, 170}, {400, 60}},
                                      TextAnchor::MiddleCenter, palette::gold);
    // Shared by the buttons of both rows. The position is zero because ButtonRow does the placing;
    // two buttons of 250 in a row of 520 leave 20 between them.
    const Place rowButton{{0.5f, 0.5f}, {0, 0}, {250, 64}};
    auto& successRow = buttonRow(success, "Buttons", -120);
    addInterstitialButton(
        button(
            successRow, "btnNext", "NEXT LEVEL", rowButton, [&menus] { menus.NextLevel(); }, palette::accept),
        1);
    auto& doubleCash = button(successRow, "btn2xCoins", "2x CASH", rowButton, [&menus] { menus.Coin2XWatchVideo(); });
    requireRewardedVideo(doubleCash);
    menus.btn2xCoins = doubleCash.gameObject();
    button(success, "btnMainMenu", "MAIN MENU", Place{{0.5f, 1}, {0, -46}, {250, 52}}, [&menus] { menus.MainMenu(); });

    // Comes before the success panel and carries the same title. CONTINUE calls CloseNativeRate,
    // and the swap to the success panel happens when EventLevelUp is raised.
    auto& rate = modal(root, "pnlRate", "LEVEL COMPLETE");
    label(rate, "Ask", "Enjoying Brasmoor?\nA rating helps us make more levels.", 26,
          Place{{0.5f, 0.5f}, {0, -20}, {500, 120}});
    button(
        rate, "btnContinue", "CONTINUE", Place{{0.5f, 1}, {0, -70}, {280, 64}}, [&menus] { menus.CloseNativeRate(); },
        palette::accept);

    auto& failed = modal(root, "pnlFail", "LEVEL FAILED");
    label(failed, "CashLabel", "Cash earned", 24, Place{{0.5f, 0}, {0, 120}, {400, 30}}, TextAnchor::MiddleCenter,
          palette::dim);
    menus.txtFailCash = label(failed, "txtFailCash", "0", 48, Place{{0.5f, 0}, {0, 170}, {400, 60}},
                              TextAnchor::MiddleCenter, palette::gold);
    auto& failedRow = buttonRow(failed, "Buttons", -120);
    addInterstitialButton(
        button(
            failedRow, "btnRestart", "RETRY", rowButton, [&menus] { menus.Restart(); }, palette::accept),
        2);
    auto& skip = button(failedRow, "btnSkipLevel", "SKIP LEVEL", rowButton, [&menus] { menus.SkipLevel(); });
    requireRewardedVideo(skip);
    // Starts hidden, so RETRY has the row to itself until the button is switched on through
    // btnSkipLevel.
    skip.gameObject().setActive(false);
    menus.btnSkipLevel = skip.gameObject();
    button(failed, "btnMainMenu", "MAIN MENU", Place{{0.5f, 1}, {0, -46}, {250, 52}}, [&menus] { menus.MainMenu(); });
}

// The panels follow the level's events: each level starts with all of them closed.
void wirePanels(engine::GameObject& gameplay, UIManager& menus) {
    // Finds a panel directly by name and dereferences the result unchecked: buildPanels must have
    // run on the same root, and a renamed panel must be renamed here as well.
    auto panelNamed = [&gameplay](const char* name) -> engine::GameObject& {
        return gameplay.transform().find(name)->gameObject();
    };
    engine::GameObject& instruction = panelNamed("pnlInstruction");
    engine::GameObject& paused = panelNamed("pnlPause");
    engine::GameObject& success = panelNamed("pnlSuccess");
    engine::GameObject& rate = panelNamed("pnlRate");
    engine::GameObject& failed = panelNamed("pnlFail");
    // For the success and fail panels this is the one event wired here that closes them, so
    // without it they would still cover the next level. The UIManager's events must already exist
    // at this point, since they are dereferenced while wiring.
    for (engine::GameObject* p : {&instruction, &paused, &success, &rate, &failed})
        showOn(*menus.EventBeforeStart, *p, false);
    showOn(*menus.EventInstruction, instruction, true);
    showOn(*menus.EventGameStart, instruction, false);
    showOn(*menus.EventGamePause, paused, true);
    showOn(*menus.EventGameResume, paused, false);
    showOn(*menus.EventLevelUpRate, rate, true);
    // Closes the rating panel if it was open; after a level that didn't ask for a rating this
    // changes nothing.
    showOn(*menus.EventLevelUp, rate, false);
    showOn(*menus.EventLevelUp, success, true);
    showOn(*menus.EventGameOver, failed, true);
}

void buildMenus(engine::GameObject& object) {
    engine::Engine& engine = object.engine();
    auto& canvas = object.addComponent<engine::Canvas>();
    // Between the level's canvases: above its HUD at 5, so panels cover it, and below the rocket
    // shop at 11, which has to show over this HUD.
    canvas.sortingOrder = 10;
    canvas.keepReferenceInside = true;
    auto& menus = object.addComponent<UIManager>();
    // A stored host wins over the default, which also serves when there is no preferences store at
    // all.
    if (auto* prefs = engine.prefs()) menus.storeHost = prefs->getString(storeHostKey, defaultStoreHost);
    else menus.storeHost = defaultStoreHost;

    auto& controls = buildControls(object);
    // The settings screen is given the controls screen, so the controls are built first.
    const SharedScreens screens{buildSettingsScreen(object, menus, controls), controls};
    auto& profile = buildProfileScreen(object);
    auto& mainMenu = group(object, "MainMenuRoot");
    buildMainMenu(mainMenu, menus, screens, profile);
    auto& gameplay = group(object, "GameplayRoot");
    buildHud(gameplay, menus);
    buildPanels(gameplay, menus, screens);
    wirePanels(gameplay, menus);
    // Over whichever screen opened them, the controls over the settings.
    profile.transform().setAsLastSibling();
    // A later sibling is drawn on top, so the order of these calls is the stacking order: profile,
    // then settings, then controls. Swapping the last two would open the controls behind the
    // settings.
    screens.settings.transform().setAsLastSibling();
    controls.transform().setAsLastSibling();
    auto& keys = object.addComponent<MenuKeys>();
    // Escape closes the first open screen in this list, so it must run from the top of the stack
    // down, the reverse of the sibling order above. With settings and controls both open, the
    // first press closes the controls and the second the settings.
    keys.screens = {controls, screens.settings, profile};
    keys.menus = menus;
    auto& focus = object.addComponent<engine::ButtonFocus>();
    focus.frameColor = palette::gold;
    // Must be set before MenuKeys starts: its onStart installs the rule for when keys are free and
    // returns early if there is no focus.
    keys.focus = focus;
    menus.rootMainMenu = mainMenu;
    menus.rootGameplay = gameplay;
    // Both roots start hidden, so neither the menu nor the HUD shows until one is switched on
    // through the fields just set.
    mainMenu.setActive(false);
    gameplay.setActive(false);
}

} // namespace

// Stores the builder under its name without running it. The name is the key under which the
// template is looked up, so it must match what the loading code asks for.
void registerMenusTemplate(engine::Engine& engine) {
    engine.resources().add<engine::Template>("UIManager",
                                             std::make_shared<engine::Template>(engine::Template{buildMenus}));
}

} // namespace content
