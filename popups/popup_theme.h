#pragma once
#include <memory>
#include <string>
#include <vector>

#include "popups/popup_base.h"

namespace pf {

class Image;
struct DecorData;
struct ThemePool;

// The background theme chooser: one picture per theme of the pool in a two-column grid, the chosen
// one framed; the choice is stored (and the play background swapped) when the popup closes.
class PopupTheme : public PopupBase {
public:
    std::shared_ptr<ThemePool> themePool;
    Image* selectedThemeImage = nullptr;
    GameObject* widthSampler = nullptr;  // the grid's content area
    std::vector<Image*> themeImages;     // one picture slot per theme, in pool order
    float themeRatio = 0.8201058f;       // width / height of a cell
    DecorData* decorData = nullptr;
    std::string selectedId;

    void Show() override;
    void Close(bool forceDestroying) override;
    void SelectTheme(const std::string& id, GameObject* rectangle);

private:
    std::vector<int> tapListeners;
};

}  // namespace pf
