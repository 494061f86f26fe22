#pragma once
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/tween.h"
#include "presentation/star_target.h"

namespace pf {

class Text;
class Image;

// The heads-up panel of the play scene: level, coins, the level clock as a bar and as minutes and
// seconds, the star bar with one icon per milestone, and the pause button.
class TopPanelView : public Component, public StarTarget {
public:
    // Authored.
    Text* levelText = nullptr;
    Text* coinText = nullptr;
    Image* timeProgressImage = nullptr;
    Text* timeText = nullptr;
    GameObject* timeObject = nullptr;
    Image* starProgressImage = nullptr;
    std::vector<GameObject*> starObjects;
    GameObject* pauseButton = nullptr;

    float levelTime = 0;
    int remainingTime = 0;  // the whole seconds last written to timeText
    std::string stringBuilder;
    TweenHandle starProgressTween;
    TweenHandle oldTween;
    Vec3 starCollectBasePosition{};
    float starProgressLength = 0;
    float maxCollectStarAmount = 100;
    float collectedStarAmount = 0;
    bool shouldRecalculateCollectBasePosition = true;
    Size2 collectBaseScreen{};  // the window size the landing point was measured in
    std::vector<float> starProgressMilestone;

    // Shows `level`, the board being played (a replay, a board code's board and the board of the day
    // are not the saved level), and measures the star bar again at the next landing.
    void SetLevel(int level);
    void SetLevelTime(float time) { levelTime = time; }
    void SetRemainingTime(float time);
    void SetCollectedStarProgressMilestone(const std::vector<float>& milestoneValue);
    void SetCollectedStar(float collectedAmount, float maxAmount);
    void GetCollectedStar(float& collectedAmount, float& maxAmount) const {
        collectedAmount = collectedStarAmount;
        maxAmount = maxCollectStarAmount;
    }
    void OnStarsCollected(float amount, float delayTime) override;
    // Where the next stars land on the star bar: its current filled end, in world space.
    Vec3 GetCollectStarPosition() override;
    void SetTimeCount(bool flag);
    void PauseButtonPress();
    // The paths that stand in for a finger on the pause button (the back key, a controller's Start,
    // losing the window's focus) tap the button itself, so they pause only where it shows and nothing
    // covers it. False when the tap was refused.
    bool TapPauseButton();
    void UpdateCoin(int coins);

    void Start() override;
    void OnDestroy() override;
    // Losing the window's focus taps the pause button.
    void OnApplicationFocus(bool focused) override;

private:
    void UpdateStarIcons(float fill);
    Subscription coinUpdates;
};

}  // namespace pf
