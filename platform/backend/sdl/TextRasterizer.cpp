/*
 * Turns strings into GL textures and keeps them between frames. A request to get() becomes a key;
 * a hit returns the stored image, while a miss opens or reuses a font, renders the text in white,
 * converts it to RGBA and uploads it. Each request stamps its entry with the current frame number,
 * which endFrame() advances and compares to drop idle entries. Returned references point into the
 * cache, so they hold only until endFrame() erases that entry.
 */
#include "platform/backend/sdl/TextRasterizer.h"

#include "platform/backend/sdl/GlTextureCache.h"
#include "platform/core/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace engine {

TextRasterizer::TextRasterizer() {
    // SDL_ttf counts its starts, so each rasteriser pairs its own start and stop.
    if (TTF_Init() != 0) {
        Log::error("Text is not drawn: SDL_ttf does not start: {}", TTF_GetError());
        return;
    }
    // Set before the font search, so the destructor balances TTF_Init even when no font is found.
    ttfStarted_ = true;
    files_ = findUiFonts();
    if (files_.regular.empty()) {
        Log::error(
            "Text is not drawn: no sans-serif font found (install fonts-dejavu-core, or any font fontconfig lists)");
        return;
    }
    ready_ = font(16, false) != nullptr;
    if (!ready_) Log::error("Text is not drawn: cannot open the font {}: {}", files_.regular, TTF_GetError());
}

TextRasterizer::~TextRasterizer() {
    for (auto& [key, cached] : images_) glDeleteTextures(1, &cached.image.texture);
    // Fonts must be closed while SDL_ttf is still running, hence before TTF_Quit.
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfStarted_) TTF_Quit();
}

TTF_Font* TextRasterizer::font(int pixelSize, bool bold) {
    // A failed open stays stored as null, so the same size and weight is not tried again.
    auto [it, inserted] = fonts_.try_emplace({pixelSize, bold}, nullptr);
    if (!inserted) return it->second;
    if (bold && !files_.bold.empty()) it->second = TTF_OpenFont(files_.bold.c_str(), pixelSize);
    if (!it->second) {
        it->second = TTF_OpenFont(files_.regular.c_str(), pixelSize);
        // Without a bold face, the regular one emboldened by SDL_ttf.
        if (it->second && bold) TTF_SetFontStyle(it->second, TTF_STYLE_BOLD);
    }
    return it->second;
}

const TextImage& TextRasterizer::get(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                     TextAlign align) {
    if (!ready_ || text.empty()) return empty_;
    // Clamping before the key is built lets sizes 300 and 400 share one 256 pixel image.
    pixelSize = std::clamp(pixelSize, 1, maxPixelSize);
    // Every label asks every frame: the key is built in a kept buffer, so a
    // label already drawn costs a lookup and no allocation.
    keyScratch_.assign(text);
    // Separates the text from the numbers: "Hi" at 24, bold, wrap 200, centred gives "Hi", a zero
    // byte, then "24b200/1".
    keyScratch_ += '\0';
    keyScratch_ += std::to_string(pixelSize);
    keyScratch_ += bold ? 'b' : 'r';
    keyScratch_ += std::to_string(wrapWidth);
    keyScratch_ += '/';
    keyScratch_ += std::to_string(static_cast<int>(align));
    if (auto found = images_.find(keyScratch_); found != images_.end()) {
        found->second.lastUsed = frame_;
        return found->second.image;
    }
    // The entry exists before rendering, so a failure leaves a textureless image that later calls
    // return without rendering again.
    Cached& cached = images_.try_emplace(keyScratch_).first->second;
    cached.lastUsed = frame_;

    TTF_Font* f = font(pixelSize, bold);
    if (!f) return cached.image;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = nullptr;
    // Text with a line break takes the wrapped path even at width 0, where SDL_ttf breaks only at
    // the newlines.
    if (wrapWidth > 0 || text.find('\n') != std::string::npos) {
        TTF_SetFontWrappedAlign(f,
                                align == TextAlign::Center      ? TTF_WRAPPED_ALIGN_CENTER
                                    : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                : TTF_WRAPPED_ALIGN_LEFT);
        rendered = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, static_cast<Uint32>(std::max(wrapWidth, 0)));
    } else {
        rendered = TTF_RenderUTF8_Blended(f, text.c_str(), white);
    }
    if (!rendered) return cached.image;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return cached.image;

    // Tight rows for the upload (the surface pitch may be padded).
    const int w = rgba->w, h = rgba->h;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < h; ++y)
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4,
                    static_cast<const unsigned char*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);

    cached.image.texture = GlTextureCache::upload(0, w, h, pixels.data());
    cached.image.width = w;
    cached.image.height = h;
    return cached.image;
}

void TextRasterizer::endFrame() {
    ++frame_;
    // Sweeps every 30th frame: a label last used at frame 10 survives frame 120 (110 idle) and
    // goes at 150 (140 idle).
    if (frame_ % 30 != 0) return;
    for (auto it = images_.begin(); it != images_.end();) {
        if (frame_ - it->second.lastUsed > maxIdleFrames) {
            glDeleteTextures(1, &it->second.image.texture);
            it = images_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
