// The browser's Reachability: what the page is told of its network.

#include "platform/net/Reachability.h"

#include <emscripten/emscripten.h>

namespace engine {

NetworkReachability Reachability::current() const {
    if (override_) return *override_;
    const bool online = EM_ASM_INT({ return navigator.onLine ? 1 : 0; });
    return online ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

} // namespace engine
