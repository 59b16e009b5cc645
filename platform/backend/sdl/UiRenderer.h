#pragma once
// Draws the UI draw list over the 3D view, back to front: textured or flat
// quads (whole, or the fan of a filled image) and text laid out in its
// rectangle by its alignment. A flat panel drawn over the flat panel just
// below it (a dialog's box on its shade) fills its pixels once.

#include "platform/core/Math.h"
#include "platform/ui/UiSystem.h"

#include <memory>
#include <vector>

namespace engine {

class GlBatch;
class GlTextureCache;
class TextRasterizer;

class UiRenderer {
public:
    void draw(const UiSystem& ui, const Vec2& screenSize, GlBatch& batch, GlTextureCache& textures, TextRasterizer& text);

private:
    static std::shared_ptr<Texture> owningTexture(const UiDrawItem& item);
    static bool isFlatPanel(const UiDrawItem& item);
    static bool inside(const ScreenRect& inner, const ScreenRect& outer);
    void drawPanelUnderPanel(const UiDrawItem& under, const UiDrawItem& over, GlBatch& batch);
    void drawQuad(const UiDrawItem& item, GlBatch& batch, GlTextureCache& textures);
    void drawText(const UiDrawItem& item, GlBatch& batch, TextRasterizer& text);

    std::vector<UiDrawItem> items_;
    std::string scratch_;
};

} // namespace engine
