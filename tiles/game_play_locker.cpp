#include "tiles/game_play_locker.h"

namespace pf {

bool GamePlayLocker::IsLocked() {
    GamePlayLocker* l = current.Get();
    return l && l->lockCount > 0;
}

void GamePlayLocker::Retain() {
    if (GamePlayLocker* l = current.Get()) ++l->lockCount;
}

void GamePlayLocker::Release() {
    if (GamePlayLocker* l = current.Get(); l && l->lockCount > 0) --l->lockCount;
}

void GamePlayLocker::Awake() { current = Handle<GamePlayLocker>(this); }

void GamePlayLocker::OnDestroy() {
    // A newer play scene may already have its own locker; only clear our own registration.
    if (current.Get() == this) current.Reset();
}

}  // namespace pf
