#pragma once
#include "engine/handle.h"
#include "tiles/game_play_locker.h"

namespace pf {

// Holds one input lock for as long as it lives. A board animation keeps one as a local of its routine,
// so a routine stopped half-way (a replay, a scene change) still gives its lock back, and only to the
// locker it took it from.
class PlayLockScope {
public:
    PlayLockScope() : locker(GamePlayLocker::Current()) {
        if (GamePlayLocker* l = locker.Get()) l->lockCount += 1;
    }
    ~PlayLockScope() { Unlock(); }
    PlayLockScope(const PlayLockScope&) = delete;
    PlayLockScope& operator=(const PlayLockScope&) = delete;

    // Gives the lock back early; later calls and the destructor do nothing.
    void Unlock() {
        if (GamePlayLocker* l = locker.Get(); l && l->lockCount > 0) l->lockCount -= 1;
        locker.Reset();
    }

private:
    Handle<GamePlayLocker> locker;
};

}  // namespace pf
