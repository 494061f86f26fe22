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
    // Set by HomeButtonPress: go home once the close animation has ended.
    bool goHomeOnClose = false;

    void SetLoseReason(LoseReason loseReason);
    void ReplayButtonPress();
    void HomeButtonPress();
    void again();

    void Show() override;
    void Close(bool forceDestroying) override;
};

}  // namespace pf
