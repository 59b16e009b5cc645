#pragma once
// Whether the device can reach a network, as a phone reports it: not at
// all, through a carrier's data network, or through a local area network.
// On the desktop any interface that is up and not the loopback counts as a
// local area network. Tests and tools set the answer.

#include "platform/core/System.h"

#include <optional>

namespace engine {

class Engine;

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Reachability : public System {
public:
    static constexpr SystemOrder frameOrder = SystemOrder::Downloads;
    explicit Reachability(Engine&) {}

    NetworkReachability current() const;
    // A fixed answer from now on; nullopt asks the machine again.
    void setOverride(std::optional<NetworkReachability> answer) { override_ = answer; }

private:
    std::optional<NetworkReachability> override_;
};

} // namespace engine
