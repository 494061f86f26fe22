#pragma once
#include "engine/object.h"

namespace pf {

// Keeps its scene object alive across scene loads. The boot scene carries the run's lasting objects
// with it; when that scene is loaded again (a way back to the start), an object of the same name is
// already alive and the new copy goes instead, so each one exists once.
class DontDestroy : public Component {
public:
    void Awake() override;
    // True when this copy found an older one and is on its way out.
    bool IsDuplicate() const { return duplicate; }

private:
    bool duplicate = false;
};

}  // namespace pf
