#pragma once

namespace pf {

// Booster ids; the values are stable (saved and passed between screens) and not consecutive.
enum class BoosterType : int {
    SwapTex = 23,
    Shuffle = 35,
    FindMatch = 48,
};

}  // namespace pf
