/*
 * Keeps three records of the tiles in step: the model's picture ids, the grid of views, and the
 * views grouped by picture. SpawnTiles makes the view count fit the model and runs DealPass, which
 * rebuilds grid and groups, until CheckAnyMatch finds a pair. Afterwards Remove, MoveTile and
 * Shuffle change model and views together. The match search takes positions from the views but
 * looks them up in the model, so a change to one without the other gives wrong results. SpawnTiles
 * has to run before there is a board to play on.
 */
#include "tiles/game_board.h"

#include <algorithm>

#include "core/list_extensions.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "tiles/game_play_locker.h"
#include "tiles/tile_controller.h"


namespace pf {

// ---- TileGroups ----

void TileGroups::Append(int id, TileController* tile) {
    // A linear search keeps the groups in first-met order, which a map keyed by id would lose. Ids
    // 7, 3, 7 give group 7 with two views, then group 3 with one.
    for (Group& g : groups)
        if (g.id == id) {
            g.tiles.push_back(tile);
            return;
        }
    groups.push_back({id, {tile}});
}

void TileGroups::Remove(int id, TileController* tile) {
    auto it = std::find_if(groups.begin(), groups.end(), [id](const Group& g) { return g.id == id; });
    // A missing group is normal. With two views left, removing the first drops the whole group, so
    // removing its partner finds nothing here.
    if (it == groups.end()) return;
    std::erase(it->tiles, tile);
    if (it->tiles.size() <= 1) groups.erase(it);
}

// The pointer leads into the group vector, so a later Append, Remove or Clear can invalidate it.
const std::vector<TileController*>* TileGroups::Find(int id) const {
    for (const Group& g : groups)
        if (g.id == id) return &g.tiles;
    return nullptr;
}

// ---- GameBoard ----

GameBoard* GameBoard::Current() {
    if (GameBoard* b = current.Live()) return b;
    if (!Engine::Exists()) return nullptr;
    GameBoard* found = Engine::Current().FindObjectOfType<GameBoard>();
    // The search result is remembered, so later calls skip the search while that board lives.
    current = Handle<GameBoard>(found);
    return found;
}

void GameBoard::Awake() { current = Handle<GameBoard>(this); }

void GameBoard::OnDestroy() {
    // Another board may have registered since, and its registration must survive this one's end.
    if (current.Get() == this) current.Reset();
    boardTileData = nullptr;
    // The views may outlive the board, so their link back to it is cut before the list is dropped.
    for (TileController* t : tileList) t->board.Reset();
    tileList.clear();
    tiles.clear();
    tileGroups.Clear();
}

void GameBoard::Forget(TileController* tile) {
    std::erase(tileList, tile);
    for (auto& column : tiles)
        for (auto& cell : column)
            if (cell == tile) cell = nullptr;
    // Walks a copy because Remove can erase a group from the vector being searched. The model is
    // left untouched.
    for (const auto& g : std::vector<TileGroups::Group>(tileGroups.Groups()))
        if (std::find(g.tiles.begin(), g.tiles.end(), tile) != g.tiles.end()) tileGroups.Remove(g.id, tile);
}

// Gives the centre of a cell. With width 4 and spacing 0.9 the origin is x = -1.8, so column 0
// lies at -1.35 and column 3 at 1.35.
Vec3 GameBoard::GetPosition(int x, int y) const {
    return {(static_cast<float>(x) + 0.5f) * spacing + originPosition.x,
            (static_cast<float>(y) + 0.5f) * spacing + originPosition.y, 0.f};
}

Vec2 GameBoard::GetSize() const {
    if (!boardTileData) return {spacing * static_cast<float>(width), spacing * static_cast<float>(height)};
    return {spacing * static_cast<float>(boardTileData->GetWidth()),
            spacing * static_cast<float>(boardTileData->GetHeight())};
}

TileController* GameBoard::GetTile(int x, int y) const {
    // Cells off the grid read as empty, whereas SetCell has no such check and relies on its
    // callers to stay inside.
    if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
    return tiles[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
}

void GameBoard::SetCell(int x, int y, TileController* tile) {
    tiles[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = tile;
}

void GameBoard::SpawnTiles(BoardTileData& boardData) {
    const int count = boardData.GetTileCount();
    // Views are kept as they are when the same model returns with the same size and tile count.
    // Hidden views stay in tileList, so a board that was played and refilled still qualifies.
    const bool reuse = boardTileData == &boardData && width == boardData.GetWidth() &&
                       height == boardData.GetHeight() && static_cast<int>(tileList.size()) == count;
    if (!reuse) {
        boardTileData = &boardData;
        width = boardData.GetWidth();
        height = boardData.GetHeight();
        tiles.assign(static_cast<std::size_t>(width), std::vector<TileController*>(static_cast<std::size_t>(height)));
        while (static_cast<int>(tileList.size()) > count) {
            TileController* surplus = tileList.back();
            tileList.pop_back();
            // Not needed any more: hide it so it cannot linger on screen, and let it go.
            surplus->board.Reset();
            surplus->gameObject()->SetActive(false);
            pf::Destroy(surplus->gameObject());
        }
        while (static_cast<int>(tileList.size()) < count) {
            GameObject* view = tileTemplate ? Instantiate(tileTemplate) : GameObject::Create("Tile");
            TileController* tile = view->GetComponent<TileController>();
            if (!tile) tile = view->AddComponent<TileController>();
            tile->board = Handle<GameBoard>(this);
            tileList.push_back(tile);
        }
    }
    // Must be set before the first deal, because DealPass places each view through GetPosition.
    originPosition = {-static_cast<float>(width) * spacing * 0.5f, -static_cast<float>(height) * spacing * 0.5f};

    DealPass(true);
    // A shape with fixed pictures is dealt once, even when nothing connects.
    if (!boardData.CanShuffleOnInit()) return;
    // The deal above counts as the first pass, so a limit of 1001 allows 1000 more. The loop can
    // end on a deal it has not tested, hence the second check after it.
    int passes = 1;
    for (; passes < dealPasses && !CheckAnyMatch(); ++passes) DealPass(true);
    if (CheckAnyMatch()) return;
    // A hostile or extreme level (a lone tile, a shape where random deals hardly ever join a pair)
    // must not spin the level start: give two tiles that are sure to connect one picture instead.
    if (GivePairToConnectedCells(boardData)) {
        // Lays the views out again without shuffling, which would scatter the pair just made.
        DealPass(false);
        Log::Warning("No connectable pair after " + std::to_string(passes) +
                     " deals; two tiles that connect were given one picture");
    } else {
        Log::Warning("No connectable pair after " + std::to_string(passes) +
                     " deals and none can be made; the board is played as dealt");
    }
}

bool GameBoard::GivePairToConnectedCells(BoardTileData& model) {
    const int w = model.GetWidth(), h = model.GetHeight();
    auto occupied = [&](int x, int y) { return model.GetTileData(x, y) != BoardTileData::EmptyTileCode; };
    // The first tile of each row, from the left, sees the ring beyond the left edge: two of them in
    // different rows join through it (out, along the ring, in: three segments). With every tile in a
    // single row, two neighbours along it join in a straight line.
    std::vector<GridPoint> leftmost;
    for (int y = 0; y < h && leftmost.size() < 2; ++y)
        for (int x = 0; x < w; ++x)
            if (occupied(x, y)) {
                leftmost.push_back({x, y});
                break;
            }
    if (leftmost.empty()) return false;
    GridPoint a = leftmost.front(), b{};
    if (leftmost.size() == 2) {
        b = leftmost.back();
    } else {
        int x = a.x + 1;
        while (x < w && !occupied(x, a.y)) ++x;
        if (x >= w) return false;  // a lone tile: no pair to make
        b = {x, a.y};
    }
    // Tested before any picture is swapped, so returning false here leaves the model unchanged.
    if (!model.FindMatch(a.x, a.y, b.x, b.y)) return false;
    // Swapping pictures keeps every picture's count: b takes a's picture from its twin, or a takes b's.
    auto twinOf = [&](GridPoint cell, GridPoint besides) -> std::optional<GridPoint> {
        const int id = model.GetTileData(cell.x, cell.y);
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y)
                if (GridPoint p{x, y}; p != cell && p != besides && model.GetTileData(x, y) == id) return p;
        return std::nullopt;
    };
    auto swap = [&](GridPoint p, GridPoint q) {
        const int id = model.GetTileData(p.x, p.y);
        model.SetTileData(p.x, p.y, model.GetTileData(q.x, q.y));
        model.SetTileData(q.x, q.y, id);
    };
    if (model.GetTileData(a.x, a.y) == model.GetTileData(b.x, b.y)) return true;
    // Example: a shows 5, b shows 7 and another 5 lies elsewhere. Swapping b with that cell gives
    // a and b the 5 and moves the 7 away. If a's picture has no twin, the same is tried from b's
    // side.
    if (auto twin = twinOf(a, b)) {
        swap(b, *twin);
        return true;
    }
    if (auto twin = twinOf(b, a)) {
        swap(a, *twin);
        return true;
    }
    return false;
}

// Hands out views column by column, bottom to top, in tileList order. The groups are rebuilt from
// scratch, since both the ids and their first-met order may differ from the last deal.
void GameBoard::DealPass(bool redeal) {
    BoardTileData& model = *boardTileData;
    if (redeal && model.CanShuffleOnInit()) model.ShuffleLocation();
    tileGroups.Clear();
    std::function<std::shared_ptr<Sprite>(int)> pack;
    if (tilePack) pack = tilePack();
    std::size_t counter = 0;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            // Emptied first, so a cell without a tile does not keep the view of an earlier deal.
            SetCell(x, y, nullptr);
            const int id = model.GetTileData(x, y);
            if (id == BoardTileData::EmptyTileCode) continue;
            if (counter >= tileList.size()) {
                ++counter;  // counted for the mismatch report below; there is no view to show it
                continue;
            }
            TileController* tile = tileList[counter++];
            tile->gameObject()->SetActive(true);
            tile->SetId(id);
            if (pack) tile->SetSprite(pack(id));
            tile->x = x;
            tile->y = y;
            tile->transform().SetPosition(GetPosition(x, y));
            SetCell(x, y, tile);
            tileGroups.Append(id, tile);
            // Comes last, when the view already has its id, cell, position and group.
            tile->OnSpawn();
        }
    }
    if (static_cast<int>(counter) != model.GetTileCount())
        Log::Error("Index and board tile count is not match.Something is wrong!");
}

