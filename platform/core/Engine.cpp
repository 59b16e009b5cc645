#include "platform/core/Engine.h"

#include "platform/core/Log.h"
#include "platform/store/PrefsStore.h"

#include <algorithm>
#include <cmath>

namespace engine {

Engine::Engine(EngineConfig config) : config_(std::move(config)), random_(config_.seed) {
    time_.fixedDeltaTime = config_.fixedDeltaTime;
}

Engine::~Engine() {
    // Objects go first: their onDestroy may still talk to systems.
    for (GameObject* root : rootObjects()) destroyNow(*root);
    systems_.clear();
    // The store may outlive this engine (the app owns it).
    if (prefs_) prefs_->onWriteFailure({});
}

void Engine::setPrefs(PrefsStore* prefs) {
    if (prefs_) prefs_->onWriteFailure({});
    prefs_ = prefs;
    input_.useStore(prefs);
    if (prefs_) prefs_->onWriteFailure([this](const std::string& why) { saves_.failed("settings", why); });
}

void Engine::runHook(FrameHook hook) {
    HookList& list = lists_[hook];
    if (list.dirty && list.iterating == 0) list.compact(hook);
    ++list.iterating;
    // Components that join during the pass wait for the next one; they may
    // also lengthen the last run, hence the cut at `count`.
    const std::size_t count = list.components.size();
    const std::size_t runs = list.runs.size();
    std::size_t from = 0;
    for (std::size_t r = 0; r < runs; ++r) {
        const std::size_t to = std::min(list.runs[r].end, count);
        list.runs[r].walk(list.components, from, to);
        from = to;
    }
    --list.iterating;
}

// The game loop. Each step sees the results of the ones before it.
void Engine::frame(float realDeltaSeconds) {
    advanceClocks(realDeltaSeconds); // 1. real delta (clamped) and game delta = real x time scale
    readInput();                     // 2. device events become this frame's buttons, keys and axes
    if (covered()) {                 //    under a full-screen cover the game stands still
        coveredFrame();
        return;
    }
    runFixedSteps();                              // 3. physics at its fixed rate, with contact callbacks
    startNewComponents();                         // 4. onStart, once, before a component's first update
    runHook(UpdateHook);                          // 5. the game's per-frame work
    forEachSystem([](System& s) { s.onPoll(); }); // 6. UI presses, agents' moves, finished downloads (SystemOrder),
    scenes_.advanceLoads();                       //    background loads move on,
    routines_.resumeDue();                        //    routines whose wait is over resume,
    runDelayedCalls();                            //    then the delayed calls that are due
    runHook(LateUpdateHook);                      // 7. after everything moved: cameras follow, HUD reads
    forEachSystem([](System& s) { s.onLateFrame(); }); // render lists, then the sound backend
    if (video_) video_->render(*this);                 // 8. draw what the frame produced
    endOfFrame();                                      // 9. end-of-frame routines, removals, scene switches
}

void Engine::advanceClocks(float realDelta) {
    const float real = std::clamp(realDelta, 0.0f, time_.maximumDeltaTime);
    time_.unscaledDeltaTime = real;
    time_.unscaledTime += real;
    // Game time stands still under a cover; the time scale is left as it is.
    time_.deltaTime = covered() ? 0 : real * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.timeSinceLevelLoad += time_.deltaTime;
    ++time_.frameCount; // the only place the frame count moves
}

void Engine::readInput() {
    rawInput_.beginFrame();
    if (inputBackend_) {
        inputBackend_->poll(rawInput_);
        if (inputBackend_->quitRequested()) quitRequested_ = true;
    }
    input_.update(rawInput_, time_.unscaledDeltaTime);
}

void Engine::runFixedSteps() {
    const float frameDelta = time_.deltaTime;
    fixedAccumulator_ += frameDelta;
    // Never more steps than the longest allowed frame needs: a slow frame
    // must not snowball into slower ones.
    const int maxSteps =
        static_cast<int>(std::ceil(time_.maximumDeltaTime / std::max(time_.fixedDeltaTime, 1e-6f))) + 1;
    int steps = 0;
    while (fixedAccumulator_ + 1e-6f >= time_.fixedDeltaTime && steps < maxSteps) {
        time_.deltaTime = time_.fixedDeltaTime; // fixed updates see the step as their delta
        runHook(FixedUpdateHook);
        forEachSystem([this](System& s) { s.onFixedStep(time_.fixedDeltaTime); }); // physics and its contacts
        fixedAccumulator_ -= time_.fixedDeltaTime;
        ++steps;
    }
    if (steps == maxSteps) fixedAccumulator_ = 0;
    time_.deltaTime = frameDelta;
}

void Engine::startNewComponents() {
    // Components enabled by another's onStart start in this same pass.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].get();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->live_ || c->destroyed_) continue;
        c->started_ = true;
        c->onStart();
        if (c->live_ && !c->destroyed_) addToLists(*c);
    }
    startQueue_.clear();
}

