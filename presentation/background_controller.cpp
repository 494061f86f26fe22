/*
 * Keeps the background sprite matched to the saved theme and the window's shape. Start shows the
 * first picture, and Update compares the shape with `shownWide` so that the sprite changes only
 * when the shape does.
 */
#include "presentation/background_controller.h"

#include "data/user_data.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/render/sprite_renderer.h"

namespace pf {

BackgroundController* BackgroundController::current = nullptr;

void BackgroundController::Start() {
    current = this;
    UpdateBackGroundSprite();
}

// A square window counts as portrait, as does having no Graphics.
bool BackgroundController::WindowIsWide() {
    Graphics* graphics = Graphics::Instance();
    if (!graphics) return false;
    const Vec2 size = graphics->ScreenSizeF();
    return size.x > size.y;
}

void BackgroundController::Update() {
    if (WindowIsWide() != shownWide) UpdateBackGroundSprite();
}

void BackgroundController::OnDestroy() {
    // A controller that has already been replaced must not clear its successor.
    if (current == this) current = nullptr;
}

void BackgroundController::UpdateBackGroundSprite() {
    auto* renderer = GetComponent<SpriteRenderer>();
    if (!renderer || !themePool) return;
    const std::string id =
        UserData::current ? UserData::current->decorData.currentThemeID : std::string("theme_11");
    ThemePool::ThemeInfo* info = themePool->GetThemeInfo(id);
    if (!info && !themePool->data.empty()) {
        Log::Warning("Background: unknown theme id \"" + id + "\", showing " + themePool->data.front().id);
        info = themePool->GetThemeInfo(themePool->data.front().id);
    }
    // Recorded even when no theme was found, so Update does not repeat the lookup every frame.
    shownWide = WindowIsWide();
    if (info) renderer->SetSprite(info->SpriteFor(shownWide));
}

}  // namespace pf
