#pragma once
// Headless backends: nothing is drawn or heard, and input comes only from
// what a test or the demo script feeds in.

#include "platform/core/Backends.h"
#include "platform/input/InputState.h"

#include <functional>
#include <vector>

namespace engine {

class NullVideoBackend : public VideoBackend {
public:
    explicit NullVideoBackend(Vec2 size = {1280, 720}) : size_(size) {}
    void render(Engine&) override { ++framesRendered_; }
    Vec2 screenSize() const override { return size_; }
    bool saveScreenshot(const std::filesystem::path&) override { return false; }
    void holdView(bool hold) override { viewHeld_ = hold; }
    long framesRendered() const { return framesRendered_; }
    bool viewHeld() const { return viewHeld_; } // as the game last asked

private:
    Vec2 size_;
    long framesRendered_ = 0;
    bool viewHeld_ = false;
};

// Changes queued here reach the raw input state at the next frame's poll,
// exactly as device events would.
class ScriptedInputBackend : public InputBackend {
public:
    using Change = std::function<void(InputState&)>;
    void queue(Change change) { pending_.push_back(std::move(change)); }
    void poll(InputState& state) override {
        for (auto& change : pending_) change(state);
        pending_.clear();
    }
    bool quitRequested() const override { return quit_; }
    void requestQuit() { quit_ = true; }

private:
    std::vector<Change> pending_;
    bool quit_ = false;
};

} // namespace engine
