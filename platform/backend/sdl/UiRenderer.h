#pragma once
// Draws the UI draw list over the 3D view, back to front: textured or flat
// quads (whole, or the fan of a filled image) and text laid out in its
// rectangle by its alignment. A flat panel drawn over the flat panel just
// below it (a dialog's box on its shade) fills its pixels once.

#include "platform/core/Math.h"
#include "platform/ui/UiSystem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GlBatch;
class GlTextureCache;
class TextRasterizer;

class UiRenderer {
public:
    // Takes this frame's draw list (none without a UI); whether it differs
    // from the last one taken, in anything that shows.
    bool gather(const UiSystem* ui, const Vec2& screenSize);
    // Draws the list last gathered.
    void draw(const Vec2& screenSize, GlBatch& batch, GlTextureCache& textures, TextRasterizer& text);

private:
    static std::shared_ptr<Texture> owningTexture(const UiDrawItem& item);
    static bool isFlatPanel(const UiDrawItem& item);
    static bool inside(const ScreenRect& inner, const ScreenRect& outer);
    void drawPanelUnderPanel(const UiDrawItem& under, const UiDrawItem& over, GlBatch& batch);
    void drawQuad(const UiDrawItem& item, GlBatch& batch, GlTextureCache& textures);
    void drawText(const UiDrawItem& item, GlBatch& batch, TextRasterizer& text);

    // What an item showed, kept past the frame (its text, its texture's version).
    struct Shown {
        const Graphic* graphic = nullptr;
        UiDrawKind kind = UiDrawKind::Quad;
        ScreenRect rect;
        Color color;
        const Texture* texture = nullptr;
        std::uint64_t textureVersion = 0;
        UvRect uv;
        bool filled = false, bold = false;
        std::vector<Vec2> fillShape;
        std::string text;
        float fontPixels = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
    };
    static bool shows(const Shown& shown, const UiDrawItem& item);
    static void keep(Shown& shown, const UiDrawItem& item);

    std::vector<UiDrawItem> items_;
    std::vector<Shown> shown_;
    std::string scratch_;
};

} // namespace engine
