/*
 * Assembles the board's effect components on a single new object, gives them what they need while
 * it is still inactive, then wakes it and returns pointers to them.
 */
#include "presentation/board_effects.h"

#include "presentation/effect_templates.h"
#include "presentation/spawn_tile_effect.h"
#include "presentation/tile_match_effect.h"
#include "presentation/tile_remove_effect.h"
#include "presentation/tile_selected_effect.h"

namespace pf {

BoardEffects BoardEffects::Create(StarTarget* topPanel, GameObject* parent) {
    GameObject* object = GameObject::Create("BoardEffects", parent);
    // Built inactive so every component wakes with its templates in place and fills its pool.
    object->SetActive(false);
    // Holds only pointers, so returning it by value hands over the same components.
    BoardEffects e;
    e.match = object->AddComponent<TileMatchEffect>();
    e.match->matchLineSegmentTemplate = EffectTemplates::MatchLineSegment();
    e.match->starTemplate = EffectTemplates::FlyingStar();
    e.match->topPanelView = topPanel;
    e.selected = object->AddComponent<TileSelectedEffect>();
    e.remove = object->AddComponent<TileRemoveEffect>();
    e.remove->templatePrefab = EffectTemplates::TileBurst();
    e.spawn = object->AddComponent<SpawnTileEffect>();
    // Must stay last: a template assigned after this would come too late for the wake-up that uses
    // it.
    object->SetActive(true);
    return e;
}

}  // namespace pf
