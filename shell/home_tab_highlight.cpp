/*
 * Checks the top popup late in each frame, maps its type to a tab index, and repaints the tabs
 * only when that index changes.
 */
#include "shell/home_tab_highlight.h"

#include "engine/ui/image.h"
#include "popups/popup_base.h"
#include "popups/popup_system.h"

namespace pf {

void HomeTabHighlight::LateUpdate() {
    int now = kHome;
    if (PopupSystem* system = PopupSystem::Instance())
        if (PopupBase* top = system->GetCurrenPopup()) {
            if (top->GetType() == PopupType::DailyBonus) now = kDaily;
            if (top->GetType() == PopupType::Theme) now = kTheme;
        }
    // The index starts at -1, which matches no tab, so the first update paints even when home is
    // showing.
    if (now == current) return;
    current = now;
    Apply();
}

void HomeTabHighlight::Apply() {
    for (std::size_t i = 0; i < backings.size(); ++i)
        if (backings[i]) backings[i]->gameObject()->SetActive(static_cast<int>(i) == current);
    for (std::size_t i = 0; i < icons.size(); ++i)
        if (icons[i]) icons[i]->color = static_cast<int>(i) == current ? Color::White() : Color{1, 1, 1, 0.55f};
}

}  // namespace pf
