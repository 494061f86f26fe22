#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "board/board_tile_data.h"
#include "board/grid_point.h"
#include "board/match.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/object.h"

namespace pf {

class TileController;
struct Sprite;

// The views still on the board, grouped by picture id. Groups keep the order in which their id was first
// met by the last deal; dropping a group does not reorder the others. Within a group the views keep the
// order in which the deal appended them.
class TileGroups {
public:
    struct Group {
        int id;
        std::vector<TileController*> tiles;
    };
    void Clear() { groups.clear(); }
    void Append(int id, TileController* tile);
    // Removes `tile` from the group of `id`; the group goes once fewer than two views are left.
    void Remove(int id, TileController* tile);
    const std::vector<TileController*>* Find(int id) const;
    bool Contains(int id) const { return Find(id) != nullptr; }
    const std::vector<Group>& Groups() const { return groups; }
    std::size_t size() const { return groups.size(); }
    bool empty() const { return groups.empty(); }

private:
    std::vector<Group> groups;
};

// The play scene's board of tile views: one TileController per tile of the board model, on a regular
// grid centred on the world origin, kept in step with the model on every removal, move and shuffle.
// Tile views are made only here and never destroyed by the board: a removed view is hidden and comes
// back with the next SpawnTiles.
class GameBoard : public Component {
public:
    struct ShuffleData {
        std::vector<TileController*> tiles;  // every view on the board
        std::vector<Vec3> positions;          // the new cell centre of each view, same order
    };

    // The board of the loaded play scene; finds one when the remembered board is gone.
    static GameBoard* Current();

    Prefab tileTemplate;
    // The picture of each tile id in the pack in use; asked once per spawn for the whole pack (authored).
    std::function<std::function<std::shared_ptr<Sprite>(int id)>()> tilePack;
    // tiles[x][y]: the view in each cell, or null.
    std::vector<std::vector<TileController*>> tiles;
    float spacing = 0.9f;
    int width = 0;
    int height = 0;
    Vec2 originPosition{};
    BoardTileData* boardTileData = nullptr;
    TileGroups tileGroups;
    std::vector<TileController*> tileList;

    // Deal passes at a level start before the board is made to hold a pair (authored).
    int dealPasses = 1001;

    // Lays out the views for a freshly initialised model, dealing again (when the shape allows it) until
    // some pair connects; after `dealPasses` deals without one, two tiles that connect are given one
    // picture (when the board has a pair at all).
    void SpawnTiles(BoardTileData& boardData);
    // Deals the views over their cells at random until a pair connects (at most 1001 tries). Moves
    // nothing on screen: the caller animates each view to its position. None while input is locked or
    // with fewer than two tiles.
    std::optional<ShuffleData> Shuffle();
    // The first connectable equal pair, by group order, then by position within the group.
    std::optional<Match> CheckAnyMatch() const;
    std::optional<Match> FindMatch(int xa, int ya, int xb, int yb) const;
    // Moves a view to another cell of the grid and the model; the view stays where it is on screen.
    void MoveTile(int xt, int yt, TileController* tile);
    // Takes the tile in a cell off the board; the last one raises the board-clear event.
    void Remove(int x, int y);

    Vec3 GetPosition(int x, int y) const;
    Vec3 GetPosition(GridPoint location) const { return GetPosition(location.x, location.y); }
    Vec2 GetSize() const;
    TileController* GetTile(int x, int y) const;
    const std::vector<std::vector<TileController*>>& GetTiles() const { return tiles; }
    const TileGroups& GetTileGroups() const { return tileGroups; }
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    int GetTileCount() const { return boardTileData ? boardTileData->GetTileCount() : 0; }

    // Raised when the last tile leaves the board.
    [[nodiscard]] Subscription SubscribeBoardClear(Event<>::Listener listener) {
        return onBoardClear.Subscribe(std::move(listener));
    }

    // A tile view that goes away (its scene is torn down) is forgotten, so no stale view is reused.
    void Forget(TileController* tile);

    void Awake() override;
    void OnDestroy() override;

private:
    // Lays the views over the model's pictures; `redeal` deals the pictures afresh first.
    void DealPass(bool redeal);
    // Swaps pictures so that two tiles which surely connect show the same one; false when the board
    // has no such pair (a lone tile).
    static bool GivePairToConnectedCells(BoardTileData& model);
    void SetCell(int x, int y, TileController* tile);

    Event<> onBoardClear;
    static inline Handle<GameBoard> current;
};

}  // namespace pf
