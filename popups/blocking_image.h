#pragma once
#include <functional>

#include "engine/object.h"
#include "engine/pointer_handler.h"

namespace pf {

// A full-screen tap catcher. A press on it calls PointerDownAction when one is set; otherwise the press
// is swallowed, so nothing beneath it is touched.
class BlockingImage : public Component, public IPointerHandler {
public:
    std::function<void()> PointerDownAction;

    void OnPointerDown() override;
};

}  // namespace pf
