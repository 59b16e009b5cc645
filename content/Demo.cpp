#include "content/Demo.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <cmath>

namespace content {
namespace {

// Steers in a slow circle with the movement axes.
class DemoPlayer : public engine::Component {
public:
    void onUpdate() override {
        const float t = time().unscaledTime;
        engine().input().setVirtualAxis("Horizontal", std::cos(t * 0.8f));
        engine().input().setVirtualAxis("Vertical", std::sin(t * 0.8f));
    }
};

} // namespace

void addDemoPlayer(engine::Engine& engine) {
    auto& object = engine.createObject("DemoPlayer");
    object.addComponent<DemoPlayer>();
    engine.keepAcrossLoads(object);
    engine::Log::info("Demo: the scripted player is at the controls");
}

} // namespace content