std::optional<GameBoard::ShuffleData> GameBoard::Shuffle() {
    if (GamePlayLocker::IsLocked() || !boardTileData || boardTileData->GetTileCount() < 2) return std::nullopt;
    BoardTileData& model = *boardTileData;

    std::vector<TileController*> list;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (TileController* t = GetTile(x, y)) {
                // The model is emptied here and refilled in the loop. No cell needs clearing
                // between attempts, because each one fills exactly the same set of cells.
                model.SetTileData(x, y, BoardTileData::EmptyTileCode);
                list.push_back(t);
            }

    std::vector<TileController*> shuffled;
    std::vector<GridPoint> targets(list.size());
    constexpr int kLastAttempt = 1000;
    for (int attempt = 0;; ++attempt) {
        shuffled = list;
        IListExtensions::Shuffle(shuffled);
        // Each view takes the cell of the view at the same index in the shuffled list. With A, B,
        // C at x = 0, 1, 2 and the order B, C, A, A goes to 1, B to 2 and C to 0. All targets are
        // read before any view's x and y change; otherwise two views could end up in one cell.
        for (std::size_t k = 0; k < list.size(); ++k) targets[k] = {shuffled[k]->x, shuffled[k]->y};
        for (std::size_t k = 0; k < list.size(); ++k) {
            model.SetTileData(targets[k].x, targets[k].y, list[k]->id);
            SetCell(targets[k].x, targets[k].y, list[k]);
        }
        for (std::size_t k = 0; k < list.size(); ++k) {
            list[k]->x = targets[k].x;
            list[k]->y = targets[k].y;
        }
        // CheckAnyMatch reads the views' x and y, so they must be updated first. Attempts run from
        // 0 to 1000, and the last arrangement stands even without a match. The groups need no
        // rebuilding, as no view changes its id.
        if (attempt == kLastAttempt || CheckAnyMatch()) break;
        Log::Warning("Can not find match, shuffle again");
    }

    ShuffleData data;
    data.tiles = list;
    data.positions.reserve(list.size());
    for (TileController* t : list) data.positions.push_back(GetPosition(t->x, t->y));
    return data;
}

