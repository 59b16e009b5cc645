// "Loading": a paced bar while the level loads behind it.

#include "content/Scenes.h"
#include "content/Sounds.h"
#include "content/Widgets.h"
#include "game/progress/Loading.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Button.h"

namespace content {

// Builds the loading screen: a camera with a plain background colour, a canvas with title, bar and
// tip, and a loader object that drives the bar. The widgets come first because the loader is
// handed the bar's fill image, and it stays inactive until that image and its fill speed are set.
void buildLoading(engine::Engine& engine) {
    auto& cameraObject = engine.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.addComponent<engine::Camera>().backgroundColor = engine::Color{0.06f, 0.08f, 0.11f, 1};
    auto& canvas = canvasObject(engine, "LoadingCanvas");
    label(canvas, "Title", "LOADING", 56, Place{{0.5f, 0.42f}, {0, 0}, {600, 80}}, engine::TextAnchor::MiddleCenter,
          palette::gold)
        .bold = true;
    auto& fillImage = bar(canvas, "Bar", Place{{0.5f, 0.55f}, {0, 0}, {640, 26}}, palette::gold);
    label(canvas, "Tip", "Tip: guided rockets follow your aim all the way to the target.", 24,
          Place{{0.5f, 0.68f}, {0, 0}, {1000, 40}}, engine::TextAnchor::MiddleCenter, palette::dim);

    auto& loaderObject = engine.createObject("Loading");
    // Held inactive while its fields are filled, so the component cannot start work before it has
    // an image to drive.
    loaderObject.setActive(false);
    auto& loader = loaderObject.addComponent<Loading>();
    loader.imgLoadingFill = fillImage;
    loader.fillSpeed = 0.4f; // about two and a half seconds
    loaderObject.setActive(true);
    addSceneSounds(engine, 0);
}

} // namespace content
