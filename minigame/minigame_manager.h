#pragma once
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"

namespace pf {

class TimeCountdown;

// Runs the sliding picture puzzle: keeps the current arrangement of the pieces, turns a tap next to the
// blank into a swap, checks the picture after each move and shows the result when the clock ends or
// the picture is restored.
class MinigameManager : public Component {
  public:
    using Grid = std::vector<std::vector<Handle<GameObject>>>;

    // The scene's one manager (null when none is awake).
    static inline Handle<MinigameManager> instance;

    Handle<TimeCountdown> timer;       // authored
    Handle<GameObject> timeCountdown;  // authored: the clock's display, hidden at the end
    int duration = 0;                  // authored time limit, seconds
    int level = 0;                     // authored: 1 easy, 2 normal, 3 hard
    int row = 0, col = 0;              // the cell last tapped
    int countStep = 0;                 // taps received since the last frame
    int rowBlank = -1, colBlank = -1;  // the cell that holds the blank (-1: none found)
    bool startControl = false;         // a tap waits to be handled
    bool checkComplete = false;        // a move has landed: check at the next fixed step
    bool gameIsComplete = false;
    int sizeRow = 0, sizeColumn = 0;  // authored grid size
    int countPoint = 0, countImageKey = 0, countComplete = 0;
    std::vector<Handle<GameObject>> imageKeyList;        // authored: the solved arrangement, row by row
    std::vector<Handle<GameObject>> imageOfPictureList;  // authored: the pieces, one named "blank"
    std::vector<Handle<GameObject>> checkpointList;      // authored: one anchor per cell, row by row
    Grid imageKeyMatrix, imageOfPictureMatrix, checkpointMatrix;
    Handle<GameObject> temp;       // swap space
    Handle<GameObject> win, lose;  // authored result displays

    // For a start button: sets the clock to `duration` and starts it.
    void StartTimer();
    void Win();
    void Lose();
    // Back to the scene with build index 0.
    void ComebackScene();

    // Called by a cell's tap area.
    void ReceiveTap(int tappedRow, int tappedColumn);
    // Whether a win or lose display has been reached; taps are refused from then on.
    bool Finished() const { return finished; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

  private:
    void TryMove(int r, int c);
    void CheckComplete();
    bool InGrid(int r, int c) const { return r >= 0 && c >= 0 && r < sizeRow && c < sizeColumn; }

    bool finished = false;
};

}  // namespace pf
