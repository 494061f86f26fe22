/*
 * Looks up the player's theme in the pool when the component starts and hands its picture to the
 * sprite renderer on the same object.
 */
#include "presentation/background_controller.h"

#include "data/user_data.h"
#include "engine/log.h"
#include "engine/render/sprite_renderer.h"

namespace pf {

BackgroundController* BackgroundController::current = nullptr;

void BackgroundController::Start() {
    current = this;
    UpdateBackGroundSprite();
}

void BackgroundController::OnDestroy() {
    // A newer controller may already have taken the pointer, so only the one it names clears it.
    if (current == this) current = nullptr;
}

void BackgroundController::UpdateBackGroundSprite() {
    auto* renderer = GetComponent<SpriteRenderer>();
    if (!renderer || !themePool) return;
    // Without user data the lookup falls back to theme_11.
    const std::string id =
        UserData::current ? UserData::current->decorData.currentThemeID : std::string("theme_11");
    ThemePool::ThemeInfo* info = themePool->GetThemeInfo(id);
    if (!info && !themePool->data.empty()) {
        Log::Warning("Background: unknown theme id \"" + id + "\", showing " + themePool->data.front().id);
        info = themePool->GetThemeInfo(themePool->data.front().id);
    }
    // With an empty pool info stays null and the renderer keeps the sprite it had.
    if (info) renderer->SetSprite(info->sprite);
}

}  // namespace pf
