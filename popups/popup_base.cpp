#include "popups/popup_base.h"

#include "popups/popup_system.h"
#include "popups/popup_utility.h"
#include "popups/view_group.h"

namespace pf {

void PopupBase::Awake() {
    cachedNode = gameObject();
    if (!viewGroup) viewGroup = FindViewGroup(gameObject());
}

PopupSystem* PopupBase::System() const {
    // Opened by a system that is on its way out: none, rather than another one in the scene.
    if (system) return system.Live();
    // Not opened through a system (a popup placed by hand): the scene's system, if there is one.
    return PopupSystem::IsInstanceExisting() ? PopupSystem::Instance() : nullptr;
}

void PopupBase::SetSystem(PopupSystem* s) {
    system = Handle<PopupSystem>(s);
}

void PopupBase::TerminateInternal(bool forceDestroying) {
    if (terminated) return;
    terminated = true;
    if (forceDestroying)
        Destroy(gameObject());
    else
        gameObject()->SetActive(false);
    if (PopupSystem* s = System()) s->OnPopupTerminate();
    if (auto onClose = CloseEvent) onClose();
}

void PopupBase::CloseInternal() {
    PopupSystem* s = System();
    if (!s) return;
    // A popup that is already closing (its button tapped again during the close animation, or made
    // tappable again by a late tween) must not close the popup beneath it.
    if (PopupInfoListExtension::GetIndex(s->popupInfoList, this) < 0) return;
    s->ClosePopup();
}

void PopupBase::SetViewAlpha(float alpha) {
    SetViewGroupAlpha(viewGroup, alpha);
}
float PopupBase::ViewAlpha() const {
    return ViewGroupAlpha(viewGroup);
}
void PopupBase::SetViewTaps(bool takesTaps) {
    SetViewGroupTaps(viewGroup, takesTaps);
}
bool PopupBase::ViewTakesTaps() const {
    return ViewGroupTakesTaps(viewGroup);
}

TweenHandle PopupBase::StandardShow(GameObject* panel, std::function<void()> then) {
    canClose = false;
    SetViewTaps(false);
    Handle<PopupBase> self(this);
    openMove = PopupUtility::PlayBaseOpenAnimation(panel, viewGroup, &openFade);
    return openMove.OnComplete([self, then = std::move(then)] {
        if (PopupBase* p = self.Get()) {
            p->canClose = true;
            p->SetViewTaps(true);
            if (then) then();
        }
    });
}

TweenHandle PopupBase::StandardClose(GameObject* panel, std::function<void()> completion) {
    SetViewTaps(false);
    openMove.Kill();
    openFade.Kill();
    Handle<PopupBase> self(this);
    TweenHandle move = PopupUtility::PlayBaseCloseAnimation(panel, viewGroup);
    move.OnComplete([self, completion = std::move(completion)] {
        if (self.Get() && completion) completion();
    });
    return move;
}

TweenHandle PopupBase::StandardCloseAndTerminate(GameObject* panel, bool forceDestroying) {
    Handle<PopupBase> self(this);
    return StandardClose(panel, [self, forceDestroying] {
        if (PopupBase* p = self.Get()) p->TerminateInternal(forceDestroying);
    });
}

}  // namespace pf
