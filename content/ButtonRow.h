#pragma once
// Lays out the active children of its object side by side, each at its own
// size, the row centred in the object's rectangle. A button switched on or
// off during the run (the failure panel's skip, the success panel's double
// cash) takes or gives back its place on the next late update, before the
// frame is drawn, so a panel never shows a hole or a lopsided row. A panel
// opening arranges its row at once: until then its buttons lie in a heap,
// and the keys' focus must see them where they will be drawn.

#include "platform/core/Component.h"

namespace content {

class ButtonRow : public engine::Component {
public:
    float spacing = 20; // canvas units between neighbours

    // Places every active child with a RectTransform now.
    void arrange();
    void onEnable() override { arrange(); }
    void onLateUpdate() override { arrange(); }
};

} // namespace content
