#pragma once
#include <functional>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"

namespace pf {

class TileController;

// How far a tile is turned about its vertical axis, in degrees. The 2D view shows it by narrowing the
// tile like a card seen from the side: edge-on at 90, mirrored at 180.
class TileFlip : public Component {
public:
    float yaw = 0;
    double lastFlipStart = -1;  // game time at which the last flip of this tile began

    static TileFlip* Of(TileController* tile);
    void SetYaw(float degrees);
};

// The picture swap's flip wave: diagonal by diagonal from the top-left corner to the bottom-right one,
// each tile turns edge-on, takes the next tile pack's picture and turns on.
class TileSwapTextureEffect : public Component {
public:
    float duration = 0.28f;       // one tile's whole flip
    float delayInterval = 0.05f;  // between two diagonals

    void PlayEffect(std::vector<std::vector<TileController*>> tiles, int width, int height,
                    std::function<void()> CompleteAction);

private:
    Routine Wave(std::vector<std::vector<TileController*>> tiles, int width, int height,
                 std::function<void()> complete);
    void Flip(TileController* tile, float endYaw);
};

}  // namespace pf
