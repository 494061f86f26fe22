#pragma once
#include <any>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/tween.h"

namespace pf {

class Text;
class Image;

// The heads-up panel of the play scene: level, coins, the level clock as a bar and as minutes and
// seconds, the star bar with one icon per milestone, and the pause button.
class TopPanelView : public Component {
public:
    // Authored.
    Text* levelText = nullptr;
    Text* coinText = nullptr;
    Image* timeProgressImage = nullptr;
    Text* timeText = nullptr;
    GameObject* timeObject = nullptr;
    Image* starProgressImage = nullptr;
    std::vector<GameObject*> starObjects;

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
    std::vector<float> starProgressMilestone;

    // Shows the saved level (the argument is not consulted: the controller calls this once the saved
    // level is the one being played).
    void SetLevel(int level);
    void SetLevelTime(float time) { levelTime = time; }
    void SetRemainingTime(float time);
    void SetCollectedStarProgressMilestone(const std::vector<float>& milestoneValue);
    void SetCollectedStar(float collectedAmount, float maxAmount);
    void GetCollectedStar(float& collectedAmount, float& maxAmount) const {
        collectedAmount = collectedStarAmount;
        maxAmount = maxCollectStarAmount;
    }
    void OnStarsCollected(float amount, float delayTime);
    // Where the next stars land on the star bar: its current filled end, in world space.
    Vec3 GetCollectStarPosition();
    void SetTimeCount(bool flag);
    void PauseButtonPress();
    void UpdateCoin(const std::any& param);

    void Start() override;
    void OnDestroy() override;
    // Losing the window's focus opens the pause popup, as the pause button does.
    void OnApplicationFocus(bool focused) override;

private:
    void UpdateStarIcons(float fill);
    bool subscribed = false;
};

}  // namespace pf
