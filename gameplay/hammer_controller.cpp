#include "gameplay/hammer_controller.h"

#include <algorithm>

#include "engine/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween.h"
#include "gameplay/explosion_effect.h"
#include "gameplay/hammer_beat_animator.h"
#include "presentation/audio_manager.h"
#include "tiles/game_board.h"
#include "tiles/play_lock_scope.h"
#include "tiles/tile_controller.h"

namespace pf {
namespace {

// Counts one strike in progress for as long as it lives, so a strike cut short (the level restarts and
// the hammer is put away) cannot leave the next hammer step waiting forever.
class StrikeCount {
public:
    StrikeCount() { HammerController::animatingCount += 1; }
    ~StrikeCount() { Done(); }
    StrikeCount(const StrikeCount&) = delete;
    StrikeCount& operator=(const StrikeCount&) = delete;
    void Done() {
        if (counted && HammerController::animatingCount > 0) HammerController::animatingCount -= 1;
        counted = false;
    }

private:
    bool counted = true;
};

// True while `tile` still stands on the board in its own cell.
bool OnBoard(GameBoard* board, TileController* tile) {
    return board && tile && tile->gameObject()->ActiveSelf() && board->GetTile(tile->x, tile->y) == tile;
}

}  // namespace

void HammerController::OnSpawn() {
    for (GameObject* head : {hammerEffectNode1, hammerEffectNode2})
        if (head) head->transform.localPosition = {};
    const bool tileActive = tile && tile->gameObject()->ActiveSelf();
    isTileActive = tileActive;
    if (idlePictureRenderer) idlePictureRenderer->gameObject()->SetActive(tileActive);
    tileRemoved.Reset();
    if (tile) tileRemoved = tile->SubscribeRemoved([this] { OnTileRemoved(); });
}

void HammerController::OnDespawn() {
    gameObject()->SetActive(false);
    tileRemoved.Reset();
    // Left in the list, a hammer put away at a level's end would strike at the first match of the
    // next level, wherever it was placed again.
    std::erase_if(activeHammers, [this](const Handle<HammerController>& h) { return h.Get() == this; });
}

void HammerController::Update() {
    if (!tile) return;
    transform().SetPosition(tile->transform().Position());
    const bool active = tile->gameObject()->ActiveSelf();
    if (active != isTileActive) {
        isTileActive = active;
        if (idlePictureRenderer) idlePictureRenderer->gameObject()->SetActive(active);
    }
}

void HammerController::OnTileRemoved() { activeHammers.push_back(Handle<HammerController>(this)); }

void HammerController::PlayEffect() { StartRoutine(Strike()); }

Routine HammerController::Strike() {
    GameBoard* board = GameBoard::Current();
    if (!board || board->GetTileGroups().empty()) {
        OnDespawn();
        co_return;
    }
    const auto& groups = board->GetTileGroups().Groups();
    const auto& group = groups[static_cast<std::size_t>(Random::Range(0, static_cast<int>(groups.size())))];
    // Every group on the board holds at least two views.
    Handle<TileController> first(group.tiles[0]);
    Handle<TileController> second(group.tiles[1]);

    StrikeCount counting;
    if (idlePictureRenderer) idlePictureRenderer->gameObject()->SetActive(false);
    PlayLockScope lock;
    GameObject* anim1 = hammerEffectAnimator1 ? hammerEffectAnimator1->gameObject() : nullptr;
    GameObject* anim2 = hammerEffectAnimator2 ? hammerEffectAnimator2->gameObject() : nullptr;
    if (anim1) anim1->SetActive(true);
    if (anim2) anim2->SetActive(true);

    strikePlaying = false;
    Handle<HammerBeatAnimator> animator1(hammerEffectAnimator1);
    Handle<HammerBeatAnimator> animator2(hammerEffectAnimator2);
    Handle<HammerController> self(this);
    if (hammerEffectNode1 && first)
        Tween::Move(hammerEffectNode1, first->transform().Position(), kFlightDuration)
            .SetEase(Ease::OutQuad)
            .OnComplete([self, animator1] {
                if (auto* h = self.Get()) h->strikePlaying = true;
                if (auto* a = animator1.Get()) a->Play(HammerBeatAnimator::kStrikeState);
            });
    else
        strikePlaying = true;
    if (hammerEffectNode2 && second)
        Tween::Move(hammerEffectNode2, second->transform().Position(), kFlightDuration)
            .SetEase(Ease::OutQuad)
            .OnComplete([animator2] {
                if (auto* a = animator2.Get()) a->Play(HammerBeatAnimator::kStrikeState);
            });

    while (!strikePlaying) co_await NextFrame();
    while (animator1.Get() && animator1->NormalizedTime() < 1) co_await NextFrame();

    if (anim1) anim1->SetActive(false);
    if (anim2) anim2->SetActive(false);
    AudioManager::PlaySFX(SFXId::HammerBeat);
    for (ExplosionEffect* blast : {explosionEffect1, explosionEffect2}) {
        if (!blast) continue;
        blast->gameObject()->SetActive(true);
    }
    if (explosionEffect1 && first) explosionEffect1->transform().SetPosition(first->transform().Position());
    if (explosionEffect2 && second) explosionEffect2->transform().SetPosition(second->transform().Position());

    // Another hammer of the same wave may have smashed this pair already; a tile is removed only while
    // it still stands in its cell, so nothing is removed twice.
    board = GameBoard::Current();
    if (TileController* t = first.Get(); OnBoard(board, t)) board->Remove(t->x, t->y);
    if (TileController* t = second.Get(); OnBoard(board, t)) board->Remove(t->x, t->y);
    lock.Unlock();
    counting.Done();

    co_await Seconds(kBlastShowTime);
    for (ExplosionEffect* blast : {explosionEffect1, explosionEffect2})
        if (blast) blast->gameObject()->SetActive(false);
    OnDespawn();
}

}  // namespace pf
