#pragma once
#include "gameplay/booster_view.h"

namespace pf {

class TileShuffleEffect;

// The shuffle: the remaining tiles move to new cells.
class BoosterShuffle : public BoosterView {
public:
    TileShuffleEffect* tileShuffleEffect = nullptr;
    BoosterShuffle() { boosterType = BoosterType::Shuffle; }
    bool Use() override;
};

}  // namespace pf
