/*
 * Carries out a requested move in a single update, then asks the manager for a completion check.
 */
#include "minigame/image_controller.h"

#include "minigame/minigame_manager.h"

namespace pf {

void ImageController::Update() {
    if (!startMove) return;
    startMove = false;
    if (GameObject* anchor = target.Get()) transform().SetPosition(anchor->transform.Position());
    if (MinigameManager* manager = MinigameManager::instance.Get()) manager->checkComplete = true;
}

}  // namespace pf
