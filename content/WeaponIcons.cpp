#include "content/WeaponIcons.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace content {

namespace {

using engine::Color;

constexpr int iconWidth = 128, iconHeight = 80;

// A shape is a test of a point in icon pixels; each is painted over the last.
struct Shape {
    std::function<bool(float, float)> inside;
    Color colour;
};

Shape box(float x0, float y0, float x1, float y1, Color colour) {
    return {[=](float x, float y) { return x >= x0 && x < x1 && y >= y0 && y < y1; }, colour};
}

Shape disc(float cx, float cy, float r, Color colour) {
    return {[=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r; }, colour};
}

// A cone lying along x, from its base (x0, half-height h) to its tip at x1.
Shape cone(float x0, float x1, float cy, float h, Color colour) {
    return {[=](float x, float y) {
                if (x < x0 || x >= x1) return false;
                return std::abs(y - cy) < h * (x1 - x) / (x1 - x0);
            },
            colour};
}

// A ring round (cx, cy) from radius r0 to r1.
Shape ring(float cx, float cy, float r0, float r1, Color colour) {
    return {[=](float x, float y) {
                const float d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                return d2 >= r0 * r0 && d2 < r1 * r1;
            },
            colour};
}

// A bar of width w from (x0, y0) to (x1, y1).
Shape bar(float x0, float y0, float x1, float y1, float w, Color colour) {
    return {[=](float x, float y) {
                const float dx = x1 - x0, dy = y1 - y0, length2 = dx * dx + dy * dy;
                const float t = std::clamp(((x - x0) * dx + (y - y0) * dy) / length2, 0.0f, 1.0f);
                const float ex = x - (x0 + t * dx), ey = y - (y0 + t * dy);
                return ex * ex + ey * ey < w * w / 4;
            },
            colour};
}

// The outline of a rectangle, `w` thick, broken into dashes `dash` long.
Shape dashedFrame(float x0, float y0, float x1, float y1, float w, float dash, Color colour) {
    return {[=](float x, float y) {
                if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
                const bool edgeX = x < x0 + w || x >= x1 - w, edgeY = y < y0 + w || y >= y1 - w;
                if (!edgeX && !edgeY) return false;
                const float along = edgeY ? x - x0 : y - y0;
                return static_cast<int>(along / dash) % 2 == 0;
            },
            colour};
}

Color over(Color top, Color under) {
    const float a = top.a + under.a * (1 - top.a);
    if (a <= 0) return Color::clear();
    auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

// Paints the shapes with 4x4 samples a pixel for smooth edges, then rings
// the whole picture with a dark edge so it reads on any background.
std::shared_ptr<engine::Texture> paint(const char* name, const std::vector<Shape>& shapes) {
    constexpr int samples = 4;
    std::vector<Color> picture(static_cast<std::size_t>(iconWidth * iconHeight), Color::clear());
    for (int y = 0; y < iconHeight; ++y)
        for (int x = 0; x < iconWidth; ++x) {
            Color sum{0, 0, 0, 0};
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    const float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / samples;
                    const float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / samples;
                    Color c = Color::clear();
                    for (const Shape& shape : shapes)
                        if (shape.inside(px, py)) c = shape.colour;
                    sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
                }
            const float a = sum.a / (samples * samples);
            picture[static_cast<std::size_t>(y * iconWidth + x)] =
                a > 0 ? Color{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, a} : Color::clear();
        }

    auto texture = std::make_shared<engine::Texture>(iconWidth, iconHeight, Color::clear());
    texture->name = name;
    const Color edge{0.05f, 0.06f, 0.07f, 0.85f};
    for (int y = 0; y < iconHeight; ++y)
        for (int x = 0; x < iconWidth; ++x) {
            float near = 0;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= iconWidth || ny >= iconHeight) continue;
                    near = std::max(near, picture[static_cast<std::size_t>(ny * iconWidth + nx)].a);
                }
            texture->setPixel(
                x, y, over(picture[static_cast<std::size_t>(y * iconWidth + x)], edge.withAlpha(edge.a * near)));
        }
    return texture;
}

// Each picture is painted once a run; every scene gets a sprite of its own
// over it, white so the picture keeps its colours.
std::shared_ptr<engine::Sprite> spriteOf(const char* name, const std::shared_ptr<engine::Texture>& picture) {
    return engine::Sprite::make(name, Color::white(), picture);
}

} // namespace

std::shared_ptr<engine::Sprite> minigunIcon() {
    const Color body{0.34f, 0.35f, 0.38f, 1}, barrel{0.72f, 0.73f, 0.76f, 1}, clamp{0.22f, 0.23f, 0.25f, 1};
    static const auto picture =
        paint("minigun",
              {
                  box(20, 14, 46, 19, body),                                                        // carrying handle
                  box(22, 14, 26, 26, body), box(40, 14, 44, 26, body), box(26, 50, 36, 68, clamp), // grip
                  box(12, 24, 50, 52, body),                                                        // housing
                  box(46, 29, 122, 34, barrel), box(46, 36, 122, 41, barrel), box(46, 43, 122, 48, barrel),
                  box(62, 26, 68, 51, clamp),                           // barrel clamps
                  box(104, 26, 110, 51, clamp), disc(12, 38, 6, clamp), // motor at the back
              });
    return spriteOf("minigun", picture);
}

std::shared_ptr<engine::Sprite> launcherIcon() {
    const Color tube{0.45f, 0.53f, 0.30f, 1}, head{0.52f, 0.55f, 0.50f, 1}, grip{0.32f, 0.23f, 0.15f, 1},
        dark{0.20f, 0.22f, 0.16f, 1};
    static const auto picture = paint("rpg",
                                      {
                                          box(46, 44, 55, 64, grip), // front grip
                                          box(70, 44, 78, 60, grip), // trigger grip
                                          box(56, 27, 66, 36, dark), // sight
                                          box(4, 31, 16, 51, dark),  // rear flare
                                          box(10, 35, 100, 47, tube),
                                          box(30, 35, 36, 47, dark), // bands
                                          box(84, 35, 90, 47, dark),
                                          disc(106, 41, 10, head), // warhead
                                          cone(106, 126, 41, 10, head),
                                      });
    return spriteOf("rpg", picture);
}

std::shared_ptr<engine::Sprite> emptySlotIcon() {
    // An empty rack with the sign for "none": plainly no weapon, and unlike
    // either weapon's side view at a glance.
    const Color line{0.62f, 0.66f, 0.72f, 0.9f};
    static const auto picture = paint("empty",
                                      {
                                          dashedFrame(8, 6, 120, 74, 4, 9, line),
                                          ring(64, 40, 16, 22, line),
                                          bar(50, 54, 78, 26, 6, line),
                                      });
    return spriteOf("empty", picture);
}

} // namespace content
