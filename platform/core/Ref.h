#pragma once
// Weak handles to scene objects and components. Anything that may outlive its
// target holds a Ref: it reads as null once the target has been destroyed, so
// "does it still exist" is `if (ref)`.
//
// Every Tracked object owns a slot in one table; the slot's generation moves on
// when the object dies, so a Ref (pointer, slot, generation) checks liveness
// with one load and no shared counts. Scene objects live on the main thread,
// and so does the table.

#include <cstdint>
#include <type_traits>

namespace engine {

class RefSlots {
public:
    static std::uint32_t acquire();
    static void release(std::uint32_t slot);
    static std::uint32_t generation(std::uint32_t slot) { return generations_[slot]; }

private:
    // Plain storage so the table outlives every static object that might use it.
    static inline std::uint32_t* generations_ = nullptr;
};

// Base of everything a Ref can point at.
class Tracked {
public:
    Tracked() : slot_(RefSlots::acquire()) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() { RefSlots::release(slot_); }

    std::uint32_t refSlot() const { return slot_; }
    std::uint32_t refGeneration() const { return RefSlots::generation(slot_); }

private:
    std::uint32_t slot_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target) {
        if (target) slot_ = target->refSlot(), generation_ = target->refGeneration();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return target_ && RefSlots::generation(slot_) == generation_ ? target_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = Ref{}; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* target_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

} // namespace engine
