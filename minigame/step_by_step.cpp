/*
 * Forwards a tap to the current puzzle manager with this cell's coordinates, and does nothing but
 * log without one.
 */
#include "minigame/step_by_step.h"

#include <string>

#include "engine/log.h"
#include "minigame/minigame_manager.h"

namespace pf {

void StepByStep::OnTap() {
    if (MinigameManager* manager = MinigameManager::instance.Get()) manager->ReceiveTap(row, column);
    Log::Debug("Row = " + std::to_string(row) + " Column = " + std::to_string(column));
}

}  // namespace pf
