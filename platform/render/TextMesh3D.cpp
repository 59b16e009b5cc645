#include "platform/render/TextMesh3D.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderWorld.h"

#include <algorithm>

namespace engine {

Vec2 TextMesh3D::approximateSize() const {
    // DejaVu Sans averages a little over half an em per character.
    std::size_t lines = 1, longest = 0, current = 0;
    for (char ch : text) {
        if (ch == '\n') {
            ++lines, longest = std::max(longest, current), current = 0;
        } else if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) {
            ++current; // count UTF-8 code points, not bytes
        }
    }
    longest = std::max(longest, current);
    return {static_cast<float>(longest) * lineHeight() * 0.58f, static_cast<float>(lines) * lineHeight() * 1.17f};
}

void TextMesh3D::onEnable() { engine().system<RenderWorld>().add(*this); }

void TextMesh3D::onDisable() {
    if (auto* world = engine().findSystem<RenderWorld>()) world->remove(*this);
}

} // namespace engine
