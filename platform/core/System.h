#pragma once
// An engine-wide service with a place in the frame (physics, navigation,
// downloads, audio). Created on first use through Engine::system<T>().

namespace engine {

class Engine;

class System {
public:
    virtual ~System() = default;
    virtual void onFixedStep(float /*dt*/) {}   // after the components' fixed updates
    virtual void onPoll() {}                    // before routines resume: finished work
    virtual void onLateFrame() {}               // after late update, before render
    virtual void onSceneLoaded() {}             // after a scene was built
};

} // namespace engine
