#pragma once
#include <string>
#include <vector>

#include "board/board_config.h"
#include "board/board_tile_data.h"
#include "board/level_config.h"

namespace pf::testing {

// A fixed-picture board from rows drawn top row first: '.' is empty, a digit is a picture.
inline BoardTileData BoardFromRows(const std::vector<std::string>& rows) {
    BoardConfig shape;
    shape.containTileIndex = true;
    shape.row = static_cast<int>(rows[0].size());
    shape.col = static_cast<int>(rows.size());
    for (const auto& r : rows)
        for (char c : r) shape.datas.push_back(c == '.' ? -1 : c - '0');
    BoardTileData board;
    board.Initialize(LevelConfig{}, shape);
    return board;
}

}  // namespace pf::testing
