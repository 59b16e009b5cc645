#pragma once
// The HUD's and the weapon wheel's pictures of the two weapons: side views
// painted in code on a transparent ground, the game shipping no image files;
// and the wheel's picture of a slot that holds no weapon of this game.

#include "platform/render/Sprite.h"

#include <memory>

namespace content {

std::shared_ptr<engine::Sprite> minigunIcon();
std::shared_ptr<engine::Sprite> launcherIcon();
// A sprite of its own each call (the wheel tells its slots apart by sprite).
std::shared_ptr<engine::Sprite> emptySlotIcon();

} // namespace content
