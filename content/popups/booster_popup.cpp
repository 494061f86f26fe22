/*
 * Lays out the popup that offers a booster for coins or for watching an ad. The returned prefab
 * carries a builder that creates the panel, adds the PopupBuyBooster component and gives it
 * pointers to the widgets it works with. Taps travel back to that component through a handle, so
 * this code holds layout and wiring while the component decides what a tap does.
 */
#include "content/popups/popup_templates.h"
#include "content/popups/popup_widgets.h"
#include "engine/i18n.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "popups/popup_buy_booster.h"
#include "presentation/art/game_art.h"
#include "presentation/image_slot.h"

namespace pf::PopupTemplates {

using namespace PopupWidgets;

// Calling this builds no objects; the builder captures nothing, so each run depends only on the
// object passed in.
Prefab BuyBooster() {
    return {
        "PopupBuyBooster", [](GameObject& g) {
            PopupRoot(g);
            GameObject* panel = Panel(&g, {880, 1180}, N_("GET A BOOSTER"), ButtonColor::Purple);
            auto* popup = g.AddComponent<PopupBuyBooster>();
            // The button callbacks below outlive this builder, so they capture the handle by value
            // instead of a local reference.
            Handle<PopupBuyBooster> self(popup);
            popup->main = panel;
            // One row per booster type: its picture and its hint line.
            popup->boosterInfos = {
                {BoosterType::FindMatch, GameArt::Booster(BoosterArt::FindMatch),
                 N_("Hint: shows a pair that connects")},
                {BoosterType::Shuffle, GameArt::Booster(BoosterArt::Shuffle),
                 N_("Shuffle: deals the tiles again")},
                {BoosterType::SwapTex, GameArt::Booster(BoosterArt::SwapTex),
                 N_("Swap: new pictures on every tile")},
            };
            GameObject* slotNode = Node(panel, "BoosterSlot", {0.5f, 0.5f}, {0, 300}, {280, 280});
            AddImage(slotNode, GameArt::Panel(PanelStyle::Inset), true)->raycastTarget = false;
            GameObject* pictureNode = Node(slotNode, "Picture", {0.5f, 0.5f}, {0, 0}, {240, 240});
            // Starts without a sprite; the slot below receives this image.
            Image* picture = AddImage(pictureNode, nullptr);
            picture->raycastTarget = false;
            popup->boosterImageSlot = slotNode->AddComponent<ImageSlot>();
            popup->boosterImageSlot->image = picture;
            popup->boosterImageSlot->ratio = 0.85f;
            popup->amountText = Label(panel, "AmountText", "x1", {170, 200}, {160, 80}, 56, kInk);
            popup->boosterText = Label(panel, "BoosterText", "", {0, 80}, {760, 110}, 48, kSoftInk, false);
            Picture(panel, "CoinIcon", GameArt::Coin(), {-70, -40}, {80, 80});
            popup->coinAmountText = Label(panel, "CoinAmountText", "0", {60, -40}, {200, 70}, 52, kInk);
            // This button and the next sit 180 apart and are 150 high, leaving a gap of 30.
            Button* buy = CaptionButton(panel, "Btn_BuyCoin", ButtonColor::Green, "Buy 200", {0, -200},
                                        {600, 150}, [self] { self->GetWithCoinButtonPress(); });
            popup->buyWithCoinText = CaptionOf(buy);
            // A named variable because the icon is passed by address.
            IconArt video = IconArt::Video;
            Button* ads = CaptionButton(
                panel, "Btn_WatchAds", ButtonColor::Orange, "Watch Ads (0/5)", {0, -380}, {600, 150},
                [self] { self->WatchAdsButtonPress(); }, &video);
            popup->watchAdsText = CaptionOf(ads);
            CloseCross(panel, [self] { self->CloseInternal(); });
            // Stays last, so the component's fields are filled before this call activates the
            // object.
            g.SetActive(true);
        }};
}

}  // namespace pf::PopupTemplates
