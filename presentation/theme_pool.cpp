/*
 * Builds the pool of generated themes and serves them by id, drawing a background only when
 * GetThemeInfo or SpriteFor first needs it and keeping the result in the entry.
 */
#include "presentation/theme_pool.h"

#include "engine/log.h"
#include "presentation/art/game_art.h"

namespace pf {

void ThemePool::OnEnable() {
    lookupTable.clear();
    for (auto& info : data) {
        if (lookupTable.count(info.id)) {
            Log::Info("Theme pool duplicate ID: " + info.id);
            continue;
        }
        // The table points into `data`, so the list must be complete before this runs; growing it
        // later can move the entries and leave these pointers dangling.
        lookupTable.emplace(info.id, &info);
    }
}

ThemePool::ThemeInfo* ThemePool::GetThemeInfo(const std::string& id) {
    auto it = lookupTable.find(id);
    if (it == lookupTable.end()) return nullptr;
    ThemeInfo* info = it->second;
    if (!info->sprite && info->spriteSource) info->sprite = info->spriteSource();
    return info;
}

std::shared_ptr<Sprite> ThemePool::ThemeInfo::SpriteFor(bool wide) {
    if (wide && !wideSprite && wideSpriteSource) wideSprite = wideSpriteSource();
    // Without a wide picture, a landscape window falls through to the portrait one.
    if (wide && wideSprite) return wideSprite;
    if (!sprite && spriteSource) sprite = spriteSource();
    return sprite;
}

std::shared_ptr<ThemePool> ThemePool::Game() {
    auto pool = std::make_shared<ThemePool>();
    for (int i = 0; i < GameArt::ThemeCount(); ++i) {
        ThemeInfo info;
        info.spriteSource = [i] { return GameArt::Background(i); };
        info.wideSpriteSource = [i] { return GameArt::WideBackground(i); };
        info.icon = GameArt::ThemeIcon(i);
        info.id = GameArt::Theme(i).id;
        info.index = i;
        pool->data.push_back(std::move(info));
    }
    // Runs only after the last push_back, once the entries have their final addresses.
    pool->OnEnable();
    return pool;
}

}  // namespace pf
