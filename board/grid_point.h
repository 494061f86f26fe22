#pragma once
#include <ostream>

namespace pf {

// A board cell: x grows to the right from 0, y grows upwards from 0 (the bottom row). The ring just
// outside the board is x = -1, x = width, y = -1 and y = height.
struct GridPoint {
    int x = 0;
    int y = 0;

    friend bool operator==(const GridPoint&, const GridPoint&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const GridPoint& p) {
    return out << '(' << p.x << ", " << p.y << ')';
}

}  // namespace pf
