#pragma once
#include "engine/object.h"

namespace pf {

struct PopupPool;

// The authored templates of the popups the home screen adds: daily bonus, free coins, profile, rating
// and message.
Prefab DailyBonusPopupTemplate();
Prefab FreeCoinPopupTemplate();
Prefab ProfilePopupTemplate();
Prefab RatingPopupTemplate();
Prefab MessagePopupTemplate();

// Adds the five to a popup pool.
void AddHomePopupTemplates(PopupPool& pool);

}  // namespace pf
