#pragma once
#include <span>

namespace pf {

// The fixed starting arrangement of one difficulty: for each cell, row by row, the index of the
// picture piece placed there. Level 1 is 3 x 3, level 2 is 4 x 4, level 3 is 5 x 5.
struct StartingLayout {
    int size = 0;  // rows = columns
    std::span<const int> pieces;
};

// Empty (size 0) for any other level.
StartingLayout StartingLayoutFor(int level);

}  // namespace pf
