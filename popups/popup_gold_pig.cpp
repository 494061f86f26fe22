/*
 * Shows how full the savings jar is and which of two states it is in, guide with play button or
 * smash note. Start takes the amount from the user data and lays everything out once; the play
 * button runs whatever action the opener has supplied.
 */
#include "popups/popup_gold_pig.h"

#include <string>

#include "data/user_data.h"
#include "data/wallet.h"
#include "engine/i18n.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace pf {

void GoldPigUtility::Smash() {
    Wallet::EmptyGoldPig();
}

void PopupGoldPig::PlayButtonPress() {
    // The action is copied before it runs, so it may replace PlayAction or close the popup without
    // destroying the function being executed.
    if (auto action = PlayAction) action();
}

void PopupGoldPig::Show() {
    StandardShow(main ? main : gameObject());
}

void PopupGoldPig::Start() {
    // The data must be loaded first, since goldPigData points into the current user data.
    if (!UserData::current) UserData::Load(false);
    goldPigData = &UserData::current->goldPigData;
    std::tie(smashMin, smashMax) = GoldPigUtility::GetSmashRange();
    int coins = goldPigData->coinAmount;
    // The comparison is strict: at exactly 1800 coins the guide and play button still show, at
    // 1801 the smash note does.
    bool full = coins > smashMin;
    if (smashText) smashText->gameObject()->SetActive(full);
    if (guideText) guideText->gameObject()->SetActive(!full);
    if (playButton) playButton->gameObject()->SetActive(!full);
    if (progressImage) progressImage->SetFillAmount(static_cast<float>(coins) / static_cast<float>(smashMax));
    if (pointAnchor && pointMin) {
        float barWidth = progressImage ? progressImage->gameObject()->EnsureRect().sizeDelta.x : 0;
        Vec2 anchor = pointAnchor->EnsureRect().anchoredPosition;
        // The marker sits at the threshold's share of the bar: 1800 of 2400 is 0.75, so on a bar
        // 400 wide it stands 300 right of the anchor.
        pointMin->EnsureRect().anchoredPosition = {
            anchor.x + barWidth * static_cast<float>(smashMin) / static_cast<float>(smashMax), anchor.y};
    }
    if (textCoin) textCoin->SetText(std::to_string(coins));
    if (textPointMin) textPointMin->SetText(std::to_string(smashMin));
    if (textPointMax) textPointMax->SetText(std::to_string(smashMax));
    if (guideText) {
        // The guide's "1" stands for the smash threshold; it is filled in the player's language.
        std::string text, minText = std::to_string(smashMin);
        for (char c : Tr(guideText->GetText())) text += c == '1' ? minText : std::string(1, c);
        guideText->SetText(text);
        guideText->translate = false;  // already in the player's language
    }
}

void PopupGoldPig::Close(bool) {
    Handle<PopupGoldPig> self(this);
    StandardClose(main ? main : gameObject(), [self] { self->TerminateInternal(true); });
}

}  // namespace pf
