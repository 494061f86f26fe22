#pragma once
#include "engine/object.h"

namespace pf {

class Text;

// The play button's caption: the level to be played next, as the home screen opens.
class HomeLevelLabel : public Component {
public:
    Text* text = nullptr;
    void Start() override;
};

}  // namespace pf
