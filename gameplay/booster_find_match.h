#pragma once
#include "engine/event.h"
#include "gameplay/booster_view.h"

namespace pf {

class TileMatchEffect;

// The find-match hint: draws the path of one connectable pair until the next touch.
class BoosterFindMatch : public BoosterView {
public:
    TileMatchEffect* tileMatchEffect = nullptr;
    BoosterFindMatch() { boosterType = BoosterType::FindMatch; }
    // Consumed even when no pair connects; it does not wait for the board to be unlocked.
    bool Use() override;
    void Awake() override;
    void OnDestroy() override;

private:
    Subscription tileSelected;
};

}  // namespace pf
