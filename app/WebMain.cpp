// The `brasmoor` page's program: the same game as the desktop's, its frames
// called by the browser once per display refresh (as fast as it runs them,
// for a test whose address asks with `fast`). The page (app/web/) passes
// the address's query as the command line, keeps the data directory in the
// browser's storage and shows what the game asks for.

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/store/DataDirectory.h"
#include "platform/store/PrefsStore.h"
#include "platform/store/SaveHealth.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include <malloc.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<GameRun> run;
bool unsaved = false;
bool fast = false; // the address asked for frames as fast as the browser runs them (a test's)

// SDL sets the loop's timing whenever the swap interval (the vsync setting)
// is set, so fast frames are asked for again after a frame that set it.
void keepFast() {
    int mode = 0, value = 0;
    emscripten_get_main_loop_timing(&mode, &value);
    if (mode != EM_TIMING_SETIMMEDIATE) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
}

// Files live in memory until handed to the browser's storage: after every
// frame that saved, so a closed tab loses nothing the game saved.
void handOverSaves() {
    if (!unsaved) return;
    unsaved = false;
    EM_ASM({ Module.brasmoorPersist(); });
}

void frame() {
    const bool going = run->frame(false);
    if (fast) keepFast();
    // The page's figures time the frames drawn, the browser's own drawing included.
    EM_ASM({ if (Module.brasmoorFrame) Module.brasmoorFrame($0); }, run->framesDrawn());
    handOverSaves();
    if (going) return;
    const int status = run->finish();
    run.reset();
    handOverSaves();
    emscripten_cancel_main_loop();
    EM_ASM({ Module.brasmoorEnded($0); }, status);
}

} // namespace

// What the page's tests and a player's console can ask of the running game.
extern "C" {

// The object of that name as JSON: active, its world position, its
// rectangle on the canvas in canvas pixels (UI elements) and the text it or
// its first child shows; "null" when there is none.
EMSCRIPTEN_KEEPALIVE const char* brasmoor_object(const char* name) {
    static std::string answer;
    answer = "null";
    engine::GameObject* object = run ? run->engine().find(name) : nullptr;
    if (!object) return answer.c_str();
    nlohmann::json o;
    o["active"] = object->activeInHierarchy();
    const auto p = object->transform().position();
    o["position"] = {p.x, p.y, p.z};
    if (auto* rect = object->getComponent<engine::RectTransform>()) {
        const engine::ScreenRect r = rect->screenRect();
        o["rect"] = {r.x, r.y, r.width, r.height};
    }
    if (auto* text = object->getComponentInChildren<engine::Text>()) o["text"] = text->text;
    answer = o.dump();
    return answer.c_str();
}

// The browser would not keep the saved files (its storage is full, or the
// player refused it): told on screen as any failed save is.
EMSCRIPTEN_KEEPALIVE void brasmoor_storage_failed(const char* why) {
    if (run) run->engine().saves().failed("progress and settings", why);
}

// Sets a stored whole number (the level to start at, for one), saved at once.
EMSCRIPTEN_KEEPALIVE void brasmoor_set_int(const char* key, int value) {
    if (run && run->engine().prefs()) run->engine().prefs()->setInt(key, value);
}

// The bytes the game's allocator has handed out and not taken back: the
// wasm memory itself only ever grows, so a leak shows here long before it.
EMSCRIPTEN_KEEPALIVE double brasmoor_heap_in_use() { return static_cast<double>(mallinfo().uordblks); }

// Sets a stored number with a fraction (a fixed render scale, for one).
EMSCRIPTEN_KEEPALIVE void brasmoor_set_float(const char* key, float value) {
    if (run && run->engine().prefs()) run->engine().prefs()->setFloat(key, value);
}
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParsedCommandLine parsed = parseCommandLine(args);
    if (!parsed.error.empty()) {
        std::cerr << "brasmoor: " << parsed.error << std::endl;
        EM_ASM({ Module.brasmoorEnded(2); });
        return 2;
    }
    // The page has no environment of its own: `?verbose` in its address, or warnings and errors.
    std::string problem;
    engine::Log::setThreshold(logThreshold(parsed.line, nullptr, problem));
    // The content and the font are packed at these places of the page's files.
    setenv("BRASMOOR_CONTENT_DIR", "/content", 0);
    engine::DataDirectory::setSavedListener([] { unsaved = true; });
    int status = 0;
    run = GameRun::start(parsed.line, std::cout, std::cerr, status);
    if (!run) {
        EM_ASM({ Module.brasmoorEnded($0); }, status);
        return status;
    }
    fast = EM_ASM_INT({ return Module.brasmoorFast ? 1 : 0; });
    emscripten_set_main_loop(frame, 0, false);
    if (fast) keepFast();
    return 0;
}
