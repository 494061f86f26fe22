#pragma once
#include <ostream>
#include <vector>

#include "board/grid_point.h"

namespace pf {

// A connecting path: the first tile, each bend in order, then the second tile (2 to 4 points).
// Bends may lie on the ring outside the board.
class Match {
public:
    std::vector<GridPoint> locations;

    void AddLocation(int x, int y) { locations.push_back({x, y}); }

    friend bool operator==(const Match&, const Match&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Match& m) {
    out << '[';
    for (std::size_t i = 0; i < m.locations.size(); ++i) out << (i ? " " : "") << m.locations[i];
    return out << ']';
}

}  // namespace pf
