/*
 * Opens the free-coin popup through the popup system's builder when pressed.
 */
#include "shell/button_free_coin.h"

#include "popups/popup_system.h"

namespace pf {

void ButtonFreeCoin::ButtonPressed() {
    PopupSystem::GetOpenBuilder().SetType(PopupType::FreeCoin).SetOpenMode(PopupOpenMode::ForceClose).Open();
}

}  // namespace pf
