#pragma once
#include "engine/handle.h"
#include "engine/object.h"

namespace pf {

// On each picture piece: moves the piece onto the anchor of its new cell once a swap has sent it there.
class ImageController : public Component {
  public:
    Handle<GameObject> target;  // the anchor to move to
    bool startMove = false;

    void Update() override;
};

}  // namespace pf
