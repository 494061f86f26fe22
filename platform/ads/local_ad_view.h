#pragma once
#include "engine/object.h"

namespace pf {

class LocalAdNetwork;

// The local ad network's presence in the scene: it pumps the network once per frame (real time) and
// draws its banner and its full-screen house ads above everything else.
class LocalAdView : public Component {
public:
    explicit LocalAdView(LocalAdNetwork* network) : network(network) {}
    void Update() override;
    void Detach() { network = nullptr; }

private:
    LocalAdNetwork* network;
};

}  // namespace pf
