#include "content/minigame_scene_picker.h"

#include "engine/log.h"
#include "engine/ui/text.h"
#include "minigame/minigame_manager.h"
#include "minigame/time_countdown.h"

namespace pf {

const MinigameDifficultyPicker::Board* MinigameDifficultyPicker::ChosenBoard() const {
    for (const Board& b : boards)
        if (b.level == chosenLevel && chosenLevel != 0) return &b;
    return nullptr;
}

void MinigameDifficultyPicker::Choose(int level) {
    if (chosenLevel != 0) return;
    const Board* board = nullptr;
    for (const Board& b : boards)
        if (b.level == level) board = &b;
    MinigameManager* m = manager.Get();
    if (!board || !m) {
        Log::Warning("Minigame: no board for level " + std::to_string(level));
        return;
    }
    chosenLevel = level;

    m->level = board->level;
    m->sizeRow = m->sizeColumn = board->size;
    m->duration = board->duration;
    m->imageOfPictureList = board->pieces;
    // The solved picture has every piece on its own cell, in piece order.
    m->imageKeyList = board->pieces;
    m->checkpointList = board->anchors;
    m->gameObject()->SetActive(true);

    if (GameObject* root = board->root.Get()) root->SetActive(true);
    if (GameObject* panel = chooser.Get()) panel->SetActive(false);
    if (GameObject* button = startButton.Get()) button->SetActive(true);
    if (GameObject* clock = clockDisplay.Get()) clock->SetActive(true);
    // Until the clock runs, its label shows the time the player will have.
    if (Text* t = clockText.Get()) t->SetText(TimeCountdown::Format(board->duration));
    if (Text* t = difficultyText.Get()) t->SetText(board->title);
}

void MinigameDifficultyPicker::StartPuzzle() {
    const Board* board = ChosenBoard();
    MinigameManager* m = manager.Get();
    if (started || !board || !m) return;
    started = true;
    m->StartTimer();
    if (GameObject* areas = board->tapAreas.Get()) areas->SetActive(true);
    if (GameObject* button = startButton.Get()) button->SetActive(false);
}

}  // namespace pf
