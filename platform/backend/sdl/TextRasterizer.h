#pragma once
// Text as GL textures, rasterised with SDL2_ttf from the game's font (white
// glyphs on transparent, tinted when drawn). A label is rasterised once per
// text, size and wrap width and kept while it is drawn; labels not drawn for
// a while are released, so a ticking timer does not pile up textures.

#include "platform/backend/sdl/FontFinder.h"
#include "platform/render/TextAnchor.h"

#include "platform/backend/sdl/GlApi.h"

#include <map>
#include <string>
#include <unordered_map>

struct _TTF_Font;

namespace engine {

enum class TextAlign { Left, Center, Right };

// The anchors run left, centre, right along each row.
inline int anchorColumn(TextAnchor a) { return static_cast<int>(a) % 3; }
inline int anchorRow(TextAnchor a) { return static_cast<int>(a) / 3; }
inline TextAlign lineAlign(TextAnchor a) { return static_cast<TextAlign>(anchorColumn(a)); }

struct TextImage {
    GLuint texture = 0;
    int width = 0, height = 0; // pixels
};

class TextRasterizer {
public:
    // Larger labels are rasterised at this size (and drawn scaled).
    static constexpr int maxPixelSize = 256;

    TextRasterizer();
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    // Whether a font was found and opened (without one text is not drawn).
    bool ready() const { return ready_; }
    // `wrapWidth` > 0 wraps lines at that many pixels; lines are aligned by `align`.
    // An empty image for empty text or when the font is missing.
    const TextImage& get(const std::string& text, int pixelSize, bool bold, int wrapWidth, TextAlign align);
    // Once per frame: releases labels not drawn for `maxIdleFrames` frames.
    void endFrame();
    std::size_t size() const { return images_.size(); }

private:
    struct Cached {
        TextImage image;
        long lastUsed = 0;
    };
    _TTF_Font* font(int pixelSize, bool bold);

    UiFonts files_;
    bool ready_ = false;
    bool ttfStarted_ = false;
    std::map<std::pair<int, bool>, _TTF_Font*> fonts_;
    std::unordered_map<std::string, Cached> images_;
    std::string keyScratch_; // the lookup key of get(), kept between calls
    TextImage empty_;
    long frame_ = 0;
    static constexpr long maxIdleFrames = 120;
};

} // namespace engine
