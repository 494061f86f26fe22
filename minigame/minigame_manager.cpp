/*
 * Runs a sliding picture puzzle on three grids of the same shape: the pieces as they lie, the
 * pieces as they should lie, and the anchors they slide to. ReceiveTap only notes a tap; Update
 * turns it into a swap and then tests whether the game has ended. A swap hands both moved pieces a
 * new anchor through their ImageController, and once checkComplete is raised, FixedUpdate compares
 * the arrangement with the solved one by object name. Start has to run before taps are handled,
 * because it builds the grids and finds the blank.
 */
#include "minigame/minigame_manager.h"

#include <cstdlib>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "minigame/image_controller.h"
#include "minigame/starting_layout.h"
#include "minigame/time_countdown.h"

namespace pf {
namespace {
MinigameManager::Grid MakeGrid(int rows, int cols) {
    if (rows < 0) rows = 0;
    if (cols < 0) cols = 0;
    return MinigameManager::Grid(static_cast<std::size_t>(rows),
                                 std::vector<Handle<GameObject>>(static_cast<std::size_t>(cols)));
}

Handle<GameObject> At(const std::vector<Handle<GameObject>>& list, int index) {
    // A list authored shorter than the grid leaves the remaining cells empty.
    if (index < 0 || index >= static_cast<int>(list.size())) return {};
    return list[static_cast<std::size_t>(index)];
}

void SetShown(const Handle<GameObject>& object, bool shown) {
    if (GameObject* g = object.Get()) g->SetActive(shown);
}
}  // namespace

void MinigameManager::Awake() {
    instance = this;
}

// A manager that has taken over `instance` in the meantime keeps it; only the registered one
// clears it.
void MinigameManager::OnDestroy() {
    if (instance == this) instance.Reset();
}

void MinigameManager::Start() {
    imageKeyMatrix = MakeGrid(sizeRow, sizeColumn);
    imageOfPictureMatrix = MakeGrid(sizeRow, sizeColumn);
    checkpointMatrix = MakeGrid(sizeRow, sizeColumn);

    // A grid authored with another size than the level's layout only takes the overlapping cells.
    StartingLayout layout = StartingLayoutFor(level);
    // The stride is the layout's size, not the grid's. On level 1, row 1 column 0 reads pieces[3],
    // which is 4, so that cell gets imageOfPictureList[4].
    for (int r = 0; r < sizeRow && r < layout.size; ++r)
        for (int c = 0; c < sizeColumn && c < layout.size; ++c)
            imageOfPictureMatrix[r][c] = At(imageOfPictureList, layout.pieces[r * layout.size + c]);

    countPoint = 0;
    countImageKey = 0;
    // Both lists are read row by row with running counters: with three columns, cell (1, 2) takes
    // entry 5.
    for (int r = 0; r < sizeRow; ++r)
        for (int c = 0; c < sizeColumn; ++c) {
            checkpointMatrix[r][c] = At(checkpointList, countPoint++);
            imageKeyMatrix[r][c] = At(imageKeyList, countImageKey++);
        }

    // Without a piece named "blank" both stay -1, and TryMove then refuses every tap.
    rowBlank = colBlank = -1;
    for (int r = 0; r < sizeRow && rowBlank < 0; ++r)
        for (int c = 0; c < sizeColumn; ++c) {
            GameObject* piece = imageOfPictureMatrix[r][c].Get();
            if (piece && piece->name == "blank") {
                rowBlank = r;
                colBlank = c;
                Log::Debug(piece->name);
                break;
            }
        }
}

void MinigameManager::ReceiveTap(int tappedRow, int tappedColumn) {
    ++countStep;
    // Several taps in one frame: the first one counts, the rest are dropped when the frame is handled.
    if (countStep == 1) {
        row = tappedRow;
        col = tappedColumn;
    }
    startControl = true;
}

void MinigameManager::Update() {
    if (startControl) {
        startControl = false;
        // A tap after the end is still consumed, so it cannot linger in countStep.
        if (countStep >= 1 && !finished) TryMove(row, col);
        countStep = 0;
    }

    // The clock is asked first: a picture restored in the frame the time runs out still loses.
    if (timer && timer->timeOver) {
        Lose();
        // The displays are set again on each later frame, but `finished` keeps the message to a
        // single line.
        if (!finished) Log::Info("Time over - you lose");
        finished = true;
    } else if (gameIsComplete) {
        Win();
        if (!finished) Log::Info("game is completed");
        finished = true;
    }
}

void MinigameManager::TryMove(int r, int c) {
    if (!InGrid(r, c) || !InGrid(rowBlank, colBlank)) return;
    GameObject* piece = imageOfPictureMatrix[r][c].Get();
    if (!piece || piece->name == "blank") return;
    // Row and column are tested separately so that a move cannot wrap around an edge: with the
    // blank at (1, 0), a tap on (0, 2) is refused although the cells are neighbours in list order.
    bool besideInRow = r == rowBlank && std::abs(c - colBlank) == 1;
    bool besideInColumn = c == colBlank && std::abs(r - rowBlank) == 1;
    if (!besideInRow && !besideInColumn) return;

    temp = imageOfPictureMatrix[r][c];
    imageOfPictureMatrix[r][c] = imageOfPictureMatrix[rowBlank][colBlank];
    imageOfPictureMatrix[rowBlank][colBlank] = temp;

    auto send = [](const Handle<GameObject>& pieceObject, const Handle<GameObject>& anchor) {
        GameObject* g = pieceObject.Get();
        if (!g) return;
        if (auto* mover = g->GetComponent<ImageController>()) {
            mover->target = anchor;
            mover->startMove = true;
        }
    };
    // The grid is already swapped, so the tapped piece is now found at the old blank cell. The
    // blank's coordinates may change only after both calls.
    send(imageOfPictureMatrix[rowBlank][colBlank], checkpointMatrix[rowBlank][colBlank]);
    send(imageOfPictureMatrix[r][c], checkpointMatrix[r][c]);
    rowBlank = r;
    colBlank = c;
}

void MinigameManager::FixedUpdate() {
    if (!checkComplete) return;
    checkComplete = false;
    CheckComplete();
}

void MinigameManager::CheckComplete() {
    countComplete = 0;
    for (int r = 0; r < sizeRow; ++r)
        for (int c = 0; c < sizeColumn; ++c) {
            GameObject* piece = imageOfPictureMatrix[r][c].Get();
            GameObject* key = imageKeyMatrix[r][c].Get();
            // The break leaves only this row; later rows are still counted, but the total falls
            // short. In a 3 x 3 grid with only the centre wrong, it is 3 + 1 + 3 = 7 instead of 9.
            if (!piece || !key || piece->name != key->name) break;
            ++countComplete;
        }
    if (countComplete == static_cast<int>(checkpointList.size())) {
        gameIsComplete = true;
        Log::Debug("gameIsComplete = true");
    } else {
        countComplete = 0;
        Log::Debug("gameIsComplete = false");
    }
}

void MinigameManager::StartTimer() {
    if (TimeCountdown* t = timer.Get()) t->SetDuration(duration).Begin();
}

void MinigameManager::Win() {
    SetShown(win, true);
    SetShown(timeCountdown, false);
}

void MinigameManager::Lose() {
    SetShown(lose, true);
    SetShown(timeCountdown, false);
}

void MinigameManager::ComebackScene() {
    Engine::Current().Scenes().LoadScene(0);
}

}  // namespace pf
