/*
 * Shows the coin count, read from the user data at Start and then replaced by the number each
 * "coin_update" event carries.
 */
#include "shell/coin_ui_view.h"

#include <string>

#include "core/event_dispatcher.h"
#include "data/user_data.h"
#include "engine/ui/text.h"

namespace pf {

void CoinUIView::Start() {
    UpdateCoin(UserData::current ? UserData::current->userStatus.coinCount : 0);
    EventDispatcher::Instance().RegisterEvent("coin_update", this, &CoinUIView::UpdateCoin);
    registered = true;
}

void CoinUIView::OnDestroy() {
    // Removed only if Start registered it, so no event reaches a destroyed view.
    if (registered) EventDispatcher::Instance().RemoveEvent("coin_update", this, &CoinUIView::UpdateCoin);
    registered = false;
}

void CoinUIView::UpdateCoin(int param) {
    if (textCoin) textCoin->SetText(std::to_string(param));
}

}  // namespace pf
