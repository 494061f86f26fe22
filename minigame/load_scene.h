#pragma once
#include "engine/object.h"

namespace pf {

// Scene changes by build index, for buttons.
class LoadScene : public Component {
  public:
    int scenenumber = 0;  // authored build index

    // Loads that scene in place of the current one (at the end of the frame).
    void loadScene2(int sceneIndex);
    void loadScenemini();
};

}  // namespace pf
