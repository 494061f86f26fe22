/*
 * Puts bombs and hammers on tiles of the current board and drives the hammer strikes that follow a
 * match. Both kinds come from pools in which an inactive object means a free piece, so
 * deactivating a piece is what returns it. Bombs form a chain, each removal placing the next,
 * while hammers are all placed at once.
 */
#include "gameplay/feature_spawner.h"

#include <string>

#include "core/list_extensions.h"
#include "engine/log.h"
#include "engine/random.h"
#include "gameplay/bomb_controller.h"
#include "gameplay/hammer_controller.h"
#include "tiles/game_board.h"
#include "tiles/tile_controller.h"

namespace pf {
namespace {

// Reuses the first inactive piece and instantiates only when all are busy. Returns null, after
// logging, when there is no template or it lacks the component, so callers must check.
template <typename T>
T* TakeFromPool(std::vector<Handle<T>>& pool, const Prefab& templ, GameObject* parent) {
    // Handles of destroyed pieces go first, because the loop below follows each handle unchecked.
    std::erase_if(pool, [](const Handle<T>& h) { return !h.Live(); });
    for (auto& h : pool)
        if (!h->gameObject()->ActiveSelf()) {
            h->gameObject()->SetActive(true);
            return h.Get();
        }
    if (!templ) {
        Log::Error("FeatureSpawner: no template to make a piece from");
        return nullptr;
    }
    GameObject* object = Instantiate(templ, parent);
    T* piece = object ? object->GetComponent<T>() : nullptr;
    if (!piece) {
        Log::Error("FeatureSpawner: template " + templ.name + " has no piece component");
        if (object) Destroy(object);
        return nullptr;
    }
    pool.push_back(Handle<T>(piece));
    return piece;
}

}  // namespace

BombController* FeatureSpawner::GetBomb() { return TakeFromPool(bombPool, bombTemplate, gameObject()); }

HammerController* FeatureSpawner::GetHammer() { return TakeFromPool(hammerPool, hammerTemplate, gameObject()); }

// With an amount of 3, the first bomb leaves 2 remaining; the third leaves 0 and hooks up no
// successor.
void FeatureSpawner::CreateBomb(int amount) {
    remainingBomb = amount;
    CreateBombSequence();
}

void FeatureSpawner::CreateBombSequence() {
    GameBoard* board = GameBoard::Current();
    if (!board) return;
    const auto& groups = board->GetTileGroups().Groups();
    if (groups.empty()) return;
    const auto& group = groups[static_cast<std::size_t>(Random::Range(0, static_cast<int>(groups.size())))];
    if (group.tiles.empty()) return;
    TileController* tile = group.tiles[static_cast<std::size_t>(Random::Range(0, static_cast<int>(group.tiles.size())))];
    // Both random draws come before this check, so moving it up would change what later draws
    // yield from the same seed.
    if (remainingBomb <= 0) return;

    BombController* bomb = GetBomb();
    if (!bomb) return;
    bomb->tile = tile;
    bomb->transform().SetPosition(tile->transform().Position());
    bomb->OnSpawn();
    remainingBomb -= 1;
    if (remainingBomb > 0) {
        Handle<FeatureSpawner> self(this);
        bomb->RemovedEvent = [self] {
            if (FeatureSpawner* s = self.Get()) s->CreateBombSequence();
        };
    }
}

void FeatureSpawner::CreateHammer(int amount) {
    GameBoard* board = GameBoard::Current();
    if (!board) return;
    std::vector<TileController*> firsts;
    // One candidate per picture group keeps two hammers off the same picture; the shuffle then
    // decides which groups get one. With 5 groups and an amount of 2, two of the five first tiles
    // are used.
    for (const auto& group : board->GetTileGroups().Groups())
        if (!group.tiles.empty()) firsts.push_back(group.tiles.front());
    IListExtensions::Shuffle(firsts);
    if (static_cast<int>(firsts.size()) < amount)
        Log::Warning("FeatureSpawner: " + std::to_string(amount) + " hammers asked for, " +
                     std::to_string(firsts.size()) + " picture groups on the board");
    for (int i = 0; i < amount && i < static_cast<int>(firsts.size()); ++i) {
        HammerController* hammer = GetHammer();
        if (!hammer) return;
        hammer->tile = firsts[static_cast<std::size_t>(i)];
        hammer->transform().SetPosition(hammer->tile->transform().Position());
        hammer->OnSpawn();
    }
}

Routine FeatureSpawner::PostTileMatchSucceeded() {
    // The matched pair goes within the tap that made the match; one frame later every hammer that rode
    // on it is waiting in the list.
    co_await NextFrame();
    while (!HammerController::activeHammers.empty()) {
        // The wave is moved out before any strike, so hammers added to the shared list meanwhile
        // cannot disturb this loop and wait for the next pass.
        auto wave = std::move(HammerController::activeHammers);
        HammerController::activeHammers.clear();
        for (auto& h : wave)
            if (HammerController* hammer = h.Get()) hammer->PlayEffect();
        Log::Debug("Hammer size: " + std::to_string(wave.size()));
        // A strike that smashes a tile carrying another hammer puts that one in the list for the
        // next wave, which starts as soon as this wave's pairs are gone.
        co_await Until([] { return HammerController::animatingCount <= 0; });
    }
}


// Pieces stay in their pools, ready for the next level; inactive ones are skipped, so OnDespawn
// runs only for those in use.
void FeatureSpawner::ResetAllPools() {
    for (auto& h : bombPool)
        if (BombController* bomb = h.Get(); bomb && bomb->gameObject()->ActiveSelf()) {
            bomb->OnDespawn();
            bomb->gameObject()->SetActive(false);
        }
    for (auto& h : hammerPool)
        if (HammerController* hammer = h.Get(); hammer && hammer->gameObject()->ActiveSelf()) {
            hammer->OnDespawn();
            hammer->gameObject()->SetActive(false);
        }
}

}  // namespace pf
