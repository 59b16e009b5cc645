/*
 * Keeps the lists of enabled render components and steps the emitters late in the frame.
 * Components add and remove themselves, and the lists hold plain pointers, so a component has to
 * leave before it is destroyed. The camera order is cached and checked against the live list on
 * each request.
 */
#include "platform/render/RenderWorld.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/FarModel.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"

#include <algorithm>

namespace engine {

const std::vector<Camera*>& RenderWorld::camerasByDepth() const {
    // The list is compared first: only when it matches are the saved depths known to line up with
    // it index by index.
    bool same = sortedFrom_ == cameras_;
    for (std::size_t i = 0; same && i < cameras_.size(); ++i) same = sortedDepths_[i] == cameras_[i]->depth;
    if (same) return camerasByDepth_;
    sortedFrom_ = cameras_;
    sortedDepths_.clear();
    for (const Camera* c : cameras_) sortedDepths_.push_back(c->depth);
    camerasByDepth_ = cameras_;
    std::stable_sort(camerasByDepth_.begin(), camerasByDepth_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return camerasByDepth_;
}

// Both long lists leave by swap-and-pop: each entry knows its slot.
template <class T>
void RenderWorld::addToSlot(std::vector<T*>& list, T& c) {
    c.renderSlot_ = list.size();
    list.push_back(&c);
}

template <class T>
void RenderWorld::removeFromSlot(std::vector<T*>& list, T& c) {
    const std::size_t slot = c.renderSlot_;
    // The slot number is not reset on leaving, so the pointer check is what tells a listed
    // component from one already removed.
    if (slot >= list.size() || list[slot] != &c) return; // not listed
    list[slot] = list.back();
    list[slot]->renderSlot_ = slot;
    list.pop_back();
}

void RenderWorld::add(MeshRenderer& c) { addToSlot(meshRenderers_, c); }
void RenderWorld::remove(MeshRenderer& c) { removeFromSlot(meshRenderers_, c); }
void RenderWorld::add(FarModel& c) { addToSlot(farModels_, c); }
void RenderWorld::remove(FarModel& c) { removeFromSlot(farModels_, c); }

Camera* RenderWorld::mainCamera() const {
    for (Camera* c : cameras_)
        if (c->gameObject().compareTag("MainCamera")) return c;
    // No tagged camera: the lowest depth wins, the first enabled on a tie, and null comes back
    // when there are no cameras.
    Camera* best = nullptr;
    for (Camera* c : cameras_)
        if (!best || c->depth < best->depth) best = c;
    return best;
}

void RenderWorld::onLateFrame() {
    const float dt = engine_.time().deltaTime;
    // A copy (reused from frame to frame): a particle system's object may be
    // disabled by game code later this frame.
    simulating_.assign(emitters_.begin(), emitters_.end());
    for (ParticleEmitter* e : simulating_) e->simulate(dt);
}

} // namespace engine
