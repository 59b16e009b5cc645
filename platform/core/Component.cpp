/*
 * Allocates components, keeps tables about their classes and turns them on and off. Class ids
 * index two growing tables: one remembers which class derives from which, the other holds the
 * per-frame walks the engine looks up for its lists. A switch changes the component's flags, then
 * tells the engine, then calls the hook. Routines and delayed calls go to the engine with this
 * component as owner, so its removal ends them.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#if __has_include(<memory_resource>)
#include <memory_resource>
#endif

namespace engine {

#if __has_include(<memory_resource>)
namespace {
// Scene objects are made and removed on the main thread only. Never freed:
// components may die during static destruction.
std::pmr::unsynchronized_pool_resource& componentPool() {
    static auto* pool = new std::pmr::unsynchronized_pool_resource();
    return *pool;
}
} // namespace

void* Component::operator new(std::size_t size) { return componentPool().allocate(size, alignof(std::max_align_t)); }

// The pool needs the size the block was allocated with; the virtual destructor makes delete pass
// that of the real class, even through a base pointer.
void Component::operator delete(void* memory, std::size_t size) {
    componentPool().deallocate(memory, size, alignof(std::max_align_t));
}
#else
// A standard library without memory resources (the web build's) keeps
// components on the ordinary heap.
void* Component::operator new(std::size_t size) { return ::operator new(size); }

void Component::operator delete(void* memory, std::size_t size) { ::operator delete(memory, size); }
#endif

ComponentTypeId nextComponentTypeId() {
    // Ids start at 1, so the 0 that type_ begins with matches no class.
    static ComponentTypeId last = 0;
    return ++last;
}

bool Component::derives(ComponentTypeId from, ComponentTypeId to, const Component& sample,
                        bool (*test)(const Component&)) {
    // kinship[from][to]: 0 not asked yet, 1 derives, 2 does not.
    static std::vector<std::vector<std::uint8_t>> kinship;
    if (kinship.size() <= from) kinship.resize(from + 1);
    auto& row = kinship[from];
    // Asking class 5 about class 9 grows row 5 to ten entries, the new ones 0.
    if (row.size() <= to) row.resize(to + 1, 0);
    // One sample answers for its whole class, so the test runs once per pair of classes.
    if (row[to] == 0) row[to] = test(sample) ? 1 : 2;
    return row[to] == 1;
}

namespace {
std::vector<FrameHookWalks>& frameHookWalksByType() {
    static auto* walks = new std::vector<FrameHookWalks>(); // never freed, like the pool
    return *walks;
}
} // namespace

void Component::noteFrameHookWalks(ComponentTypeId type, const FrameHookWalks& walks) {
    auto& byType = frameHookWalksByType();
    if (byType.size() <= type) byType.resize(type + 1);
    byType[type] = walks;
}

FrameHookWalk Component::frameHookWalk(ComponentTypeId type, FrameHook hook) {
    // Unchecked index: a class's walks must be noted before its components reach the engine's
    // lists.
    return frameHookWalksByType()[type][hook];
}

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && object_->activeInHierarchy(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (destroyed_ || !object_->activeInHierarchy() || !created_) return;
    if (enabled && !live_) {
        // Set before the hook, so an onEnable that disables its own component still gets its
        // onDisable.
        live_ = true;
        engine().componentEnabled(*this);
        onEnable();
    } else if (!enabled && live_) {
        live_ = false;
        engine().componentDisabled(*this);
        onDisable();
    }
}

RoutineId Component::startRoutine(Routine routine) {
    if (destroyed_ || !object_->activeInHierarchy()) {
        Log::error("Routine couldn't be started because the object '{}' is inactive", object_->name());
        return 0;
    }
    return engine().routines().start(this, std::move(routine));
}

void Component::stopRoutine(RoutineId id) { engine().routines().stop(id); }
void Component::stopAllRoutines() { engine().routines().stopAll(this); }

void Component::invokeAfter(float seconds, std::function<void()> call) {
    engine().invokeAfter(*this, seconds, std::move(call));
}
void Component::cancelInvokes() { engine().cancelInvokes(*this); }

void Component::onMessage(std::string name, std::function<void(const MessageArg&)> handler) {
    // The owner pointer lets the engine erase these handlers when the component alone is removed.
    object_->handlers_.push_back({this, std::move(name), std::move(handler)});
}

bool Component::handlesMessage(std::string_view name) const { return object_->handles(*this, name); }

} // namespace engine
