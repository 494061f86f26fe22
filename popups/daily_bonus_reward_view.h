#pragma once
#include "engine/object.h"

namespace pf {

// One day's cell of the daily bonus popup.
class DailyBonusRewardView : public Component {
public:
    GameObject* claimImage = nullptr;  // the mark of a claimed day

    void SetClaimed(bool flag) {
        if (claimImage) claimImage->SetActive(flag);
    }
};

}  // namespace pf
