#pragma once
#include "engine/handle.h"
#include "engine/object.h"

namespace pf {

// The input lock of the play scene: a counter that board animations raise while the board must refuse
// taps and shuffles. Each animation pairs one Retain with one Release.
//
// The static operations act on the locker of the loaded play scene. Without one (outside the play
// scene, or after it was destroyed) the board counts as unlocked and Retain/Release do nothing, so a
// routine that outlives its scene cannot lock the next one.
class GamePlayLocker : public Component {
public:
    int lockCount = 0;

    static GamePlayLocker* Current() { return current.Get(); }
    static bool IsLocked();
    static void Retain();
    // An extra Release is absorbed: the count never goes below 0.
    static void Release();

    void Awake() override;
    void OnDestroy() override;

private:
    // A handle, so a locker freed without OnDestroy (a scene torn down at once) still reads as none.
    static inline Handle<GamePlayLocker> current;
};

}  // namespace pf
