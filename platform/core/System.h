#pragma once
// An engine-wide service with a place in the frame (physics, navigation,
// downloads, audio). Created on first use through Engine::system<T>().

namespace engine {

class Engine;

// The order systems run in at each step of Engine::frame, whatever made them
// first, so a run does not depend on which code touched which system first.
// Every system class names its place: `static constexpr SystemOrder frameOrder`.
enum class SystemOrder {
    Physics,    // fixed steps: the simulation and its contact callbacks
    Ui,         // pointer presses and releases reach the UI
    Navigation, // agents move along their paths
    Downloads,  // finished requests are reported
    Localization,
    Render, // render lists are brought up to date
    Audio,  // the sound backend follows the frame
};

class System {
public:
    virtual ~System() = default;
    virtual void onFixedStep(float /*dt*/) {} // after the components' fixed updates
    virtual void onPoll() {}                  // before routines resume: finished work
    virtual void onLateFrame() {}             // after late update, before render
    virtual void onSceneLoaded() {}           // after a scene was built
};

} // namespace engine
