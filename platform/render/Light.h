#pragma once
// A light for lit materials: directional (along the object's forward) or a
// point light with a range. The backend uses up to eight of each kind.

#include "platform/core/Component.h"
#include "platform/render/Color.h"

namespace engine {

enum class LightType { Directional, Point };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1;
    float range = 10; // point lights: no light beyond this distance

    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
