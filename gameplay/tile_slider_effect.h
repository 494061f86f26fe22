#pragma once
#include <cstdint>
#include <vector>

#include "board/grid_point.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace pf {

// Slides the remaining tiles towards one side of the board after a match. Each row or column is
// compacted against the side, closing every gap (shape holes included); when a level names several
// sides they take turns, one per match.
class TileSliderEffect : public Component {
public:
    enum class Side { None = 0, Right = 1, Left = 2, Up = 3, Down = 4 };

    // Below this many tiles the board is left alone: a nearly empty board that keeps sliding is hard
    // to read and easy to finish anyway.
    static constexpr int kMinTilesToSlide = 11;
    static constexpr float kWaitBefore = 0.15f;
    static constexpr float kMoveDuration = 0.25f;

    std::vector<Side> sideCache;
    int sideIndex = 0;

    // Restarts the rotation with the sides in the fixed order up, down, left, right.
    void SetSlideOrder(bool up, bool down, bool left, bool right);
    // The side the next slide takes; advances the rotation. The counter moves before it is read, so
    // with two or more sides the first slide uses the second one listed.
    Side NextSide();

    // One slide of the current board (nothing when no side is set or too few tiles remain). Holds the
    // input lock from its first wait until the tiles have arrived.
    Routine PlayRoutine();

    struct SlideMove {
        GridPoint from;
        GridPoint to;
        friend bool operator==(const SlideMove&, const SlideMove&) = default;
    };
    // The compaction of a width x height occupancy grid (occupied[x * height + y]) towards `side`, as
    // the list of tiles in processing order with their target cells. Tiles already against the side
    // are listed with their own cell. `occupied` is updated to the result.
    static std::vector<SlideMove> Compact(Side side, int width, int height, std::vector<uint8_t>& occupied);
};

}  // namespace pf
