/*
 * Builds a modal panel that edits the profile held by a Player component on that same panel. A
 * table drives the value rows: each gives Player one of its labels and gets a minus and a plus
 * button that call the matching change method. The save and load buttons work on the same
 * component and report in a status line, and an enable hook loads an existing file once. Button
 * handlers hold Refs, so a click after their target is gone does nothing.
 */
#include "content/ProfileScreen.h"

#include "content/Sounds.h"
#include "content/Widgets.h"
#include "game/progress/Player.h"
#include "game/progress/SaveSystem.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace content {
namespace {

using engine::TextAnchor;

// Uses the overload that takes an error code, so a path that can't be examined counts as no
// profile instead of throwing.
bool profileSaved(const engine::Engine& engine) {
    std::error_code error;
    return std::filesystem::exists(engine.dataDirectory() / "player.dat", error);
}

void say(const engine::Ref<engine::Text>& status, const std::string& text) {
    if (status) status->text = text;
}

// LOAD, and what came of it.
void load(Player& player, const engine::Ref<engine::Text>& status) {
    // Looked up apart from the load, because a failed load alone can't tell a missing file from an
    // unreadable one, and the two get different messages.
    const bool saved = profileSaved(player.engine());
    if (player.LoadPalyer()) say(status, "Loaded the saved profile");
    else say(status, saved ? "The saved profile could not be read" : "No profile saved yet");
}

// The first opening shows the saved profile instead of the starting values.
class LoadOnFirstOpen : public engine::Component {
public:
    engine::Ref<Player> player;
    engine::Ref<engine::Text> status;
    void onEnable() override {
        // The refs are assigned after the component is added, so an enable without a player
        // returns before it uses up the first opening.
        if (opened_ || !player) return;
        // Set whether or not a file exists, so later openings leave the values being edited alone.
        opened_ = true;
        if (profileSaved(engine())) load(*player, status);
    }

private:
    bool opened_ = false;
};

struct Row {
    const char* name; // of the value's label and its buttons
    const char* caption;
    engine::Ref<engine::Text> Player::*label;
    // Takes a signed amount, so one method serves both buttons of the row.
    void (Player::*change)(int);
    int step;
};

} // namespace

engine::GameObject& buildProfileScreen(engine::GameObject& root) {
    auto& box = modal(root, "pnlProfile", "PROFILE", {720, 560});
    engine::GameObject& panelObject = box.transform().parent()->gameObject();
    auto& player = panelObject.addComponent<Player>();
    const engine::Ref<Player> who(player);
    auto& status = label(box, "txtProfileStatus", "", 22, Place{{0.5f, 1}, {0, -110}, {660, 30}},
                         TextAnchor::MiddleCenter, palette::gold);
    const engine::Ref<engine::Text> said(status);

    static constexpr Row rows[] = {
        {"Level", "Level", &Player::txtLevel, &Player::ChangeLevel, 1},
        {"Health", "Health", &Player::txtHealth, &Player::ChangeHealth, 10},
        {"Xp", "Experience", &Player::txtXp, &Player::ChangeXp, 10},
        {"Stamina", "Stamina", &Player::txtStamina, &Player::Changestamina, 5},
    };
    // Rows are 66 apart, which puts them at 120, 186, 252 and 318.
    float y = 120;
    for (const Row& row : rows) {
        const std::string name = row.name;
        label(box, name + "Label", row.caption, 26, Place{{0.5f, 0}, {-200, y}, {240, 44}}, TextAnchor::MiddleLeft);
        player.*row.label = label(box, "txt" + name, "", 28, Place{{0.5f, 0}, {20, y}, {160, 44}});
        (player.*row.label)->bold = true;
        for (const int sign : {-1, 1}) {
            const std::string caption = sign < 0 ? "-" + std::to_string(row.step) : "+" + std::to_string(row.step);
            // The handler copies the method pointer and the signed amount, since the loop
            // variables are gone by the time of a click. Health's minus button, for example, calls
            // ChangeHealth(-10).
            button(
                box, "btn" + name + (sign < 0 ? "Minus" : "Plus"), caption,
                Place{{0.5f, 0}, {sign < 0 ? 170.0f : 260.0f, y}, {80, 48}},
                [who, said, change = row.change, amount = sign * row.step] {
                    if (!who) return;
                    playClick(who->engine());
                    ((*who).*change)(amount);
                    say(said, ""); // what was saved or loaded is no longer what shows
                },
                palette::track);
        }
        y += 66;
    }

    auto& opening = panelObject.addComponent<LoadOnFirstOpen>();
    opening.player = who;
    opening.status = said;

    button(
        box, "btnSaveProfile", "SAVE", Place{{0.5f, 1}, {-220, -46}, {200, 52}},
        [who, said] {
            if (!who) return;
            playClick(who->engine());
            who->SavePlayer();
            say(said, "Saved");
        },
        palette::accept);
    button(box, "btnLoadProfile", "LOAD", Place{{0.5f, 1}, {0, -46}, {200, 52}}, [who, said] {
        if (!who) return;
        playClick(who->engine());
        load(*who, said);
    });
    // Only hides the panel: nothing is saved here, and the Player component stays on it with its
    // values.
    button(box, "btnCloseProfile", "BACK", Place{{0.5f, 1}, {220, -46}, {200, 52}},
           [panel = engine::Ref<engine::GameObject>(panelObject)] {
               if (!panel) return;
               playClick(panel->engine());
               panel->setActive(false);
           });
    return panelObject;
}

} // namespace content
