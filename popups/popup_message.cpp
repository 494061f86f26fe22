/*
 * Shows a single text and stays closed to the player's taps. Show turns taps off and nothing here
 * turns them on again; canClose becomes true only when the opening animation ends.
 */
#include "popups/popup_message.h"

#include "engine/ui/text.h"
#include "popups/popup_system.h"
#include "popups/popup_utility.h"

namespace pf {

void PopupMessage::SetMessage(const std::string& text) {
    if (textContent) textContent->SetText(text);
}

void PopupMessage::Show() {
    canClose = false;
    SetViewTaps(false);
    Handle<PopupMessage> self(this);
    PopupUtility::PlayBaseOpenAnimation(main ? main : gameObject(), viewGroup).OnComplete([self] {
        // The handle is checked because the popup may be gone before its animation completes.
        if (PopupMessage* p = self.Get()) p->canClose = true;
    });
}

void PopupMessage::Close(bool) {
    Handle<PopupMessage> self(this);
    StandardClose(main ? main : gameObject(), [self] {
        if (PopupMessage* p = self.Get()) p->TerminateInternal(true);
    });
}

PopupMessage* PopupUtility::ShowPopupMessage() {
    return PopupSystem::GetOpenBuilder().SetType(PopupType::Message).SetOpenMode(PopupOpenMode::Overlay).Open<PopupMessage>();
}

}  // namespace pf
