// "Tutorial": until the guided tutorial is built, a card with the controls.
// Closing it marks the tutorial as seen, so the main menu's play button goes
// straight to the level selection from then on.

#include "content/Scenes.h"
#include "content/Sounds.h"
#include "content/Widgets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Text.h"
#include "platform/ui/Image.h"
#include "platform/ui/Button.h"

namespace content {

void buildTutorial(engine::Engine& engine) {
    addBackdrop(engine);
    addSceneSounds(engine, 0);
    auto& canvas = canvasObject(engine, "TutorialCanvas");
    panel(canvas, "Shade", palette::shade);
    auto& card = panel(canvas, "Card", palette::panel, Place{{0.5f, 0.5f}, {0, 0}, {820, 520}}).gameObject();
    label(card, "Title", "HOW TO PLAY", 44, Place{{0.5f, 0}, {0, 50}, {760, 60}}, engine::TextAnchor::MiddleCenter,
          palette::gold)
        .bold = true;
    label(card, "Body",
          "Destroy the targets before the clock runs out,\n"
          "and keep the bombers away from your base.\n\n"
          "Move: WASD or the left stick\n"
          "Look: the mouse or the right stick\n"
          "Fire: the left mouse button or FIRE\n"
          "Switch weapon: the mouse wheel\n"
          "Slow motion: hold Q    Pause: the II button",
          24, Place{{0.5f, 0.5f}, {0, -10}, {760, 300}});
    button(card, "btnGotIt", "GOT IT", Place{{0.5f, 1}, {0, -60}, {260, 64}},
           [&engine] {
               if (auto* prefs = engine.prefs()) prefs->setInt("Tutorial", 1);
               engine.scenes().load("LevelSelection");
           },
           palette::accept);
}

} // namespace content
