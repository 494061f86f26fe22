#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board_config.h"
#include "board/board_tile_data.h"
#include "board/level_config.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/render/box_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "gameplay/hammer_controller.h"
#include "testing/engine_fixture.h"
#include "tiles/game_board.h"
#include "tiles/game_play_locker.h"
#include "tiles/tile_controller.h"
#include "tiles/tile_match_manager.h"

namespace pf::testing {

// A headless scene with the play lock and a board of tile views dealt from a picture: rows top first,
// '.' for a cell without a tile, a digit for a tile with that picture id.
class FeatureBoardFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        locker = GameObject::Create("GamePlayLocker")->AddComponent<GamePlayLocker>();
        board = GameObject::Create("GameBoard")->AddComponent<GameBoard>();
        // A tile as the player meets it: a tap area, a back and a picture.
        board->tileTemplate = Prefab{"Tile", [](GameObject& tile) {
                                         tile.AddComponent<BoxCollider2D>()->size = {0.86f, 0.86f};
                                         GameObject::Create("Back", &tile)->AddComponent<SpriteRenderer>();
                                         auto* picture = GameObject::Create("Picture", &tile)->AddComponent<SpriteRenderer>();
                                         tile.AddComponent<TileController>()->pictureRenderer = picture;
                                     }};
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->transform.localPosition = {0, 0, -10};
        cameraObject->AddComponent<Camera>()->orthographicSize = 6;
    }

    void Deal(const std::vector<std::string>& rows, LevelConfig level = {}) {
        BoardConfig shape;
        shape.containTileIndex = true;
        shape.col = static_cast<int>(rows.size());
        shape.row = static_cast<int>(rows[0].size());
        for (const std::string& row : rows)
            for (char c : row) shape.datas.push_back(c == '.' ? -1 : c - '0');
        BoardTileData::Instance().Initialize(level, shape);
        board->SpawnTiles(BoardTileData::Instance());
    }

    // The board's view grid as a picture in the same form; checks that the model agrees cell by cell.
    std::vector<std::string> Picture() const {
        std::vector<std::string> rows;
        const BoardTileData& model = BoardTileData::Instance();
        for (int y = board->GetHeight() - 1; y >= 0; --y) {
            std::string row;
            for (int x = 0; x < board->GetWidth(); ++x) {
                TileController* t = board->GetTile(x, y);
                EXPECT_EQ(model.GetTileData(x, y), t ? t->id : BoardTileData::EmptyTileCode) << x << "," << y;
                row += t ? static_cast<char>('0' + t->id) : '.';
            }
            rows.push_back(row);
        }
        return rows;
    }

    TileController* Tile(int x, int y) const { return board->GetTile(x, y); }

    // A finger tap on the tile in a cell, dispatched by the input step of the next frame.
    void TapCell(int x, int y) {
        Input::InjectTap(Tile(x, y)->gameObject());
        Step();
    }

    // Two taps, straight to the selection logic.
    void TapPair(int xa, int ya, int xb, int yb) {
        TileMatchManager::SelectTile(Tile(xa, ya));
        TileMatchManager::SelectTile(Tile(xb, yb));
    }

    GamePlayLocker* locker = nullptr;
    GameBoard* board = nullptr;
};

}  // namespace pf::testing
