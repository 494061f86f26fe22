#pragma once
#include "engine/object.h"

namespace pf {

// The home screen's free-coin button.
class ButtonFreeCoin : public Component {
public:
    // Opens the free-coin popup in force-close mode.
    void ButtonPressed();
};

}  // namespace pf
