#include "shell/start_bottom_ui_view.h"

#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "popups/popup_system.h"

namespace pf {
namespace {

// Opens a tab's popup in place of the current one. Its close action is replaced by one that does
// nothing: closing a tab's view must not trigger what its other openers hang on it.
void OpenTab(PopupType type) {
    if (PopupBase* popup =
            PopupSystem::GetOpenBuilder().SetType(type).SetOpenMode(PopupOpenMode::ForceClose).Open())
        popup->CloseEvent = [] {};
}

}  // namespace

void StartBottomUIView::Start() {
    canvas = GetComponent<Canvas>();
    PopupSystem* system = PopupSystem::Instance();
    popupSystem = Handle<PopupSystem>(system);
    popupOpen = system->ShowPopupEvent.Subscribe([this](PopupBase* popup) { OnPopupOpen(popup); });
    popupClose = system->ClosePopupEvent.Subscribe([this](PopupBase*) { OnPopupClose(); });
}

void StartBottomUIView::OnDestroy() {
    // Only while the popup manager still exists; the subscription knows.
    popupOpen.Reset();
    popupClose.Reset();
}

void StartBottomUIView::OnPopupClose() {
    // A popup that lay over a tab's view is gone: the view is on top again, and so are its tabs.
    PopupSystem* system = popupSystem.Get();
    if (!canvas || !system) return;
    for (auto it = system->popupInfoList.rbegin(); it != system->popupInfoList.rend(); ++it)
        if (PopupBase* top = it->get()->instance.Get(); top && top->gameObject()->ActiveSelf()) {
            OnPopupOpen(top);
            return;
        }
}

void StartBottomUIView::OnPopupOpen(PopupBase* popup) {
    if (!canvas || !popup) return;
    PopupType type = popup->GetType();
    canvas->sortingOrder =
        type == PopupType::DailyBonus || type == PopupType::Theme ? kSortingAbovePopup : kSortingUnderPopup;
}

void StartBottomUIView::ButtonDailyBonusPress() {
    Log::Debug("1111");
    OpenTab(PopupType::DailyBonus);
}

void StartBottomUIView::ButtonHomePress() {
    if (PopupSystem* system = popupSystem.Get()) system->ClosePopup();
}

void StartBottomUIView::ButtonThemePress() { OpenTab(PopupType::Theme); }

}  // namespace pf
