#pragma once
#include <memory>

namespace pf {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// Whether the device has a network it could reach the internet through (not whether a host answers).
class IReachability {
public:
    virtual ~IReachability() = default;
    virtual NetworkReachability InternetReachability() = 0;
};

// The desktop: reachable through the local network while an interface other than loopback is up and
// running with an address.
class InterfaceReachability final : public IReachability {
public:
    NetworkReachability InternetReachability() override;
};

// Test double: whatever the test sets.
class FixedReachability final : public IReachability {
public:
    NetworkReachability value = NetworkReachability::ReachableViaLocalAreaNetwork;
    NetworkReachability InternetReachability() override { return value; }
};

}  // namespace pf
