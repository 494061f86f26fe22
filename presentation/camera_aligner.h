#pragma once
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/object.h"

namespace pf {

class Camera;
class Canvas;
class GameBoard;
class SpriteRenderer;

// Zooms and moves the orthographic game camera so that the board, with a margin, fits between the top
// panel and the bottom bar on any screen shape, and scales the background to cover the whole view.
//
// The panels' anchored vertical positions say how much of the screen they take: the top panel's is its
// downward extent as a negative number, the bottom bar's its upward extent (canvas units).
class CameraAligner : public Component {
  public:
    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
    GameObject* topPanelNode = nullptr;
    GameObject* botPanelNode = nullptr;
    // Optional: a panel beside the board; its anchored x is its extent in from the side (canvas units,
    // the sign does not matter). None (or 0) leaves the whole width to the board.
    GameObject* sidePanelNode = nullptr;
    SpriteRenderer* backgroundRenderer = nullptr;

    // The sides the level's tiles slide towards (set with the level, before Initialize).
    bool slideUp = false, slideDown = false, slideLeft = false, slideRight = false;

    // Fits to the current board (GameBoard::Current); called after each level's board is spawned. The
    // fit is to the part of the grid the tiles use (BoardArea), so a shape that leaves rows or columns
    // of its grid empty gets larger tiles, centred.
    void Initialize();
    // Fits to a board of that world size and cell spacing (the board centred on the world origin).
    void Initialize(Vec2 boardSize, float spacing);

    // Fits the last board again (the panels changed place).
    void Refit();

    // The world rectangle of the cells that hold tiles, reaching out to the grid's edge on each side
    // the tiles slide towards; the whole grid when it is empty.
    static Rect BoardArea(const GameBoard& board, bool up, bool down, bool left, bool right);

    // A background whose picture arrives after the fit (its controller shows it before its first
    // frame, which can come after the first level's fit) is fitted as soon as it has one; a screen
    // that changed size since the last fit is fitted again.
    void LateUpdate() override;

    // The canvas size in canvas units for a screen of `screen` pixels under a scaler with that
    // reference resolution and width/height match (0 = match width, 1 = match height).
    static Vec2 CanvasSize(Vec2 screen, Vec2 reference, float match);

    // The free space kept round the board, in cells (both sides together): the usual one shows the
    // outside ring's path lines with their glow; the larger-tiles option keeps only half a cell, so
    // those lines run along the window's edge and the tiles grab the rest.
    static constexpr float kMargin = 1.2f;
    static constexpr float kLargerTilesMargin = 0.5f;

  private:
    void Fit(Vec2 boardSize, Vec2 boardCentre, float spacing);
    bool FitBackground();
    bool backgroundPending = false;
    // The last fit, redone when the screen changes size.
    bool fitted = false;
    Vec2 fittedBoard{};
    Vec2 fittedCentre{};
    float fittedSpacing = 1;
    Size2 fittedScreen{};
    bool fittedLarger = false;
};

}  // namespace pf
