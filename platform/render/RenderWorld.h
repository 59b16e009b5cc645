#pragma once
// The registry of everything drawable in the running scene. Render
// components join when enabled (object active and component enabled) and
// leave when disabled, so the video backend walks these lists and never the
// whole object table. Also simulates particles once per frame.

#include "platform/core/System.h"

#include <cstddef>
#include <vector>

namespace engine {

class Engine;
class Camera;
class MeshRenderer;
class FarModel;
class Light;
class ParticleEmitter;
class LineRenderer;
class SpriteRenderer;
class TextMesh3D;

class RenderWorld : public System {
public:
    static constexpr SystemOrder frameOrder = SystemOrder::Render;
    explicit RenderWorld(Engine& engine) : engine_(engine) {}

    // Enabled cameras sorted by depth (lowest drawn first), ties in order of enabling.
    const std::vector<Camera*>& camerasByDepth() const;
    // See Camera::main.
    Camera* mainCamera() const;

    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_; }
    const std::vector<FarModel*>& farModels() const { return farModels_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<ParticleEmitter*>& particleEmitters() const { return emitters_; }
    const std::vector<LineRenderer*>& lineRenderers() const { return lines_; }
    const std::vector<SpriteRenderer*>& spriteRenderers() const { return sprites_; }
    const std::vector<TextMesh3D*>& textMeshes() const { return texts_; }

    // Called by the components themselves.
    void add(Camera& c) { cameras_.push_back(&c); }
    void remove(Camera& c) { erase(cameras_, &c); }
    // Mesh renderers are the long list (every part of every model) and are
    // drawn depth-tested in any order: each knows its slot, and leaving
    // moves the last one into it.
    void add(MeshRenderer& c);
    void remove(MeshRenderer& c);
    // Drawn in any order too, and as long a list in a busy sky.
    void add(FarModel& c);
    void remove(FarModel& c);
    void add(Light& c) { lights_.push_back(&c); }
    void remove(Light& c) { erase(lights_, &c); }
    void add(ParticleEmitter& c) { emitters_.push_back(&c); }
    void remove(ParticleEmitter& c) { erase(emitters_, &c); }
    void add(LineRenderer& c) { lines_.push_back(&c); }
    void remove(LineRenderer& c) { erase(lines_, &c); }
    void add(SpriteRenderer& c) { sprites_.push_back(&c); }
    void remove(SpriteRenderer& c) { erase(sprites_, &c); }
    void add(TextMesh3D& c) { texts_.push_back(&c); }
    void remove(TextMesh3D& c) { erase(texts_, &c); }

    // Particles move after everything else has moved this frame.
    void onLateFrame() override;

    // Scene ambient light, added to every lit surface.
    struct Ambient {
        float r = 0.35f, g = 0.37f, b = 0.42f;
    } ambient;

private:
    // The other lists are drawn in their order (blended, or ties kept in
    // order of enabling), so they close up behind a removed entry.
    template <class T>
    static void erase(std::vector<T*>& list, T* item) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] == item) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }

    template <class T>
    static void addToSlot(std::vector<T*>& list, T& c);
    template <class T>
    static void removeFromSlot(std::vector<T*>& list, T& c);

    Engine& engine_;
    std::vector<Camera*> cameras_;
    // The depth order and what it was worked out from, kept from frame to
    // frame: re-sorted only when a camera comes, goes or changes depth.
    mutable std::vector<Camera*> camerasByDepth_;
    mutable std::vector<float> sortedDepths_;
    mutable std::vector<Camera*> sortedFrom_;
    std::vector<ParticleEmitter*> simulating_;
    std::vector<MeshRenderer*> meshRenderers_;
    std::vector<FarModel*> farModels_;
    std::vector<Light*> lights_;
    std::vector<ParticleEmitter*> emitters_;
    std::vector<LineRenderer*> lines_;
    std::vector<SpriteRenderer*> sprites_;
    std::vector<TextMesh3D*> texts_;
};

} // namespace engine
