#pragma once
#include "engine/object.h"

namespace pf {

// The authored templates of the popups the home screen adds: daily bonus, free coins, profile, rating
// and message.
Prefab DailyBonusPopupTemplate();
Prefab FreeCoinPopupTemplate();
Prefab ProfilePopupTemplate();
Prefab RatingPopupTemplate();
Prefab MessagePopupTemplate();

// Adds the five to the game's popup templates, so every popup canvas made from now on has them.
void RegisterHomePopupTemplates();

}  // namespace pf
