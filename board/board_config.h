#pragma once
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "board/json_record.h"

namespace pf {

// A board shape: its size and, per cell, either a fixed picture id or a mask of cells to deal onto.
// `datas` lists the TOP row first, each row from left to right.
struct BoardConfig {
    bool containTileIndex = false;
    int row = 0;  // width in cells (columns)
    int col = 0;  // height in cells (rows)
    int width = 0;
    int height = 0;
    int condition = 0;
    std::vector<int> datas;

    // The largest board the model holds (its line tests keep one 64-bit word per row and column).
    static constexpr int kMaxSide = 64;

    // Sizes below 2 are played as 2.
    int BoardWidth() const { return row < 2 ? 2 : row; }
    int BoardHeight() const { return col < 2 ? 2 : col; }

    // Why this shape cannot be built (too large, too few `datas`), or none when it can.
    std::optional<std::string> Problem() const {
        if (BoardWidth() > kMaxSide || BoardHeight() > kMaxSide)
            return "board size " + std::to_string(BoardWidth()) + "x" + std::to_string(BoardHeight()) +
                   " is larger than " + std::to_string(kMaxSide) + "x" + std::to_string(kMaxSide);
        const auto cells = static_cast<std::size_t>(BoardWidth()) * static_cast<std::size_t>(BoardHeight());
        if (datas.size() < cells)
            return "datas holds " + std::to_string(datas.size()) + " values, the " +
                   std::to_string(BoardWidth()) + "x" + std::to_string(BoardHeight()) + " board needs " +
                   std::to_string(cells);
        return std::nullopt;
    }

    static constexpr auto Fields() {
        using F = BoardConfig;
        return std::make_tuple(
            JsonField<F, bool>{"containTileIndex", &F::containTileIndex}, JsonField<F, int>{"row", &F::row},
            JsonField<F, int>{"col", &F::col}, JsonField<F, int>{"width", &F::width},
            JsonField<F, int>{"height", &F::height}, JsonField<F, int>{"condition", &F::condition},
            JsonField<F, std::vector<int>>{"datas", &F::datas});
    }

    friend bool operator==(const BoardConfig&, const BoardConfig&) = default;
};

}  // namespace pf
