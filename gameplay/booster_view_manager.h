#pragma once
#include "engine/object.h"

namespace pf {

class BoosterChangePicture;
class BoosterShuffle;
class BoosterFindMatch;

// The booster bar: binds each booster button to its count in the player's data.
class BoosterViewManager : public Component {
public:
    BoosterChangePicture* boosterTileTexture = nullptr;
    BoosterShuffle* boosterShuffle = nullptr;
    BoosterFindMatch* boosterFindMatch = nullptr;

    void Start() override;
    // Binds the views now (Start does it before the bar's first frame).
    void Bind();

private:
    bool bound = false;
};

}  // namespace pf
