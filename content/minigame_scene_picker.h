#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"

namespace pf {

class MinigameManager;
class Image;
class SpriteRenderer;
class Text;
class Texture;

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

// The picture of the sliding puzzle, chosen before the difficulty: one thumbnail per picture on the
// choice panel. Choosing one puts its pieces on all three boards and shows it in every preview (the
// choice panel, beside the clock, at the win). The art is drawn on first need, a picture at a time.
class MinigamePictureChooser : public Component {
  public:
    // The whole picture `index`, and its pieces cut for a grid of `size` (3 to 5).
    std::function<std::shared_ptr<Texture>(int index)> picture;
    std::function<std::shared_ptr<Texture>(int index, int size)> pieces;
    int count = 0;

    // Per board: its grid size and the renderers of its pieces (piece 0, the blank, has none).
    struct BoardPieces {
        int size = 0;
        std::vector<Handle<SpriteRenderer>> renderers;
    };
    std::vector<BoardPieces> boards;
    std::vector<Handle<Image>> previews;
    std::vector<Handle<GameObject>> selectionFrames;  // one per thumbnail, shown on the chosen one
    Handle<MinigameDifficultyPicker> difficulty;      // a picture can be changed until a puzzle starts

    void Choose(int index);
    int Chosen() const { return chosen; }

  private:
    int chosen = -1;
};

}  // namespace pf
