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
    static constexpr std::size_t none = ~std::size_t{0};
    // Takes this frame's draw list (none without a UI); whether it differs
    // from the last one taken, in anything that shows.
    bool gather(const UiSystem* ui, const Vec2& screenSize);
    // Whether any of the first `count` items differs from the list before.
    bool changedBefore(std::size_t count) const { return firstChanged_ < count; }
    // The last flat panel over the whole screen more opaque than `alpha`
    // (a dialog's shade), in the list last gathered, or `none`.
    std::size_t shadeAbove(float alpha, const Vec2& screenSize) const;
    std::size_t size() const { return items_.size(); }
    // Draws items `from` to `to` (not included) of the list last gathered.
    void draw(std::size_t from, std::size_t to, const Vec2& screenSize, GlBatch& batch, GlTextureCache& textures,
              TextRasterizer& text);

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
    std::size_t firstChanged_ = 0; // the first item of the list gathered that differs from the list before
    std::string scratch_;
};

} // namespace engine