void Engine::HookList::add(Component& c, FrameHook hook) {
    c.listSlot_[hook] = static_cast<int>(components.size());
    components.push_back(&c);
    extendRuns(components.size(), Component::frameHookWalk(c.type_, hook));
}

void Engine::HookList::extendRuns(std::size_t end, FrameHookWalk walk) {
    if (!runs.empty() && runs.back().walk == walk) runs.back().end = end;
    else runs.push_back({end, walk});
}

void Engine::HookList::compact(FrameHook hook) {
    // Squeezing keeps the order and can only merge runs: nothing is allocated.
    std::erase(components, nullptr);
    runs.clear();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        c.listSlot_[hook] = static_cast<int>(i);
        extendRuns(i + 1, Component::frameHookWalk(c.type_, hook));
    }
    dirty = false;
}

void Engine::componentEnabled(Component& c) {
    if (c.started_) {
        addToLists(c);
    } else if (!c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.emplace_back(&c);
    }
}

void Engine::componentDisabled(Component& c) { removeFromLists(c); }

void Engine::addToLists(Component& c) {
    for (int h = 0; h < FrameHookCount; ++h) {
        const auto hook = static_cast<FrameHook>(h);
        if (c.listSlot_[hook] < 0 && Component::frameHookWalk(c.type_, hook)) lists_[hook].add(c, hook);
    }
}

void Engine::removeFromLists(Component& c) {
    for (int h = 0; h < FrameHookCount; ++h) {
        if (c.listSlot_[h] < 0) continue;
        lists_[h].components[static_cast<std::size_t>(c.listSlot_[h])] = nullptr;
        c.listSlot_[h] = -1;
        lists_[h].dirty = true;
    }
}

void Engine::invokeAfter(Component& owner, float seconds, std::function<void()> call) {
    delayedCalls_.push_back({Ref<Component>(&owner), static_cast<double>(time_.time) + seconds, std::move(call)});
}

void Engine::cancelInvokes(const Component& owner) {
    for (auto& d : delayedCalls_)
        if (d.owner.get() == &owner) d.owner.reset();
}

void Engine::runDelayedCalls() {
    const std::size_t count = delayedCalls_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!delayedCalls_[i].owner || time_.time < delayedCalls_[i].at) continue;
        auto call = std::move(delayedCalls_[i].call);
        delayedCalls_[i].owner.reset();
        call(); // may add delayed calls: they wait for a later frame
    }
    std::erase_if(delayedCalls_, [](const DelayedCall& d) { return !d.owner; });
}

// The frame under a full-screen cover: the cover counts down and takes the
// pointer (it is the top-most widget), the UI and the systems' outside work
// (ad loads, downloads) go on, the picture and the sound follow; nothing of
// the game runs, so no key or pad button reaches it, and a scene switch asked
// for waits until the cover goes.
void Engine::coveredFrame() {
    for (std::size_t i = 0; i < covers_.size(); ++i)
        if (Component* cover = covers_[i].get(); cover && cover->isActiveAndEnabled()) cover->onUpdate();
    forEachSystem([](System& s) { s.onPoll(); });
    forEachSystem([](System& s) { s.onLateFrame(); });
    if (video_) video_->render(*this);
    destroyPending();
}

void Engine::addCover(Component& cover) {
    if (std::none_of(covers_.begin(), covers_.end(), [&](const Ref<Component>& c) { return c.get() == &cover; }))
        covers_.emplace_back(&cover);
    // The pointer is the player's again, to reach the cover's buttons.
    if (rawInput_.pointerLocked) {
        setPointerLocked(false);
        coverFreedPointer_ = true;
    }
}

void Engine::removeCover(Component& cover) {
    std::erase_if(covers_, [&](const Ref<Component>& c) { return !c || c.get() == &cover; });
    // The mouse look the cover took is given back with the game.
    if (coverFreedPointer_ && covers_.empty()) {
        coverFreedPointer_ = false;
        setPointerLocked(true);
    }
}

void Engine::setPointerLocked(bool locked) {
    if (inputBackend_) inputBackend_->setPointerLocked(locked);
    rawInput_.pointerLocked = locked;
}

bool Engine::covered() const {
    return std::any_of(covers_.begin(), covers_.end(),
                       [](const Ref<Component>& c) { return c && c->isActiveAndEnabled(); });
}

void Engine::endOfFrame() {
    routines_.resumeEndOfFrame();
    for (auto& d : delayedDestroys_)
        if (d.object && time_.time >= d.at) destroy(*d.object);
    std::erase_if(delayedDestroys_, [this](const DelayedDestroy& d) { return !d.object || time_.time >= d.at; });
    destroyPending();
    if (!covered()) scenes_.applyPending(); // a cover that came up this frame holds the switch back
}

GameObject& Engine::createObject(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    ref.slot_ = objects_.size();
    objects_.push_back(std::move(object));
    byName_.add(ref, ref.name_, ref.nameSlot_);
    byTag_.add(ref, ref.tag_, ref.tagSlot_);
    if (parent) ref.transform().setParent(parent, false);
    ref.refreshActive();
    return ref;
}

