#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture.h"

namespace pf {

// The authored list of background themes, looked up by id.
struct ThemePool {
    struct ThemeInfo {
        std::shared_ptr<Sprite> sprite;  // the background
        std::shared_ptr<Sprite> icon;    // shown in the theme chooser
        std::string id;
        int index = 0;  // written by the theme chooser as it lays out its grid
        // Draws `sprite` when it is first asked for through GetThemeInfo (generated backgrounds are
        // large; only the one in use is drawn). Empty for authored pictures.
        std::function<std::shared_ptr<Sprite>()> spriteSource;
        // The same background drawn for a landscape window, where the portrait picture would be cut to
        // a thin band and magnified; none for authored pictures, which then serve both ways.
        std::shared_ptr<Sprite> wideSprite;
        std::function<std::shared_ptr<Sprite>()> wideSpriteSource;

        // The picture for a window of that shape (drawn on first use).
        std::shared_ptr<Sprite> SpriteFor(bool wide);
    };
    std::vector<ThemeInfo> data;
    std::map<std::string, ThemeInfo*> lookupTable;

    // Rebuilds the lookup table (the asset being loaded). The first entry of an id wins; a later one
    // is logged ("Theme pool duplicate ID: " and the id) and skipped.
    void OnEnable();
    // The entry with that id (its background drawn if it was not yet), or null.
    ThemeInfo* GetThemeInfo(const std::string& id);

    // The game's own pool: every generated theme, "theme_11" first. Icons are drawn at once (small),
    // backgrounds when first looked up.
    static std::shared_ptr<ThemePool> Game();
};

}  // namespace pf
