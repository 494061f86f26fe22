#pragma once
#include <string>
#include <vector>

#include "board/board_tile_data.h"
#include "board/level_config.h"
#include "testing/engine_fixture.h"
#include "testing/fixed_board.h"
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

    // A board with fixed pictures, laid out as `FixedShape` reads them.
    void SpawnFixed(const std::vector<std::string>& rows) {
        LevelConfig level;
        level.kind = 10;
        model.Initialize(level, FixedShape(rows));
        board->SpawnTiles(model);
    }

    TileController* At(int x, int y) { return board->GetTile(x, y); }

    BoardTileData model;
    GameBoard* board = nullptr;
    GamePlayLocker* locker = nullptr;
};

}  // namespace pf::testing
