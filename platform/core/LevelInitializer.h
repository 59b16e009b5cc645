#pragma once
// Sets the global time scale and the target frame rate from GameSettings as
// its scene starts. It acts when it is created, before any component's first
// frame, so a level that slows time from its own start (an instruction
// being typed) is not overridden by it.

#include "platform/core/Component.h"

namespace engine {

class LevelInitializer : public Component {
public:
    void onCreate() override;
};

} // namespace engine
