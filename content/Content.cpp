#include "content/Content.h"

#include "content/Advertising.h"
#include "content/Demo.h"
#include "content/Menus.h"
#include "content/Settings.h"
#include "content/Widgets.h"
#include "game/progress/SaveNotice.h"
#include "content/Scenes.h"
#include "platform/core/GameSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/ExecutablePath.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/localization/Localization.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace content {
namespace {

struct SceneEntry {
    const char* name;
    void (*build)(engine::Engine&);
};

// Build order: index 0 is what a normal start opens, and what the menus'
// main-menu action returns to.
constexpr SceneEntry scenes[] = {
    {"MainMenu", buildMainMenu}, {"LevelSelection", buildLevelSelection},
    {"Loading", buildLoading},   {"MainScene", buildMainScene},
    {"Tutorial", buildTutorial}, {"Showcase", buildShowcase},
};

} // namespace

// An installed game keeps its files at a fixed place relative to its
// executable; a build run from its build directory reads the source tree.
std::filesystem::path contentDirectory() {
    if (const char* dir = std::getenv("BRASMOOR_CONTENT_DIR"); dir && *dir) return dir;
    if (const auto exeDir = engine::executableDirectory(); !exeDir.empty()) {
        const auto installed = (exeDir / BRASMOOR_INSTALLED_CONTENT).lexically_normal();
        std::error_code ec;
        if (std::filesystem::is_directory(installed / "texts", ec)) return installed;
    }
    return std::filesystem::path(BRASMOOR_SOURCE_DIR) / "data";
}

void registerContent(engine::Engine& engine) {
    addGameSettings(engine);
    registerMenusTemplate(engine);
    registerAdsConfigSource(engine, contentDirectory());
    const auto texts = contentDirectory() / "texts" / "en.json";
    if (!engine.system<engine::Localization>().loadFile(texts))
        engine::Log::warning("Content: no texts at {}; terms show as they are", texts.string());
    for (const auto& scene : scenes) engine.scenes().registerScene(scene.name, scene.build);
}

void addSaveNotice(engine::Engine& engine) {
    // Above every screen and ad, so a player who lost progress learns it wherever they are.
    auto& canvas = canvasObject(engine, "SaveNoticeCanvas", 1000);
    auto& banner = panel(canvas, "pnlSaveNotice", palette::warn, Place{{0.5f, 0}, {0, 22}, {1280, 44}}).gameObject();
    auto& notice = canvas.addComponent<SaveNotice>();
    notice.banner = banner;
    notice.line = label(banner, "txtSaveNotice", "", 22, fill);
    banner.setActive(false);
    engine.keepAcrossLoads(canvas);
}

std::string firstScene() { return scenes[0].name; }

std::vector<std::string> sceneNames() {
    std::vector<std::string> names;
    for (const auto& scene : scenes) names.push_back(scene.name);
    return names;
}

void startDemo(engine::Engine& engine) { addDemoPlayer(engine); }

} // namespace content
