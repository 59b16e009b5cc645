#pragma once
// Scenes by name and build index. Each scene is a builder function that
// creates the scene's objects; a load replaces every object not kept across
// loads. Loads happen at the end of the frame that asked for them.

#include "platform/core/Event.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Engine;

// A background load: progress climbs to 0.9 and waits there while
// allowSceneActivation is false; once allowed, the switch happens at the end
// of the frame and isDone turns true.
struct AsyncLoad {
    float progress = 0;
    bool allowSceneActivation = true;
    bool isDone = false;
    std::string sceneName;
};

class SceneManager {
public:
    using Builder = std::function<void(Engine&)>;

    explicit SceneManager(Engine& engine) : engine_(engine) {}

    // Build indexes follow the order of registration, from 0.
    void registerScene(std::string name, Builder builder);
    bool hasScene(const std::string& name) const;
    std::optional<int> buildIndexOf(const std::string& name) const;
    std::size_t sceneCount() const { return scenes_.size(); }

    bool load(const std::string& name);
    bool load(int buildIndex);
    bool reload() { return load(activeName_); }
    std::shared_ptr<AsyncLoad> loadAsync(const std::string& name);
    // Builds a scene now, outside the frame: for start-up and tests.
    bool loadImmediately(const std::string& name);

    const std::string& activeSceneName() const { return activeName_; }
    int activeSceneIndex() const { return activeIndex_; }

    Event<const std::string&> sceneUnloaded; // the old scene's name, before the new one is built
    Event<const std::string&> sceneLoaded;   // the new scene's name, once built

private:
    friend class Engine;
    struct Entry {
        std::string name;
        Builder builder;
    };
    void advanceLoads(); // once per frame
    void applyPending(); // at the end of the frame
    void switchTo(std::size_t index);

    Engine& engine_;
    std::vector<Entry> scenes_;
    std::string activeName_;
    int activeIndex_ = -1;
    std::optional<std::size_t> pending_;
    std::vector<std::shared_ptr<AsyncLoad>> asyncLoads_;
};

} // namespace engine
