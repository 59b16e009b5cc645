/*
 * Starts a held-back scene load and lets it take over once the bar has filled by game time.
 */
#include "game/progress/Loading.h"

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"

#include <algorithm>

void Loading::onStart() {
    fillSpeed = std::clamp(fillSpeed, minFillSpeed, maxFillSpeed);
    startRoutine(StartLoading());
    if (imgLoadingFill) imgLoadingFill->setFillAmount(0);
}

engine::Routine Loading::StartLoading() {
    co_await engine::EndOfFrame{};
    async = engine().scenes().loadAsync(sceneName);
    async->allowSceneActivation = false;
}

void Loading::onUpdate() {
    if (!imgLoadingFill) return;
    if (imgLoadingFill->fillAmount() < 0.99f) {
        imgLoadingFill->setFillAmount(imgLoadingFill->fillAmount() + time().deltaTime * fillSpeed);
    } else {
        imgLoadingFill->setFillAmount(1);
        // Repeated every frame while the bar is full, so a load that was not yet pending is
        // released in a later frame.
        if (async) async->allowSceneActivation = true;
    }
}
