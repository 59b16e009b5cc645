#include "platform/backend/sdl/UiRenderer.h"

#include "platform/backend/sdl/GlBatch.h"
#include "platform/backend/sdl/GlTextureCache.h"
#include "platform/backend/sdl/TextRasterizer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

bool UiRenderer::gather(const UiSystem* ui, const Vec2& screenSize) {
    if (ui) ui->drawList(screenSize, items_);
    else items_.clear();
    firstChanged_ = items_.size() != shown_.size() ? std::min(items_.size(), shown_.size()) : none;
    shown_.resize(items_.size());
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (firstChanged_ > i && shows(shown_[i], items_[i])) continue;
        firstChanged_ = std::min(firstChanged_, i);
        keep(shown_[i], items_[i]);
    }
    return firstChanged_ != none;
}

std::size_t UiRenderer::shadeAbove(float alpha, const Vec2& screenSize) const {
    const ScreenRect screen{0, 0, screenSize.x, screenSize.y};
    for (std::size_t i = items_.size(); i-- > 0;)
        if (isFlatPanel(items_[i]) && items_[i].color.a > alpha && inside(screen, items_[i].rect)) return i;
    return none;
}

bool UiRenderer::shows(const Shown& shown, const UiDrawItem& item) {
    return shown.graphic == item.graphic && shown.kind == item.kind && shown.rect == item.rect &&
        shown.color == item.color && shown.texture == item.texture &&
        shown.textureVersion == (item.texture ? item.texture->version() : 0) && shown.uv == item.uv &&
        shown.filled == item.filled && shown.fillShape == item.fillShape && shown.text == item.text &&
        shown.fontPixels == item.fontPixels && shown.alignment == item.alignment && shown.bold == item.bold;
}

void UiRenderer::keep(Shown& shown, const UiDrawItem& item) {
    shown.graphic = item.graphic, shown.kind = item.kind, shown.rect = item.rect, shown.color = item.color;
    shown.texture = item.texture, shown.textureVersion = item.texture ? item.texture->version() : 0;
    shown.uv = item.uv, shown.filled = item.filled, shown.bold = item.bold;
    shown.fillShape.assign(item.fillShape.begin(), item.fillShape.end());
    shown.text.assign(item.text);
    shown.fontPixels = item.fontPixels, shown.alignment = item.alignment;
}

void UiRenderer::draw(std::size_t from, std::size_t to, const Vec2& screenSize, GlBatch& batch,
                      GlTextureCache& textures, TextRasterizer& text) {
    to = std::min(to, items_.size());
    if (from >= to) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Pixels with the origin at the top left, y downwards, as the layout is.
    batch.begin(glm::ortho(0.0f, screenSize.x, screenSize.y, 0.0f, -1.0f, 1.0f));
    for (std::size_t i = from; i < to; ++i) {
        const UiDrawItem& item = items_[i];
        if (item.color.a <= 0) continue;
        if (item.kind == UiDrawKind::Text) {
            drawText(item, batch, text);
        } else if (i + 1 < to && isFlatPanel(item) && isFlatPanel(items_[i + 1]) &&
                   inside(items_[i + 1].rect, item.rect)) {
            drawPanelUnderPanel(item, items_[i + 1], batch);
            ++i;
        } else {
            drawQuad(item, batch, textures);
        }
    }
    batch.flush();
}

bool UiRenderer::isFlatPanel(const UiDrawItem& item) {
    return item.kind == UiDrawKind::Quad && !item.texture && !item.filled && item.color.a > 0;
}

bool UiRenderer::inside(const ScreenRect& inner, const ScreenRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
        inner.y + inner.height <= outer.y + outer.height;
}

