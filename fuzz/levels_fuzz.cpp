// The level list and the board shapes: the input is a level list, a NUL byte, and the shape text every
// level of it reads. Whatever they say, a level either loads or is refused with a reason; a level that
// loads is dealt onto its board, and then played out pair by pair, each search answered as the plain
// cell-by-cell oracle answers it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "board/board_tile_data.h"
#include "board/level_data_set.h"
#include "board/match_oracle.h"
#include "engine/random.h"
#include "fuzz_support.h"

namespace {

void PlayOut(pf::BoardTileData& board) {
    int tiles = 0;
    for (int x = 0; x < board.GetWidth(); ++x)
        for (int y = 0; y < board.GetHeight(); ++y) tiles += board.GetTileData(x, y) != pf::BoardTileData::EmptyTileCode;
    PF_FUZZ_CHECK(tiles == board.GetTileCount());
    for (bool matched = true; matched;) {
        matched = false;
        std::map<int, std::vector<pf::GridPoint>> groups;
        for (int x = 0; x < board.GetWidth(); ++x)
            for (int y = 0; y < board.GetHeight(); ++y)
                if (int id = board.GetTileData(x, y); id != pf::BoardTileData::EmptyTileCode)
                    groups[id].push_back({x, y});
        for (const auto& [id, cells] : groups) {
            const auto fast = board.FindFirstMatch(cells);
            PF_FUZZ_CHECK(fast == pf::MatchOracle(board).FindFirstMatch(cells));
            if (!fast) continue;
            const pf::GridPoint a = cells[static_cast<std::size_t>(fast->i)], b = cells[static_cast<std::size_t>(fast->j)];
            board.ClearTile(a.x, a.y);
            board.ClearTile(b.x, b.y);
            tiles -= 2;
            PF_FUZZ_CHECK(board.GetTileCount() == tiles);
            matched = true;
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pf::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string list = input.substr(0, nul);
    const std::string shape = nul == std::string::npos ? std::string() : input.substr(nul + 1);

    pf::Random::Seed(1);
    pf::LevelDataSet set(list, "fuzz list",
                         [&](const std::string&) { return std::optional<std::string>(shape); });
    const int levels = std::min(set.EntryCount(), 4) + 1;  // and one past the list, generated
    for (int level = 1; level <= levels; ++level) {
        auto config = set.GetLevelConfig(level);
        auto board = set.GetBoardData(level);
        if (!config) PF_FUZZ_CHECK(!config.Error().empty());
        if (!board) PF_FUZZ_CHECK(!board.Error().empty());
        if (!config || !board || pf::LevelDataSet::PlayProblem(**config, *board)) continue;
        pf::BoardTileData model;
        model.Initialize(**config, *board);
        if (model.CanShuffleOnInit()) model.ShuffleLocation();
        PlayOut(model);
    }
    return 0;
}
