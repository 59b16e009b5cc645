#include "game/progress/SaveNotice.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

#include <cctype>

void SaveNotice::onStart() { onUpdate(); }

void SaveNotice::onUpdate() {
    const engine::SaveHealth& saves = engine().saves();
    if (saves.failures() == shown_) return;
    shown_ = saves.failures();
    if (banner) banner->setActive(saves.anyFailed());
    if (!line || !saves.anyFailed()) return;
    std::string text = saves.lastProblem();
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    line->text = text;
}
