/*
 * Queues scene changes and carries them out in one place. The load calls only record a build index
 * in pending_, a single slot, so the last request before applyPending wins; async loads reach the
 * same slot through advanceLoads once they are ready and allowed. applyPending empties the slot
 * and hands the index to switchTo, which loadImmediately calls directly.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace engine {

void SceneManager::registerScene(std::string name, Builder builder) {
    scenes_.push_back({std::move(name), std::move(builder)});
}

bool SceneManager::hasScene(const std::string& name) const { return buildIndexOf(name).has_value(); }

// When two scenes share a name, the lookup gives the one registered first.
std::optional<int> SceneManager::buildIndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return static_cast<int>(i);
    return std::nullopt;
}

bool SceneManager::load(const std::string& name) {
    const auto index = buildIndexOf(name);
    if (!index) {
        Log::error("Scene '{}' couldn't be loaded: it is not registered", name);
        return false;
    }
    pending_ = static_cast<std::size_t>(*index);
    return true;
}

bool SceneManager::load(int buildIndex) {
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= scenes_.size()) {
        Log::error("Scene with build index {} couldn't be loaded: no such scene", buildIndex);
        return false;
    }
    pending_ = static_cast<std::size_t>(buildIndex);
    return true;
}

std::shared_ptr<AsyncLoad> SceneManager::loadAsync(const std::string& name) {
    auto load = std::make_shared<AsyncLoad>();
    load->sceneName = name;
    if (!hasScene(name)) {
        Log::error("Scene '{}' couldn't be loaded: it is not registered", name);
        // An unknown name still yields a handle, but it is not queued, so advanceLoads leaves its
        // progress at 0.
        return load;
    }
    asyncLoads_.push_back(load);
    return load;
}

bool SceneManager::loadImmediately(const std::string& name) {
    const auto index = buildIndexOf(name);
    if (!index) {
        Log::error("Scene '{}' couldn't be loaded: it is not registered", name);
        return false;
    }
    switchTo(static_cast<std::size_t>(*index));
    return true;
}

void SceneManager::advanceLoads() {
    for (auto& load : asyncLoads_) {
        // Building is instant here; the climb gives a loading bar something
        // to show and keeps the switch behind its gate as callers expect.
        load->progress = std::min(0.9f, load->progress + 0.3f);
        // Progress goes 0.3, 0.6, 0.9, so a load is ready on its third call. If several are ready,
        // the last in the list sets the index, replacing one left by load.
        if (load->progress >= 0.9f && load->allowSceneActivation) pending_ = *buildIndexOf(load->sceneName);
    }
}

void SceneManager::applyPending() {
    if (!pending_) return;
    const std::size_t index = *pending_;
    // Cleared before the switch, so a load requested by the builder or a listener stays pending
    // for the next call.
    pending_.reset();
    switchTo(index);
    for (auto& load : asyncLoads_)
        if (load->sceneName == scenes_[index].name && load->allowSceneActivation && load->progress >= 0.9f) {
            load->progress = 1;
            load->isDone = true;
        }
    std::erase_if(asyncLoads_, [](const auto& l) { return l->isDone; });
}

void SceneManager::switchTo(std::size_t index) {
    const std::string oldName = activeName_;
    // The old objects go while activeName_ still names their scene. An empty name, as before the
    // first load, skips the event.
    engine_.unloadSceneObjects();
    if (!oldName.empty()) sceneUnloaded.invoke(oldName);
    activeName_ = scenes_[index].name;
    activeIndex_ = static_cast<int>(index);
    engine_.time().timeSinceLevelLoad = 0;
    const auto builder = scenes_[index].builder; // a builder may register scenes
    if (builder) builder(engine_);
    engine_.forEachSystem([](System& s) { s.onSceneLoaded(); });
    sceneLoaded.invoke(activeName_);
}

} // namespace engine
