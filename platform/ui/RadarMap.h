#pragma once
// The HUD radar: a UI rectangle centred on a followed placement (the player,
// or whatever setTarget was last given) showing a blip for every active
// object carrying one of the tags in `blipStyles`, where it lies around the
// placement on the ground plane. `range` world units reach from the centre
// to the edge; with `rotateWithTarget` the placement's forward is up. Blips
// beyond the range sit on the edge (or are left out without
// `showOutOfRange`).
//
// After each frame's movement the map lists its blips (positions in canvas
// units from the map rectangle's top-left corner) and keeps one child image
// per blip placed there, so the UI draws them like any other image.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Color.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Image;
class Sprite;
struct ScreenRect;

struct RadarBlipStyle {
    std::string tag;
    Color color = Color::red();
    std::shared_ptr<Sprite> sprite; // null: a flat square of `color`
    float size = 8;                 // canvas units
};

struct RadarBlip {
    Ref<GameObject> object;
    std::string tag;
    Vec2 position{0}; // canvas units from the map rectangle's top-left corner
    bool atEdge = false;
};

class RadarMap : public Component {
public:
    std::vector<RadarBlipStyle> blipStyles;
    float range = 100;
    bool rotateWithTarget = true;
    bool round = true; // a round map clamps to a circle, a square one to its sides
    bool showOutOfRange = true;

    void setTarget(Transform* placement);
    Transform* target() const;

    const std::vector<RadarBlip>& blips() const { return blips_; }
    // Lists the blips now (the map does this itself after every frame).
    void refresh();

    void onLateUpdate() override;
    void onDisable() override;

private:
    ScreenRect mapRect() const;
    void placeImages();

    Ref<GameObject> target_; // the placement's object: a Ref tells when it is gone
    std::vector<RadarBlip> blips_;
    std::vector<Ref<GameObject>> images_;
};

} // namespace engine
