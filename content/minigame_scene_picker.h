#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"

namespace pf {

class MinigameManager;
class Text;

// The difficulty choice of the sliding picture scene. Each difficulty has its own authored board (its
// pieces cut from the picture, placed as its starting layout gives them, its anchors and its tap areas).
// Choosing one writes its `level`, grid size, time limit and lists into the still inactive puzzle
// manager and shows that board; the manager then sets the puzzle up before its first frame. The start
// button starts the clock and opens the tap areas, so no piece moves before the clock runs.
class MinigameDifficultyPicker : public Component {
  public:
    struct Board {
        int level = 0;
        int size = 0;
        int duration = 0;   // seconds
        std::string title;  // shown above the board, e.g. "Easy · 3 × 3"
        Handle<GameObject> root;
        Handle<GameObject> tapAreas;
        std::vector<Handle<GameObject>> pieces;   // by piece index; 0 is the blank
        std::vector<Handle<GameObject>> anchors;  // one per cell, row by row
    };

    std::array<Board, 3> boards;
    Handle<MinigameManager> manager;  // on an inactive object until a difficulty is chosen
    Handle<GameObject> chooser;       // the choice panel
    Handle<GameObject> startButton;
    Handle<GameObject> clockDisplay;
    Handle<Text> clockText;
    Handle<Text> difficultyText;

    // 1 easy, 2 normal, 3 hard; a second choice, or an unknown level, is ignored.
    void Choose(int level);
    // Starts the clock of the chosen puzzle and lets taps reach its cells.
    void StartPuzzle();

    int ChosenLevel() const { return chosenLevel; }
    bool Started() const { return started; }
    const Board* ChosenBoard() const;

  private:
    int chosenLevel = 0;
    bool started = false;
};

}  // namespace pf
