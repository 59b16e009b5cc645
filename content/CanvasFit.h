#pragma once
// Keeps the whole 1280 x 720 reference screen inside the window whatever its
// shape: on a window wider than 16:9 the canvas matches the height, on a
// narrower one (16:10, 4:3) the width, so no screen laid out for the
// reference is ever cut at an edge; the extra room goes to the margins.

#include "platform/core/Component.h"

namespace content {

class CanvasFit : public engine::Component {
public:
    void onCreate() override { fit(); }
    void onLateUpdate() override { fit(); }

private:
    void fit();
};

} // namespace content
