#pragma once
#include "popups/popup_base.h"

namespace pf {

class Text;

enum class LoseReason : int { TimeUp = 0, BombExploded = 1 };

// The end of a lost level, by time or by a bomb: replay the level, go home, or start the game again
// from its first scene.
class PopupGameLose : public PopupBase {
public:
    GameObject* loseReasonTimeUp = nullptr;
    GameObject* loseReasonBomb = nullptr;
    Text* levelText = nullptr;
    bool replayOnClose = false;
    bool loadHomeSceneOnClose = true;
    // Set by the home button's wiring: go home once the close animation has ended. (The flag above
    // starts out true and is never read, so it cannot tell a home press from any other close.)
    bool goHomeOnClose = false;

    void SetLoseReason(LoseReason loseReason);
    void ReplayButtonPress();
    void HomeButtonPress();
    void again();

    void Show() override;
    void Close(bool forceDestroying) override;
};

}  // namespace pf
