#pragma once
// The loading screen between the level selection and a level: loads the game
// scene in the background and fills a bar at a fixed pace of game time; the
// loaded scene may take over only once the bar is full, however early the load
// itself is ready. The bar stands still while the time scale is 0.

#include "platform/core/Component.h"
#include "platform/core/SceneManager.h"

#include <memory>
#include <string>

namespace engine {
class Image;
}

class Loading : public engine::Component {
public:
    // The range scene data may choose the pace from, in fill per game second.
    static constexpr float minFillSpeed = 0.01f;
    static constexpr float maxFillSpeed = 1.0f;

    engine::Ref<engine::Image> imgLoadingFill;
    float fillSpeed = 0.1f;

    void onStart() override;
    void onUpdate() override;

    engine::Routine StartLoading();

    // The pending background load; null until the first frame has ended.
    const std::shared_ptr<engine::AsyncLoad>& pendingLoad() const { return async; }

private:
    std::shared_ptr<engine::AsyncLoad> async;
    std::string sceneName = "MainScene";
};
