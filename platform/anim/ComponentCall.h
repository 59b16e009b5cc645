#pragma once
// A callback that calls one operation of a component, for clip events and
// timeline cues wired by content. It holds the component weakly: once the
// component is destroyed the callback does nothing.

#include "platform/core/Ref.h"

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace engine {

template <class T, class... Params, class... Args>
std::function<void()> callOn(T& target, void (T::*operation)(Params...), Args&&... args) {
    static_assert(sizeof...(Params) == sizeof...(Args), "give one argument per parameter");
    return
        [ref = Ref<T>(target), operation, bound = std::make_tuple(std::decay_t<Params>(std::forward<Args>(args))...)] {
            if (T* t = ref.get()) std::apply([&](const auto&... a) { (t->*operation)(a...); }, bound);
        };
}

} // namespace engine
