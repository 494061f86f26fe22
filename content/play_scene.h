#pragma once

namespace pf {

class Scene;
struct Prefab;

// "GamePlayScene" as its editor authors it: camera, background, the board and its tile template, the
// top panel, the booster bar's place, the effects, the popups and the level controller. Portrait
// reference resolution 1080 x 1920 with a canvas scaler, so any window shape works.
void BuildPlayScene(Scene& scene);

// The authored tile view: a tap collider, the tile back as its first child, the picture above it.
Prefab TileTemplate();

}  // namespace pf
