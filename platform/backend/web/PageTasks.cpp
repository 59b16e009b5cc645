#include "platform/backend/web/PageTasks.h"

#include <emscripten/emscripten.h>

#include <map>

namespace engine {

namespace {

// Each owner's generation: a task of an owner forgotten, or of an earlier
// owner at the same address, finds another number.
std::map<const void*, unsigned long>& generations() {
    static std::map<const void*, unsigned long> all;
    return all;
}
unsigned long nextGeneration = 1;

struct Task {
    const void* owner;
    unsigned long generation;
    std::function<void()> run;
};

} // namespace

void PageTasks::post(const void* owner, std::function<void()> task) {
    auto [at, added] = generations().try_emplace(owner, nextGeneration);
    if (added) ++nextGeneration;
    emscripten_async_call(
        [](void* pending) {
            Task* t = static_cast<Task*>(pending);
            const auto at = generations().find(t->owner);
            if (at != generations().end() && at->second == t->generation) t->run();
            delete t;
        },
        new Task{owner, at->second, std::move(task)}, 0);
}

void PageTasks::forget(const void* owner) { generations().erase(owner); }

} // namespace engine
