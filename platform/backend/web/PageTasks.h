#pragma once
// Work the desktop does on a thread of its own, done in a browser as tasks
// of the page's event loop, between frames (a page has no threads without
// cross-origin isolation). A task whose owner is gone by then is dropped.

#include <functional>

namespace engine {

class PageTasks {
public:
    // Runs `task` soon, after the current frame, if `owner` still lives.
    static void post(const void* owner, std::function<void()> task);
    // `owner` is gone: its tasks still waiting do nothing.
    static void forget(const void* owner);
};

} // namespace engine