GameObject& Engine::instantiate(const Template& t, const Vec3& position, const Quat& rotation, Transform* parent,
                                const std::string& name) {
    // The tree is built inactive and placed before any component wakes up, so
    // onCreate already sees the final pose.
    GameObject& root = createObject(name);
    root.setActive(false);
    if (parent) root.transform().setParent(parent, false);
    if (t.build) t.build(root);
    root.transform().setPosition(position);
    root.transform().setRotation(rotation);
    root.setActive(t.active);
    return root;
}

GameObject* Engine::instantiate(const std::string& templateName, const Vec3& position, const Quat& rotation,
                                Transform* parent) {
    auto t = resources_.get<Template>(templateName);
    if (!t) {
        Log::error("No template named '{}'", templateName);
        return nullptr;
    }
    return &instantiate(*t, position, rotation, parent, templateName);
}

void Engine::destroy(GameObject& object, float delaySeconds) {
    if (delaySeconds > 0) {
        delayedDestroys_.push_back({Ref<GameObject>(&object), static_cast<double>(time_.time) + delaySeconds});
        return;
    }
    if (object.destroyPending_) return;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroyPending_ = true;
        for (Transform* c : o->transform().children()) stack.push_back(&c->gameObject());
    }
    destroyQueue_.emplace_back(&object);
}

void Engine::destroy(Component& component) {
    if (component.destroyed_) return;
    componentDestroyQueue_.emplace_back(&component);
}

void Engine::destroyPending() {
    // A removal may ask for more removals; they happen in this same pass.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        auto components = std::exchange(componentDestroyQueue_, {});
        for (auto& c : components)
            if (c) destroyComponentNow(*c);
        auto objects = std::exchange(destroyQueue_, {});
        for (auto& o : objects)
            if (o) destroyNow(*o);
    }
}

void Engine::destroyComponentNow(Component& c) {
    if (c.live_) {
        c.live_ = false;
        componentDisabled(c);
        c.onDisable();
    }
    if (c.created_) c.onDestroy();
    c.destroyed_ = true;
    routines_.stopAll(&c);
    cancelInvokes(c);
    std::erase_if(c.object_->handlers_, [&](const auto& h) { return h.owner == &c; });
    auto& list = c.object_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void Engine::destroyNow(GameObject& object) {
    std::vector<GameObject*> tree;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        tree.push_back(o);
        for (auto it = o->transform().children().rbegin(); it != o->transform().children().rend(); ++it)
            stack.push_back(&(*it)->gameObject());
    }
    for (GameObject* o : tree) {
        o->destroyPending_ = true;
        if (o->activeInHierarchy_) {
            o->activeInHierarchy_ = false;
            o->deactivateComponents();
        }
    }
    for (GameObject* o : tree)
        for (auto& c : o->components_) {
            if (c->created_ && !c->destroyed_) c->onDestroy();
            c->destroyed_ = true;
            routines_.stopAll(c.get());
            cancelInvokes(*c);
        }
    object.transform().detachFromParent();
    // Children after parents: erase from the table last-made first.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* o = *it;
        const std::size_t slot = o->slot_;
        if (slot >= objects_.size() || objects_[slot].get() != o) continue;
        byName_.remove(*o, o->name_, o->nameSlot_);
        byTag_.remove(*o, o->tag_, o->tagSlot_);
        std::unique_ptr<GameObject> doomed = std::move(objects_[slot]);
        if (slot + 1 != objects_.size()) {
            objects_[slot] = std::move(objects_.back());
            objects_[slot]->slot_ = slot;
        }
        objects_.pop_back();
        doomed->transform_.children_.clear();
        doomed->transform_.parent_ = nullptr;
    }
}

void Engine::keepAcrossLoads(GameObject& object) {
    if (object.transform().parent()) object.transform().setParent(nullptr);
    if (!isKeptAcrossLoads(object)) kept_.emplace_back(&object);
}

bool Engine::isKeptAcrossLoads(const GameObject& object) const {
    return std::any_of(kept_.begin(), kept_.end(), [&](const Ref<GameObject>& k) { return k.get() == &object; });
}

void Engine::unloadSceneObjects() {
    std::erase_if(kept_, [](const Ref<GameObject>& k) { return !k; });
    for (GameObject* root : rootObjects())
        if (!isKeptAcrossLoads(*root)) destroyNow(*root);
    destroyQueue_.clear();
}

std::vector<GameObject*> Engine::rootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_)
        if (!o->transform().parent()) roots.push_back(o.get());
    return roots;
}

GameObject* Engine::find(std::string_view name) const {
    for (GameObject* o : byName_.under(name))
        if (o->activeInHierarchy() && !o->destructionPending()) return o;
    return nullptr;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    for (GameObject* o : byTag_.under(tag))
        if (o->activeInHierarchy() && !o->destructionPending()) return o;
    return nullptr;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    forEachWithTag(tag, [&](GameObject& o) { found.push_back(&o); });
    return found;
}

} // namespace engine
