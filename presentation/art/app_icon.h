#pragma once
#include "presentation/art/pixel_canvas.h"

namespace pf {

// The game's icon (window, desktop menu): a rounded sky-blue square with two matching tiles joined by
// a golden three-segment path, the game in one picture. Readable from 16 pixels up; deterministic.
class AppIcon {
  public:
    static ArgbImage Draw(int size);
    // The sizes installed for desktop menus (hicolor theme folders NxN).
    static constexpr int kInstalledSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};
};

}  // namespace pf
