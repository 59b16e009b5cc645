#include "content/HiddenUnderScreens.h"

#include <algorithm>

namespace content {

void HiddenUnderScreens::apply() {
    if (!target) return;
    const bool covered = std::any_of(screens.begin(), screens.end(), [](const engine::Ref<engine::GameObject>& s) {
        return s && s->activeInHierarchy();
    });
    if (target->activeSelf() == covered) target->setActive(!covered);
}

} // namespace content
