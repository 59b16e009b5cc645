#include "game/tutorial/TutorialManager.h"

#include "platform/audio/SoundPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

#include <algorithm>

namespace {

void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->setActive(active);
}

// Drawn over its siblings (the overlay among them) / under all of them.
void bringToFront(const engine::Ref<engine::GameObject>& element) {
    if (element) element->transform().setAsLastSibling();
}

void sendToBack(const engine::Ref<engine::GameObject>& element) {
    if (element) element->transform().setAsFirstSibling();
}

} // namespace

TutorialManager::Tutorial* TutorialManager::step(int index) {
    if (index < 0 || index >= static_cast<int>(tutorial.size())) return nullptr;
    return &tutorial[static_cast<std::size_t>(index)];
}

void TutorialManager::onStart() { startRoutine(showFirstInstruction()); }

engine::Routine TutorialManager::showFirstInstruction() {
    // Real time: the first words wait for the scene to settle, whatever its speed.
    co_await engine::WaitRealSeconds{startDelay};
    counter = 0;
    if (Tutorial* first = current()) Instructions(first->ins);
}

void TutorialManager::Instructions(const std::string& tip) {
    if (tip.empty()) return;
    setActive(pnlIns, true);
    startRoutine(Wait_String(tip));
}

engine::Routine TutorialManager::Wait_String(std::string s) {
    if (Tutorial* now = current(); now && (now->nxtBtn || now->finishBtn)) setActive(btnNext, true);
    Message = std::move(s);
    if (!txtIns) co_return;
    txtIns->text.clear();
    std::size_t shown = 0;
    while (shown < Message.size()) {
        shown =
            std::min(Message.size(), shown + engine::utf8SequenceLength(static_cast<unsigned char>(Message[shown])));
        if (!txtIns) co_return;
        txtIns->text.assign(Message, 0, shown);
        co_await engine::WaitSeconds{letterSeconds};
    }
}

void TutorialManager::Next() {
    if (finished_) return;
    ButtonSound();
    // This is the step change a pending advance was waiting for: it must not
    // come again and skip the next step.
    cancelInvokes();
    advancePending_ = false;

    Tutorial* now = current();
    // The list's last step ends the tutorial even when scene data forgot to
    // mark it, rather than walking past the end of the list.
    if (!now || now->finishBtn || counter + 1 >= static_cast<int>(tutorial.size())) {
        Finish();
        return;
    }
    stopAllRoutines(); // an unfinished instruction stops where it is
    setActive(btnNext, false);
    if (pnlOverlay && pnlOverlay->activeInHierarchy()) pnlOverlay->setActive(false);
    sendToBack(now->UiElement);

    ++counter;
    Tutorial& next = *current();
    if (next.UiElement) {
        setActive(pnlIns, false);
        setActive(next.UiElement, true);
        bringToFront(next.UiElement);
    }
    if (next.itemToInteract) {
        setActive(pnlIns, false);
        setActive(next.itemToInteract, true);
    }
    if (next.hasMask) setActive(pnlOverlay, true);
    if (next.hasIns) Instructions(next.ins);
}

void TutorialManager::Finish() {
    if (finished_) return;
    finished_ = true;
    cancelInvokes();
    advancePending_ = false;
    if (auto* prefs = engine().prefs()) prefs->setInt(finishedKey, 1);
    else engine::Log::warning("TutorialManager: no store; the finished tutorial is not remembered");
    engine().scenes().load(sceneAfterFinish);
}

void TutorialManager::TutorialActionStarted(int t) {
    lastInvoked = t;
    const Tutorial* reported = step(t);
    if (!reported || reported->isClear) return;
    // The player is acting: the explanation gets out of the way.
    setActive(pnlIns, false);
    setActive(pnlOverlay, false);
}

void TutorialManager::TutorialActionComplete(int t) { TutorialActionComplete(t, startDelay); }

void TutorialManager::TutorialActionComplete(int t, float time) {
    lastInvoked = t;
    Tutorial* reported = step(t);
    if (!reported) {
        engine::Log::warning("TutorialManager: no step {} to complete", t);
        return;
    }
    sendToBack(reported->UiElement);
    Tutorial* now = current();
    if (!now || reported->isClear || finished_) return;
    // One advance per step: a detector that reports on every frame, or a
    // report naming another step, must not queue more of them.
    if (advancePending_) return;
    now->isClear = true;
    advancePending_ = true;
    invokeAfter(time, [this] {
        advancePending_ = false;
        Next();
    });
}

void TutorialManager::ButtonSound() {
    if (auto* sounds = engine::SoundPlayer::current(engine())) sounds->play("ButtonSound");
}
