#include "shell/home_tab_highlight.h"

#include "engine/ui/image.h"
#include "popups/popup_base.h"
#include "popups/popup_system.h"

namespace pf {

void HomeTabHighlight::LateUpdate() {
    int now = kHome;
    // The topmost tab view among the open popups: a dialog over a view (the reward after a claim, a
    // message) leaves that view the one the tab bar stands for, before and after it closes.
    if (PopupSystem* system = PopupSystem::Instance())
        for (auto it = system->popupInfoList.rbegin(); it != system->popupInfoList.rend(); ++it) {
            PopupBase* popup = (*it)->instance.Get();
            if (!popup || popup->Terminated()) continue;
            if (popup->GetType() == PopupType::DailyBonus) now = kDaily;
            if (popup->GetType() == PopupType::Theme) now = kTheme;
            if (now != kHome) break;
        }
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
