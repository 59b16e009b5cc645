#pragma once
// A text label. Headless runs measure it by an approximation of the game's
// font (no font file needed); the backend rasterises it with the real font.

#include "platform/render/TextAnchor.h"
#include "platform/ui/Graphic.h"

#include <string>

namespace engine {

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    explicit Text(std::string initial, int size = 24) : text(std::move(initial)), fontSize(size) {
        raycastTarget = false;
    }

    std::string text;
    int fontSize = 24; // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;

    // Approximate width and height of the text at `fontSize`, in canvas units.
    Vec2 preferredSize() const;
    static Vec2 approximateSize(const std::string& text, float fontSize);
};

} // namespace engine