void UiRenderer::drawPanelUnderPanel(const UiDrawItem& under, const UiDrawItem& over, GlBatch& batch) {
    // A dialog's box over its full-screen shade: the pixels under the box are
    // blended once, in the colour the two layers make together, not twice.
    // Every edge is given by the same numbers in each piece, so the pieces
    // meet without a gap or a seam blended twice.
    const float left = under.rect.x, top = under.rect.y;
    const float right = under.rect.x + under.rect.width, bottom = under.rect.y + under.rect.height;
    const float innerLeft = over.rect.x, innerTop = over.rect.y;
    const float innerRight = over.rect.x + over.rect.width, innerBottom = over.rect.y + over.rect.height;
    batch.setTexture(0);
    auto rectangle = [&](float x0, float y0, float x1, float y1, const Color& color) {
        if (x1 <= x0 || y1 <= y0) return;
        const Vec3 corners[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
        static const Vec2 uvs[4] = {};
        batch.quad(corners, uvs, color);
    };
    rectangle(left, top, right, innerTop, under.color);
    rectangle(left, innerBottom, right, bottom, under.color);
    rectangle(left, innerTop, innerLeft, innerBottom, under.color);
    rectangle(innerRight, innerTop, right, innerBottom, under.color);
    // "Over" of two colours: what blending the lower and then the upper layer
    // leaves of anything beneath, (1 - a1)(1 - a2), is what one layer of this
    // alpha leaves, and the colours add up the same.
    const float a1 = under.color.a, a2 = over.color.a;
    const float alpha = 1 - (1 - a1) * (1 - a2);
    auto mix = [&](float c1, float c2) { return (c2 * a2 + c1 * a1 * (1 - a2)) / alpha; };
    rectangle(innerLeft, innerTop, innerRight, innerBottom,
              Color{mix(under.color.r, over.color.r), mix(under.color.g, over.color.g),
                    mix(under.color.b, over.color.b), alpha});
}

std::shared_ptr<Texture> UiRenderer::owningTexture(const UiDrawItem& item) {
    // The GPU copy is tied to the texture's owner, so a texture that dies and
    // leaves its address to a new one is never drawn stale.
    std::shared_ptr<Texture> owner;
    if (auto* image = dynamic_cast<const Image*>(item.graphic); image && image->sprite) owner = image->sprite->texture;
    else if (auto* raw = dynamic_cast<const RawImage*>(item.graphic)) owner = raw->texture;
    return owner.get() == item.texture ? owner : nullptr;
}

void UiRenderer::drawQuad(const UiDrawItem& item, GlBatch& batch, GlTextureCache& textures) {
    const std::shared_ptr<Texture> texture = owningTexture(item);
    batch.setTexture(texture ? textures.get(texture) : 0); // 0: a flat panel, no texture to fetch
    const ScreenRect& r = item.rect;
    const Vec4 color = item.color.toVec4();
    auto vertex = [&](const Vec2& p) {
        return BatchVertex{{r.x + p.x * r.width, r.y + p.y * r.height, 0},
                           {item.uv.x + p.x * item.uv.width, item.uv.y + p.y * item.uv.height},
                           color};
    };
    if (!item.filled) {
        const BatchVertex v[4] = {vertex({0, 0}), vertex({1, 0}), vertex({1, 1}), vertex({0, 1})};
        batch.triangle(v[0], v[1], v[2]);
        batch.triangle(v[0], v[2], v[3]);
        return;
    }
    // A triangle fan around the first point.
    const auto& fan = item.fillShape;
    for (std::size_t i = 2; i < fan.size(); ++i) batch.triangle(vertex(fan[0]), vertex(fan[i - 1]), vertex(fan[i]));
}

void UiRenderer::drawText(const UiDrawItem& item, GlBatch& batch, TextRasterizer& text) {
    if (item.text.empty()) return;
    const int column = anchorColumn(item.alignment), row = anchorRow(item.alignment);
    const int pixels = std::max(1, static_cast<int>(std::lround(item.fontPixels)));
    // A label beyond the rasteriser's largest size is drawn scaled up.
    const float grow = static_cast<float>(pixels) / static_cast<float>(std::min(pixels, TextRasterizer::maxPixelSize));
    // Lines wrap inside the rectangle, as a label's box promises.
    const int wrap = std::max(0, static_cast<int>(std::floor(item.rect.width / grow)));
    scratch_.assign(item.text);
    const TextImage& image = text.get(scratch_, pixels, item.bold, wrap, lineAlign(item.alignment));
    if (!image.texture) return;
    const float w = static_cast<float>(image.width) * grow, h = static_cast<float>(image.height) * grow;
    const ScreenRect& r = item.rect;
    // Whole pixels keep the glyphs sharp.
    const float x = std::round(r.x + (r.width - w) * 0.5f * static_cast<float>(column));
    const float y = std::round(r.y + (r.height - h) * 0.5f * static_cast<float>(row));
    const Vec3 corners[4] = {{x, y, 0}, {x + w, y, 0}, {x + w, y + h, 0}, {x, y + h, 0}};
    static const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    batch.setTexture(image.texture);
    batch.quad(corners, uvs, item.color);
}

} // namespace engine
