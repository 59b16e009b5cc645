/*
 * Returns the override when one is set; otherwise lists the machine's interfaces afresh on each
 * call and stops looking at the first usable one.
 */
#include "platform/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>

namespace engine {

NetworkReachability Reachability::current() const {
    if (override_) return *override_;
    ifaddrs* all = nullptr;
    if (::getifaddrs(&all) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    // An interface can be listed without an address; it does not count.
    for (ifaddrs* i = all; i && !up; i = i->ifa_next)
        up = i->ifa_addr && (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING) && !(i->ifa_flags & IFF_LOOPBACK);
    ::freeifaddrs(all);
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

} // namespace engine
