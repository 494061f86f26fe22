#pragma once
#include "engine/object.h"

namespace pf {

class TutorialLevel1;
class TutorialLevel3;

// Starts the tutorial of a level when it starts: the scripted first board, or the clock overlay of
// level 3.
class TutorialController : public Component {
public:
    TutorialLevel1* tutorialLevel1 = nullptr;
    TutorialLevel3* tutorialLevel3 = nullptr;

    void SetLevel(int level);
};

}  // namespace pf
