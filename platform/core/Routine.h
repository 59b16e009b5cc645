#pragma once
// Routines: C++20 coroutines run by a component on the main thread.
//
//   Routine Wait_String(std::string s) {   // parameters by value: a reference
//       co_await WaitSeconds{0.05f};        // would dangle after the first wait
//   }
//
// A started routine runs to its first wait at once. It may wait for game
// seconds, real seconds, the next frame, the end of the frame, a condition,
// or another routine (`co_await otherRoutine()` runs it as a child).

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class RoutineScheduler;
class Component;

struct WaitSeconds {
    float seconds;
}; // game time: stretched by the time scale
struct WaitRealSeconds {
    float seconds;
}; // real time: runs on while the game is slowed
struct NextFrame {};
struct EndOfFrame {};
// Checked once per frame. With g++ 12, a condition that captures anything
// with a destructor (a std::string, a shared_ptr) must be awaited as a named
// local, `WaitUntil w{...}; co_await std::move(w);`: the compiler destroys
// the captures of a temporary awaited in place twice.
struct WaitUntil {
    std::function<bool()> condition;
};

using RoutineId = std::uint64_t;

enum class WaitKind { None, NextFrame, GameTime, RealTime, EndOfFrame, Until, Child };

struct PendingWait {
    WaitKind kind = WaitKind::None;
    double resumeAt = 0;     // game or real seconds, for the timed kinds
    long suspendedFrame = 0; // a wait never ends in the frame that began it
    std::function<bool()> until;
    RoutineId child = 0;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        PendingWait wait;
        RoutineScheduler* scheduler = nullptr;
        Component* owner = nullptr;

        Routine get_return_object() { return Routine{Handle::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        // Game code does not throw; an escaping exception is a programmer error.
        void unhandled_exception() noexcept { std::terminate(); }

        struct Suspend {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Suspend await_transform(WaitSeconds w);
        Suspend await_transform(WaitRealSeconds w);
        Suspend await_transform(NextFrame);
        Suspend await_transform(EndOfFrame);
        Suspend await_transform(WaitUntil w);
        Suspend await_transform(Routine child);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine to the scheduler, which owns it from then on.
    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

} // namespace engine
