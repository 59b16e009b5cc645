#pragma once
// The devices shut out of a taped run: the tape (or the bot that writes it)
// is the only hand, so a mouse moved over the window cannot make a replay
// part from its recording. Closing the window still ends the run.

#include "platform/core/Backends.h"
#include "platform/input/InputState.h"

#include <memory>
#include <utility>

class DevicesShutOut : public engine::InputBackend {
public:
    explicit DevicesShutOut(std::unique_ptr<engine::InputBackend> devices) : devices_(std::move(devices)) {}

    void poll(engine::InputState&) override {
        ignored_.beginFrame();
        devices_->poll(ignored_);
    }
    bool quitRequested() const override { return devices_->quitRequested(); }
    void setPointerLocked(bool locked) override { devices_->setPointerLocked(locked); }

private:
    std::unique_ptr<engine::InputBackend> devices_;
    engine::InputState ignored_;
};
