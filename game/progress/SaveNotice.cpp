/*
 * Compares the engine's count of failed saves with the last one shown; a change puts the latest
 * problem on the line and raises the banner until a deadline.
 */
#include "game/progress/SaveNotice.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

#include <cctype>

void SaveNotice::onStart() {
    if (banner) banner->setActive(false);
    // Shows at once any failure counted before this component started.
    onUpdate();
}

void SaveNotice::onUpdate() {
    const engine::SaveHealth& saves = engine().saves();
    const double now = engine().time().unscaledTime;
    if (saves.failures() != shown_) {
        shown_ = saves.failures();
        std::string text = saves.lastProblem();
        if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        if (line) line->text = text;
        if (banner) banner->setActive(true);
        hideAt_ = now + showSeconds;
    } else if (hideAt_ >= 0 && now >= hideAt_) {
        if (banner) banner->setActive(false);
        hideAt_ = -1;
    }
}
