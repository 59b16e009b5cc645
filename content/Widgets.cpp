/*
 * Builds the game's screens out of engine objects and components. Apart from the canvas, which has
 * no parent, each widget starts as a child object with a rectangle laid out from a Place, and then
 * gets the images, text or controls it needs. Compound widgets are made by nesting the simple
 * ones, so a caller can hang more widgets on whatever object a builder returns. The last two
 * functions go the other way and collect the screen rectangles of widgets already built.
 */
#include "content/Widgets.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace content {
namespace {

engine::GameObject& placed(engine::GameObject& parent, const std::string& name, const Place& place) {
    auto& object = parent.engine().createObject(name, &parent.transform());
    auto& rect = object.addComponent<engine::RectTransform>();
    // A negative anchor.x is the mark for stretching, as in `fill`; offset and size are then
    // ignored, so the zero size in `fill` does no harm.
    if (place.anchor.x < 0) rect.stretchToParent();
    else rect.place(place.anchor, place.offset, place.size);
    return object;
}

} // namespace

engine::GameObject& canvasObject(engine::Engine& engine, const std::string& name, int sortingOrder) {
    auto& object = engine.createObject(name);
    object.addComponent<engine::Canvas>().sortingOrder = sortingOrder;
    return object;
}

engine::GameObject& group(engine::GameObject& parent, const std::string& name, const Place& place) {
    return placed(parent, name, place);
}

engine::Image& panel(engine::GameObject& parent, const std::string& name, engine::Color color, const Place& place) {
    auto& image = placed(parent, name, place).addComponent<engine::Image>();
    image.color = color;
    return image;
}

engine::GameObject& modal(engine::GameObject& parent, const std::string& name, const std::string& title,
                          engine::Vec2 size) {
    auto& shade = panel(parent, name, palette::shade);
    auto& box = panel(shade.gameObject(), "Box", palette::panel, Place{{0.5f, 0.5f}, {0, 0}, size});
    // With the default width of 560 the title is 520 wide, 20 clear of each side. Its centre lies
    // 48 below the box's top edge and it is 56 high, so it takes up 20 to 76; content added to the
    // box should start below that.
    label(box.gameObject(), "Title", title, 40, Place{{0.5f, 0}, {0, 48}, {size.x - 40, 56}}).bold = true;
    shade.gameObject().setActive(false);
    return box.gameObject();
}

engine::Text& label(engine::GameObject& parent, const std::string& name, const std::string& text, int size,
                    const Place& place, engine::TextAnchor alignment, engine::Color color) {
    auto& widget = placed(parent, name, place).addComponent<engine::Text>(text, size);
    widget.alignment = alignment;
    widget.color = color;
    return widget;
}

engine::Button& button(engine::GameObject& parent, const std::string& name, const std::string& caption,
                       const Place& place, std::function<void()> onClick, engine::Color color) {
    auto& object = placed(parent, name, place);
    object.addComponent<engine::Image>().color = color;
    auto& widget = object.addComponent<engine::Button>();
    // An empty function is not registered, since calling one throws; the caller can still add a
    // listener to the returned button.
    if (onClick) widget.onClick().addPersistentListener(std::move(onClick));
    // The caption's size follows from the height in `place`, cut to a whole number: 50 gives 22. A
    // button placed with `fill` would get size 0, so pass a real height.
    label(object, "Caption", caption, static_cast<int>(place.size.y * 0.45f), fill).bold = true;
    return widget;
}

engine::Image& bar(engine::GameObject& parent, const std::string& name, const Place& place, engine::Color fillColor) {
    auto& back = panel(parent, name, palette::track, place);
    auto& fillImage = panel(back.gameObject(), "Fill", fillColor, fill);
    fillImage.type = engine::ImageType::Filled;
    fillImage.fillMethod = engine::FillMethod::Horizontal;
    // Neither image takes pointer hits, so a bar lying over a control doesn't block it.
    fillImage.raycastTarget = false;
    back.raycastTarget = false;
    return fillImage;
}

engine::Slider& slider(engine::GameObject& parent, const std::string& name, const Place& place) {
    auto& object = placed(parent, name, place);
    object.addComponent<engine::Image>().color = palette::track;
    auto& fillImage = panel(object, "Fill", palette::button, fill);
    // Fill and handle give up pointer hits, leaving them to the image on the object that carries
    // the Slider.
    fillImage.raycastTarget = false;
    // The handle stands 5 units out above and below the track: a slider 30 high gets a handle of
    // 40.
    auto& handle = panel(object, "Handle", palette::ink, Place{{0, 0.5f}, {0, 0}, {18, place.size.y + 10}});
    handle.raycastTarget = false;
    auto& widget = object.addComponent<engine::Slider>();
    widget.fillRect = fillImage.gameObject().getComponent<engine::RectTransform>();
    widget.handleRect = handle.gameObject().getComponent<engine::RectTransform>();
    return widget;
}

void addScreenRect(const engine::GameObject* widget, std::vector<engine::ScreenRect>& out) {
    if (const auto* rect = widget ? widget->getComponent<engine::RectTransform>() : nullptr)
        out.push_back(rect->screenRect());
}

// Goes one level deep: a child's own children are not visited, and a child without a RectTransform
// adds nothing.
void addScreenRectsOfChildren(const engine::GameObject* group, std::vector<engine::ScreenRect>& out) {
    if (group)
        for (const engine::Transform* child : group->transform().children()) addScreenRect(&child->gameObject(), out);
}

} // namespace content
