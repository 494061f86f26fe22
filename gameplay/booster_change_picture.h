#pragma once
#include "gameplay/booster_view.h"

namespace pf {

class TileSwapTextureEffect;

// The picture swap: every tile flips in a diagonal wave and comes back with the next tile art.
class BoosterChangePicture : public BoosterView {
public:
    TileSwapTextureEffect* tileSwapEffect = nullptr;
    BoosterChangePicture() { boosterType = BoosterType::SwapTex; }
    bool Use() override;
};

}  // namespace pf
