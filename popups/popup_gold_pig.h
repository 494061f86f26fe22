#pragma once
#include <functional>
#include <utility>

#include "popups/popup_base.h"

namespace pf {

class Button;
class Image;
class Text;
struct GoldPigData;

// The savings jar's thresholds.
class GoldPigUtility {
public:
    static constexpr int kSmashMin = 1800;
    static constexpr int kCapacity = 2400;
    // (smash minimum, capacity)
    static std::pair<int, int> GetSmashRange() { return {kSmashMin, kCapacity}; }
    static void Smash();
};

// The gold pig: the jar's amount and capacity with a marker at the smash threshold; below it the goal
// and a play button, above it a note that the jar can be smashed.
class PopupGoldPig : public PopupBase {
public:
    GameObject* main = nullptr;
    Button* playButton = nullptr;
    std::function<void()> PlayAction;
    Text* guideText = nullptr;  // its authored text holds "1" where the smash minimum goes
    Text* smashText = nullptr;
    Image* progressImage = nullptr;
    GameObject* pointAnchor = nullptr;
    GameObject* pointMin = nullptr;
    Text* textCoin = nullptr;
    Text* textPointMin = nullptr;
    Text* textPointMax = nullptr;
    int smashMin = 0;
    int smashMax = 0;
    GoldPigData* goldPigData = nullptr;

    void PlayButtonPress();
    void Show() override;
    void Start() override;
    void Close(bool forceDestroying) override;
};

}  // namespace pf
