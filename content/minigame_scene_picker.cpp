/*
 * Copies one authored board into the puzzle manager, starts its clock on a later press, and swaps
 * the picture on the boards and previews. Control runs one way: a level choice sets chosenLevel,
 * StartPuzzle requires it and sets started, and started then locks the picture. Nothing here
 * resets either value, so a picker serves one puzzle. A missing panel or label is skipped, but a
 * missing manager stops both steps.
 */
#include "content/minigame_scene_picker.h"

#include "engine/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "minigame/minigame_manager.h"
#include "minigame/time_countdown.h"

namespace pf {

const MinigameDifficultyPicker::Board* MinigameDifficultyPicker::ChosenBoard() const {
    // Level 0 means no choice yet; without that test a board left at its default level 0 would
    // match.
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
    // Set only after the checks, so a failed call leaves 0 and another level can still be chosen.
    chosenLevel = level;

    m->level = board->level;
    m->sizeRow = m->sizeColumn = board->size;
    m->duration = board->duration;
    m->imageOfPictureList = board->pieces;
    // The solved picture has every piece on its own cell, in piece order.
    m->imageKeyList = board->pieces;
    m->checkpointList = board->anchors;
    // Activated after its fields are filled, because the manager's setup reads them.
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

void MinigamePictureChooser::Choose(int index) {
    // chosen starts at -1, so picture 0 passes the first time; repeating the current picture
    // returns before any texture is requested.
    if (index < 0 || index >= count || index == chosen || !picture || !pieces) return;
    if (MinigameDifficultyPicker* d = difficulty.Get(); d && d->Started()) return;
    chosen = index;
    const std::shared_ptr<Texture> whole = picture(index);
    for (const Handle<Image>& h : previews)
        if (Image* image = h.Get()) image->sprite = Sprite::Create(whole);
    // The difficulty may still be open, so every board gets its own cut: one of size 3 asks for
    // pieces(index, 3).
    for (const BoardPieces& board : boards) {
        const std::shared_ptr<Texture> cut = pieces(index, board.size);
        // Each piece's sprite is its own rectangle of the cut picture: only the texture changes.
        for (const Handle<SpriteRenderer>& h : board.renderers)
            if (SpriteRenderer* r = h.Get(); r && r->sprite) r->sprite->texture = cut;
    }
    for (std::size_t i = 0; i < selectionFrames.size(); ++i)
        if (GameObject* frame = selectionFrames[i].Get()) frame->SetActive(static_cast<int>(i) == index);
}

}  // namespace pf
