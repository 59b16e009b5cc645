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

private:
    Engine& engine_;
    Ref<SoundPlayer> soundPlayer_;
};

} // namespace engine
