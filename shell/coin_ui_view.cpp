/*
 * Fills the label from the wallet once at start, then again on each announced change.
 */
#include "shell/coin_ui_view.h"

#include <string>

#include "data/wallet.h"
#include "engine/ui/text.h"

namespace pf {

void CoinUIView::Start() {
    UpdateCoin(Wallet::Coins());
    coinUpdates = Wallet::CoinsChanged().Subscribe([this](int coins) { UpdateCoin(coins); });
}

// The callback captures this, so the subscription must end with the component.
void CoinUIView::OnDestroy() { coinUpdates.Reset(); }

void CoinUIView::UpdateCoin(int coins) {
    if (textCoin) textCoin->SetText(std::to_string(coins));
}

}  // namespace pf
