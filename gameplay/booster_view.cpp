/*
 * Turns a tap into either a use of the booster or an offer to buy more, reading and writing the
 * count through the GetCount and SetCount callbacks.
 */
#include "gameplay/booster_view.h"

#include <string>

#include "engine/ui/text.h"
#include "popups/popup_system.h"

#include "popups/popup_buy_booster.h"

namespace pf {

void BoosterView::UpdateState() {
    const int n = GetCount ? GetCount() : 0;
    if (countText) {
        countText->SetText(std::to_string(n));
        countText->gameObject()->SetActive(n != 0);
    }
    if (freeImage) freeImage->SetActive(n == 0);
}

void BoosterView::OnClick() {
    const int n = GetCount ? GetCount() : 0;
    if (n > 0) {
        // Use runs first: with 3 owned, success stores 2 and a refusal leaves 3.
        if (Use() && SetCount) SetCount(n - 1);
        UpdateState();
        return;
    }
    PopupOpenBuilder builder = PopupSystem::GetOpenBuilder();
    builder.SetType(PopupType::BuyBooster);
    if (auto* popup = builder.Open<PopupBuyBooster>()) {
        popup->SetBoosterType(boosterType);
        popup->SetCallback(GetCount, SetCount);
        // The popup may outlive this view, so its callback checks a handle instead of keeping a
        // raw pointer.
        Handle<BoosterView> self(this);
        popup->BuySuceededEvent = [self] {
            if (BoosterView* v = self.Get()) v->UpdateState();
        };
    }
}

}  // namespace pf
