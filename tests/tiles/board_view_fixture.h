#pragma once
#include <string>
#include <vector>

#include "board/board_tile_data.h"
#include "board/level_config.h"
#include "testing/engine_fixture.h"
#include "tiles/game_board.h"
#include "tiles/game_play_locker.h"
#include "tiles/tile_controller.h"

namespace pf::testing {

// A headless scene with a board of tile views and an input locker, over a model of its own.
class BoardViewFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject* root = GameObject::Create("Board");
        board = root->AddComponent<GameBoard>();
        board->spacing = 1.0f;
        locker = root->AddComponent<GamePlayLocker>();
    }

    // A board with fixed pictures; `rows` lists the top row first, '.' for an empty cell, a digit for
    // pictures 0 to 9 and a letter for 10 on ('a' is 10).
    void SpawnFixed(const std::vector<std::string>& rows) {
        BoardConfig shape;
        shape.containTileIndex = true;
        shape.row = static_cast<int>(rows.front().size());
        shape.col = static_cast<int>(rows.size());
        for (const std::string& r : rows)
            for (char c : r) shape.datas.push_back(c == '.' ? -1 : c >= 'a' ? 10 + c - 'a' : c - '0');
        LevelConfig level;
        level.kind = 10;
        model.Initialize(level, shape);
        board->SpawnTiles(model);
    }

    TileController* At(int x, int y) { return board->GetTile(x, y); }

    BoardTileData model;
    GameBoard* board = nullptr;
    GamePlayLocker* locker = nullptr;
};

}  // namespace pf::testing
