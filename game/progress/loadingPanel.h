#pragma once
// An overlay over the start of a scene that lifts itself after a fixed time
// (7 s of game time). It also puts the game back to normal speed, since the
// scene before may have left it slowed or paused.

#include "platform/core/Component.h"

class loadingPanel : public engine::Component {
public:
    static constexpr float lifetimeSeconds = 7;

    void onStart() override;
};
