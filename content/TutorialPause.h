#pragma once
// The tutorial's pause, as a level has one: the "PauseGame" key (P, the
// pad's Start) or the window losing the keyboard stops the training ground
// and opens `panel`, whose buttons (RESUME, SKIP) the pad and the arrows
// reach; the key again resumes. It is a pad player's way to the tutorial's
// SKIP, which otherwise only a click or a touch reaches. While paused the
// training controls are hidden (the mouse is free for the panel and taken
// back on resume) and the steps take no press: a d-pad or A used on the
// panel walks or jumps nobody.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class weaponselector;

namespace engine {
class GameObject;
}

namespace content {

class TutorialPause : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> controls; // hidden while paused
    engine::Ref<weaponselector> selector;     // the open wheel keeps Start for itself

    bool paused() const;
    void Pause();
    void Resume();

    void onUpdate() override;
};

} // namespace content
