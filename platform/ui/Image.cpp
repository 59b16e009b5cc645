#include "platform/ui/Image.h"

#include <algorithm>

namespace engine {

void Image::setFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

Color Image::spriteDrawColor() const { return sprite ? sprite->color * drawColor() : drawColor(); }

} // namespace engine
