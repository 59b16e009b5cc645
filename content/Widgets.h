#pragma once
// Shorthands for building screens: panels, labels, buttons, bars and sliders
// placed in their parent's rectangle. Sizes are canvas units of the
// 1280 x 720 reference screen; y runs downwards.

#include "platform/core/Math.h"
#include "platform/render/Color.h"
#include "platform/render/TextAnchor.h"
#include "platform/ui/ScreenRect.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class Canvas;
class Engine;
class GameObject;
class Image;
class Slider;
class Text;
} // namespace engine

namespace content {

// Where a widget sits: a point of the parent (0,0 top left, 1,1 bottom
// right), the offset of the widget's centre from it, and its size.
struct Place {
    engine::Vec2 anchor{0.5f, 0.5f};
    engine::Vec2 offset{0, 0};
    engine::Vec2 size{200, 60};
};

// Fills the whole parent.
inline constexpr Place fill{{-1, -1}, {0, 0}, {0, 0}};

namespace palette {
inline constexpr engine::Color ink{0.96f, 0.96f, 0.94f, 1};
inline constexpr engine::Color dim{0.70f, 0.74f, 0.78f, 1};
inline constexpr engine::Color gold{1.00f, 0.80f, 0.22f, 1};
inline constexpr engine::Color shade{0.05f, 0.07f, 0.10f, 0.78f};
inline constexpr engine::Color panel{0.11f, 0.14f, 0.19f, 0.94f};
inline constexpr engine::Color button{0.20f, 0.42f, 0.68f, 1};
inline constexpr engine::Color accept{0.22f, 0.60f, 0.33f, 1};
inline constexpr engine::Color warn{0.78f, 0.33f, 0.20f, 1};
inline constexpr engine::Color track{0.18f, 0.20f, 0.24f, 1};
inline constexpr engine::Color hudPlate{0.17f, 0.22f, 0.30f, 1}; // under the HUD's readouts: opaque
} // namespace palette

engine::GameObject& canvasObject(engine::Engine& engine, const std::string& name, int sortingOrder = 0);
// An empty rectangle that groups widgets (a screen root, a panel's content).
engine::GameObject& group(engine::GameObject& parent, const std::string& name, const Place& place = fill);
engine::Image& panel(engine::GameObject& parent, const std::string& name, engine::Color color,
                     const Place& place = fill);
// A dimmed full-screen panel, closed, with a framed box in the middle under
// a title; returns the box (its parent is the panel to open and close).
engine::GameObject& modal(engine::GameObject& parent, const std::string& name, const std::string& title,
                          engine::Vec2 size = {560, 420});
engine::Text& label(engine::GameObject& parent, const std::string& name, const std::string& text, int size,
                    const Place& place, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                    engine::Color color = palette::ink);
engine::Button& button(engine::GameObject& parent, const std::string& name, const std::string& caption,
                       const Place& place, std::function<void()> onClick, engine::Color color = palette::button);
// A horizontal bar whose fill amount shows a fraction; the returned image is the fill.
engine::Image& bar(engine::GameObject& parent, const std::string& name, const Place& place, engine::Color fillColor);
engine::Slider& slider(engine::GameObject& parent, const std::string& name, const Place& place);

// Adds where `widget` is on the screen, in pixels, shown or hidden, to
// `out` (the readouts the touch controls keep clear of); nothing for none.
void addScreenRect(const engine::GameObject* widget, std::vector<engine::ScreenRect>& out);
// The same for every child of `group`.
void addScreenRectsOfChildren(const engine::GameObject* group, std::vector<engine::ScreenRect>& out);

} // namespace content
