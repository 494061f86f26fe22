#pragma once
#include <string>
#include <vector>

#include "board/board_config.h"

namespace pf::testing {

// A board shape with fixed pictures; `rows` lists the top row first, '.' for an empty cell, a digit
// for pictures 0 to 9 and a letter for 10 on ('a' is 10).
inline BoardConfig FixedShape(const std::vector<std::string>& rows) {
    BoardConfig shape;
    shape.containTileIndex = true;
    shape.row = static_cast<int>(rows.front().size());
    shape.col = static_cast<int>(rows.size());
    for (const std::string& r : rows)
        for (char c : r) shape.datas.push_back(c == '.' ? -1 : c >= 'a' ? 10 + c - 'a' : c - '0');
    return shape;
}

}  // namespace pf::testing
