#pragma once
// The HUD's and the weapon wheel's pictures of the two weapons: side views
// painted in code on a transparent ground, the game shipping no image files.

#include "platform/render/Sprite.h"

#include <memory>

namespace content {

std::shared_ptr<engine::Sprite> minigunIcon();
std::shared_ptr<engine::Sprite> launcherIcon();

} // namespace content
