#pragma once
#include <functional>

namespace pf {

class Scene;
struct PopupPool;

// "GameStartScene" as its editor authors it: the theme background, the player's name and coins, the
// play button with the next level, the gold pig, the settings, daily bonus, profile, theme, free-coin
// and minigame buttons, the bottom tab bar on its own canvas, the popup canvas, and the home music.
// Portrait reference resolution 1080 x 1920 with a canvas scaler.
void BuildHomeScene(Scene& scene);

// Adds the templates of the popups other parts of the game author (settings, theme, gold pig, reward)
// to the home scene's pool; set by whoever authors them.
inline std::function<void(PopupPool&)> addSharedPopupTemplates{};

}  // namespace pf
