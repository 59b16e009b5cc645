#pragma once
// The engine's audio service: lets the backend keep up once per frame and
// knows the scene's named sound player, if there is one.

#include "platform/core/Ref.h"
#include "platform/core/System.h"

namespace engine {

class Engine;
class SoundPlayer;

class AudioSystem : public System {
public:
    static constexpr SystemOrder frameOrder = SystemOrder::Audio;
    explicit AudioSystem(Engine& engine) : engine_(engine) {}

    void onLateFrame() override;

    SoundPlayer* soundPlayer() const { return soundPlayer_.get(); }
    void setSoundPlayer(SoundPlayer* player);

    // The player's effects volume, applied to every source that follows it;
    // a change reaches the sounds already playing.
    float effectsGain() const { return effectsGain_; }
    void setEffectsGain(float gain);

private:
    Engine& engine_;
    Ref<SoundPlayer> soundPlayer_;
    float effectsGain_ = 1;
};

} // namespace engine