std::optional<Match> GameBoard::CheckAnyMatch() const {
    if (!boardTileData) return std::nullopt;
    std::vector<GridPoint> cells;
    for (const TileGroups::Group& g : tileGroups.Groups()) {
        cells.clear();
        // Positions are read afresh from the views, so the groups stay valid after a move or a
        // shuffle.
        for (const TileController* t : g.tiles) cells.push_back({t->x, t->y});
        if (auto found = boardTileData->FindFirstMatch(cells)) return found->match;
    }
    return std::nullopt;
}

std::optional<Match> GameBoard::FindMatch(int xa, int ya, int xb, int yb) const {
    if (!boardTileData) return std::nullopt;
    return boardTileData->FindMatch(xa, ya, xb, yb);
}

void GameBoard::MoveTile(int xt, int yt, TileController* tile) {
    // A target off the grid would write outside it; such a move is refused like a misplaced view.
    if (!tile || GetTile(tile->x, tile->y) != tile || xt < 0 || yt < 0 || xt >= width || yt >= height) {
        Log::Warning("Can not move tile");
        return;
    }
    // The old cell is cleared before the new one is written, so a move onto the tile's own cell
    // keeps the tile.
    SetCell(tile->x, tile->y, nullptr);
    boardTileData->SetTileData(tile->x, tile->y, BoardTileData::EmptyTileCode);
    tile->x = xt;
    tile->y = yt;
    SetCell(xt, yt, tile);
    boardTileData->SetTileData(xt, yt, tile->id);
}

void GameBoard::Remove(int x, int y) {
    if (!boardTileData) return;
    // Taken before the change, so the last removal can be told from a repeat. For a final pair the
    // count goes 2, 1, 0: the second call sees 1 before and 0 after and raises the event, while a
    // further call sees 0 before and stays silent.
    const int before = boardTileData->GetTileCount();
    if (TileController* tile = GetTile(x, y)) {
        tileGroups.Remove(tile->id, tile);
        tile->gameObject()->SetActive(false);
        // Runs while the grid and the model still hold the tile; both are cleared only afterwards.
        tile->OnRemoved();
        SetCell(x, y, nullptr);
    }
    boardTileData->ClearTile(x, y);
    // Only the removal that takes the last tile ends the board: a late call on an empty cell (a hammer
    // aimed at a cell already cleared) must not win the level twice.
    if (before > 0 && boardTileData->GetTileCount() == 0) onBoardClear.Raise();
}

}  // namespace pf
