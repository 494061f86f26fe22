/*
 * Plays the tutorial of level 1 or 3; other levels, or an unassigned tutorial, do nothing.
 */
#include "gameplay/tutorial_controller.h"

#include "gameplay/tutorial_level1.h"
#include "gameplay/tutorial_level3.h"

namespace pf {

void TutorialController::SetLevel(int level) {
    if (level == 3 && tutorialLevel3) tutorialLevel3->Play();
    else if (level == 1 && tutorialLevel1) tutorialLevel1->Play();
}

}  // namespace pf
