#pragma once
#include <functional>

#include "engine/object.h"
#include "tiles/booster_type.h"

namespace pf {

class Button;
class Image;
class Text;

// One booster button of the booster bar: it shows how many the player owns (or a badge when none),
// uses one on a tap, or opens the booster offer when there is none left.
class BoosterView : public Component {
public:
    BoosterType boosterType = BoosterType::SwapTex;
    Image* iconImage = nullptr;
    GameObject* freeImage = nullptr;  // the badge shown instead of the count when the player owns none
    Text* countText = nullptr;
    Button* button = nullptr;
    std::function<int()> GetCount;
    std::function<void(int)> SetCount;

    // The button's tap.
    void OnClick();
    void UpdateState();
    // The booster's action; true when it took effect and one is consumed.
    virtual bool Use() = 0;
};

}  // namespace pf
