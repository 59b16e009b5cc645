#pragma once
// The engine context: the objects of the running scene, the clocks, the
// routines, the scenes, the resources, the input layer and the backends.
// Everything the game needs is reached through a component's engine().
//
// Engine::frame is the game loop; its steps and their order are listed there.

#include "platform/core/Backends.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectIndex.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneManager.h"
#include "platform/core/System.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/input/InputAxes.h"
#include "platform/store/SaveHealth.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class PrefsStore;
class AudioBackend;

struct EngineConfig {
    std::uint64_t seed = 1;
    std::filesystem::path dataDirectory;
    float fixedDeltaTime = 0.02f;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // One frame of the game, `realDeltaSeconds` after the previous one.
    void frame(float realDeltaSeconds);

    // Objects.
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    GameObject* instantiate(const std::string& templateName, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    GameObject& instantiate(const Template& t, const Vec3& position, const Quat& rotation, Transform* parent = nullptr,
                            const std::string& name = "");
    // Removed at the end of this frame, or after `delaySeconds` of game time.
    void destroy(GameObject& object, float delaySeconds = 0);
    void destroy(Component& component);
    void keepAcrossLoads(GameObject& object);
    bool isKeptAcrossLoads(const GameObject& object) const;

    // Active objects only, like a player would see them.
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // The same objects without making a list; `visit` must not create,
    // remove, rename or retag objects.
    template <class F>
    void forEachWithTag(std::string_view tag, F&& visit) const;
    template <class T>
    T* findObjectOfType() const;
    template <class T>
    std::vector<T*> findObjectsOfType() const;
    std::size_t objectCount() const { return objects_.size(); }
    std::vector<GameObject*> rootObjects() const;

    // Services.
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Resources& resources() { return resources_; }
    SceneManager& scenes() { return scenes_; }
    RoutineScheduler& routines() { return routines_; }
    InputAxes& input() { return input_; }
    InputState& rawInput() { return rawInput_; }
    PrefsStore* prefs() const { return prefs_; }
    // The player's input bindings are kept in the store, so they come with
    // it; its failed writes count among the run's failed saves.
    void setPrefs(PrefsStore* prefs);
    SaveHealth& saves() { return saves_; }
    const SaveHealth& saves() const { return saves_; }
    const std::filesystem::path& dataDirectory() const { return config_.dataDirectory; }

    template <class T>
    T& system();
    template <class T>
    T* findSystem() const;

    void setVideo(VideoBackend* video) { video_ = video; }
    void setInputBackend(InputBackend* input) { inputBackend_ = input; }
    void setAudio(AudioBackend* audio) { audio_ = audio; }
    VideoBackend* video() const { return video_; }
    AudioBackend* audio() const { return audio_; }
    InputBackend* inputBackend() const { return inputBackend_; }
    Vec2 screenSize() const { return video_ ? video_->screenSize() : Vec2{1280, 720}; }

    // A full-screen cover (an ad) stops the game under it, as a phone stops
    // an app it covers: game time, physics, updates, routines, delayed calls
    // and scene switches wait, and the pointer is freed (and locked again
    // when the last cover goes, if it was locked for mouse look). Only the cover's
    // own onUpdate runs, in real time, with the UI's pointer presses (the
    // cover lies on top); the devices reach nothing else. A cover joins when
    // enabled and leaves when disabled or removed.
    void addCover(Component& cover);
    void removeCover(Component& cover);
    bool covered() const;

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Calls in game time, owned by a component (see Component::invokeAfter).
    void invokeAfter(Component& owner, float seconds, std::function<void()> call);
    void cancelInvokes(const Component& owner);

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;

    // The components that have one per-frame hook, in the order they joined
    // (null where one left during a pass), cut into runs of neighbours of
    // one class: a pass makes one call per run, and that call reaches each
    // component's hook directly, so a crowd of one kind costs a plain loop.
    struct HookList {
        struct Run {
            std::size_t end; // the run starts where the one before it ends
            FrameHookWalk walk;
        };
        std::vector<Component*> components;
        std::vector<Run> runs;
        bool dirty = false; // holds nulls to squeeze out before the next pass
        int iterating = 0;  // passes under way

        void add(Component& c, FrameHook hook);
        void compact(FrameHook hook);
        void extendRuns(std::size_t end, FrameHookWalk walk);
    };

    // Systems in SystemOrder, whatever order they were made in.
    template <class F>
    void forEachSystem(F&& hook);
    void advanceClocks(float realDelta);
    void readInput();
    void runFixedSteps();
    void startNewComponents();
    void runHook(FrameHook hook);
    void runDelayedCalls();
    void endOfFrame();
    void coveredFrame();
    void setPointerLocked(bool locked);

    void componentEnabled(Component& c);
    void componentDisabled(Component& c);
    void addToLists(Component& c);
    void removeFromLists(Component& c);
    void destroyNow(GameObject& object);
    void destroyComponentNow(Component& c);
    void destroyPending();
    void unloadSceneObjects();

    EngineConfig config_;
    Time time_;
    Random random_;
    Resources resources_;
    RoutineScheduler routines_{time_};
    SceneManager scenes_{*this};
    InputAxes input_;
    InputState rawInput_;
    PrefsStore* prefs_ = nullptr;
    SaveHealth saves_;
    VideoBackend* video_ = nullptr;
    InputBackend* inputBackend_ = nullptr;
    AudioBackend* audio_ = nullptr;
    bool quitRequested_ = false;
    float fixedAccumulator_ = 0;

    std::vector<std::unique_ptr<GameObject>> objects_;
    ObjectIndex byName_{[](GameObject& o) -> std::size_t& { return o.nameSlot_; }};
    ObjectIndex byTag_{[](GameObject& o) -> std::size_t& { return o.tagSlot_; }};
    HookList lists_[FrameHookCount];
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Component>> covers_;
    bool coverFreedPointer_ = false;

    struct DelayedCall {
        Ref<Component> owner;
        double at;
        std::function<void()> call;
    };
    std::vector<DelayedCall> delayedCalls_;
    struct DelayedDestroy {
        Ref<GameObject> object;
        double at;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<Ref<GameObject>> kept_;

    struct SystemEntry {
        std::type_index type;
        SystemOrder order;
        std::unique_ptr<System> system;
    };
    std::vector<SystemEntry> systems_; // in frame order, one system per place
};

template <class F>
void Engine::forEachWithTag(std::string_view tag, F&& visit) const {
    for (GameObject* o : byTag_.under(tag))
        if (o->activeInHierarchy() && !o->destructionPending()) visit(*o);
}

template <class F>
void Engine::forEachSystem(F&& hook) {
    // By index: a hook may make another system.
    for (std::size_t i = 0; i < systems_.size(); ++i) hook(*systems_[i].system);
}

template <class T>
T* Engine::findObjectOfType() const {
    for (const auto& o : objects_)
        if (o->activeInHierarchy() && !o->destructionPending())
            if (auto c = o->getComponent<T>()) return c;
    return nullptr;
}

template <class T>
std::vector<T*> Engine::findObjectsOfType() const {
    std::vector<T*> found;
    for (const auto& o : objects_)
        if (o->activeInHierarchy() && !o->destructionPending())
            for (auto c : o->getComponents<T>()) found.push_back(c);
    return found;
}

template <class T>
T& Engine::system() {
    if (auto found = findSystem<T>()) return *found;
    static_assert(std::is_same_v<decltype(T::frameOrder), const SystemOrder>, "a system names its place in the frame");
    auto made = std::make_unique<T>(*this);
    T& ref = *made;
    const auto at =
        std::find_if(systems_.begin(), systems_.end(), [](const SystemEntry& e) { return e.order > T::frameOrder; });
    systems_.insert(at, SystemEntry{std::type_index(typeid(T)), T::frameOrder, std::move(made)});
    return ref;
}

template <class T>
T* Engine::findSystem() const {
    for (const auto& e : systems_)
        if (e.type == std::type_index(typeid(T))) return static_cast<T*>(e.system.get());
    return nullptr;
}

} // namespace engine
