#include "minigame/minigame_keys.h"

#include "engine/engine.h"
#include "engine/input.h"
#include "minigame/minigame_manager.h"
#include "minigame/step_by_step.h"

namespace pf {

bool MinigameKeys::TakesArrows() {
    MinigameManager* manager = MinigameManager::instance.Get();
    if (!manager || manager->Finished() || !manager->IsActiveAndEnabled()) return false;
    // The cells' tap areas open when the clock starts.
    for (StepByStep* cell : Engine::Current().FindObjectsOfType<StepByStep>())
        if (cell->IsActiveAndEnabled()) return true;
    return false;
}

void MinigameKeys::Update() {
    struct Arrow {
        InputAction action;
        int dr, dc;  // where the piece that moves lies, seen from the blank (rows go down)
    };
    for (Arrow a : {Arrow{InputAction::Up, 1, 0}, Arrow{InputAction::Down, -1, 0}, Arrow{InputAction::Left, 0, 1},
                    Arrow{InputAction::Right, 0, -1}}) {
        if (!Input::GetActionDown(a.action)) continue;
        MinigameManager* manager = MinigameManager::instance.Get();
        if (!manager || manager->rowBlank < 0) return;
        const int r = manager->rowBlank + a.dr, c = manager->colBlank + a.dc;
        for (StepByStep* cell : Engine::Current().FindObjectsOfType<StepByStep>())
            if (cell->row == r && cell->column == c) {
                Input::TapObject(cell->gameObject());
                break;
            }
        return;  // one move a frame, as one finger
    }
}

}  // namespace pf
