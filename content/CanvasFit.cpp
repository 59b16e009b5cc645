/*
 * Sets which side the canvas scales by, comparing the window's shape with the reference's.
 */
#include "content/CanvasFit.h"

#include "platform/core/Backends.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace content {

void CanvasFit::fit() {
    auto* canvas = gameObject().getComponent<engine::Canvas>();
    const auto* video = engine().video();
    if (!canvas || !video) return;
    const engine::Vec2 screen = video->screenSize();
    if (screen.x <= 0 || screen.y <= 0) return;
    const engine::Vec2 reference = canvas->referenceResolution;
    // Cross-multiplied to avoid dividing: 2560 x 1080 against 1280 x 720 gives 1843200 > 1382400,
    // so height.
    canvas->matchWidthOrHeight = screen.x * reference.y > screen.y * reference.x ? 1.0f : 0.0f;
}

} // namespace content
