#pragma once

namespace pf {

class Scene;

// "GameStartScene" as its editor authors it: the theme background, the player's name and coins, the
// play button with the next level, the gold pig, the settings, daily bonus, profile, theme, free-coin
// and minigame buttons, the bottom tab bar on its own canvas, the popup canvas, and the home music.
// Portrait reference resolution 1080 x 1920 with a canvas scaler.
void BuildHomeScene(Scene& scene);

}  // namespace pf
