#pragma once
// A sprite drawn in a UI rectangle, tinted by `color`. A Filled image shows
// only `fillAmount` of itself (health bars, the loading bar, radial timers).

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

#include <memory>
#include <vector>

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    Image() = default;
    explicit Image(std::shared_ptr<Sprite> s, Color c = Color::white()) : sprite(std::move(s)) { color = c; }

    std::shared_ptr<Sprite> sprite; // null: a flat rectangle of `color`
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from
    // the bottom, 1 from the top. Radial: 0 starts at the top, 1 right, 2
    // bottom, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    // Clamped into [0, 1]; a NaN (a bar of 0 / 0) counts as empty.
    void setFillAmount(float amount);

    // The visible part of a Filled image as a triangle fan in rect-relative
    // coordinates ((0,0) top left, (1,1) bottom right); empty when nothing
    // shows. A Simple image is the whole rectangle: {0,0},{1,0},{1,1},{0,1}.
    std::vector<Vec2> fillShape() const;
    void fillShape(std::vector<Vec2>& out) const;

    // The drawn colour: sprite colour x `color`, with the fade alpha.
    Color spriteDrawColor() const;

private:
    float fillAmount_ = 1;
};

} // namespace engine
