/*
 * Fills in the pig's amount and bar once at Start, and hands the play action to the popup it
 * opens.
 */
#include "shell/button_gold_pig.h"

#include <string>

#include "data/user_data.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "popups/popup_gold_pig.h"
#include "popups/popup_system.h"

namespace pf {

void ButtonGoldPig::Start() {
    int capacity = GoldPigUtility::GetSmashRange().second;
    int amount = UserData::current ? UserData::current->goldPigData.coinAmount : 0;
    if (amountText) amountText->SetText(std::to_string(amount) + "/" + std::to_string(capacity));
    // With 300 coins of 1000 the bar stands at 0.3; without the casts, integer division would give
    // 0.
    if (image) image->SetFillAmount(static_cast<float>(amount) / static_cast<float>(capacity));
}

void ButtonGoldPig::ButtonPresss() {
    auto* popup =
        PopupSystem::GetOpenBuilder().SetType(PopupType::GoldPig).SetOpenMode(PopupOpenMode::Overlay).Open<PopupGoldPig>();
    if (popup) popup->PlayAction = PlayAction;
}

}  // namespace pf
