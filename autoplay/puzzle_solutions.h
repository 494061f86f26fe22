#pragma once
#include <utility>
#include <vector>

namespace pf {

// Taps (row, column) that solve the sliding picture from each difficulty's starting layout, with the
// top-left piece as the blank and the solved picture in piece order: how tools and tests play a
// puzzle through to its win.
inline const std::vector<std::pair<int, int>>& PuzzleSolutionFor(int level) {
    static const std::vector<std::pair<int, int>> easy = {{1, 0}, {1, 1}, {1, 2}, {0, 2}, {0, 1}, {0, 0},
                                                          {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}, {0, 0}};
    static const std::vector<std::pair<int, int>> normal = {
        {0, 2}, {1, 2}, {1, 3}, {2, 3}, {3, 3}, {3, 2}, {2, 2}, {1, 2}, {1, 3}, {2, 3}, {2, 2}, {1, 2},
        {0, 2}, {0, 3}, {1, 3}, {1, 2}, {1, 1}, {2, 1}, {3, 1}, {3, 0}, {2, 0}, {1, 0}, {0, 0}};
    static const std::vector<std::pair<int, int>> hard = {
        {4, 3}, {4, 2}, {3, 2}, {3, 3}, {3, 4}, {2, 4}, {2, 3}, {2, 2}, {1, 2}, {1, 3}, {1, 4}, {0, 4},
        {0, 3}, {0, 2}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 0}, {3, 0}, {2, 0}, {1, 0}, {0, 0}};
    static const std::vector<std::pair<int, int>> none;
    switch (level) {
        case 1:
            return easy;
        case 2:
            return normal;
        case 3:
            return hard;
        default:
            return none;
    }
}

}  // namespace pf
