#include "game/play/CutSceneManager.h"

#include "platform/core/GameObject.h"

void CutSceneManager::onStart() {
    OnStart.Invoke();
    if (timeBased) Complete(time);
}

void CutSceneManager::Complete(float t) {
    if (completeOnDisable) startRoutine(Deactivate(t));
    else startRoutine(Completed(t));
}

engine::Routine CutSceneManager::Deactivate(float t) {
    co_await engine::WaitRealSeconds{t};
    // Disabling is what completes it (onDisable), so a scene that hides the
    // object earlier completes it just the same.
    gameObject().setActive(false);
}

engine::Routine CutSceneManager::Completed(float t) {
    co_await engine::WaitRealSeconds{t};
    OnComplete.Invoke();
}

void CutSceneManager::onDisable() {
    if (completeOnDisable) OnComplete.Invoke();
}
