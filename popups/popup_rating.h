#pragma once
#include "popups/popup_base.h"

namespace pf {

// Asks for a store rating: five stars open the game's store page, fewer only close the popup.
class PopupRating : public PopupBase {
public:
    GameObject* main = nullptr;  // the panel the open and close animations move

    void Rate_1_4();
    void Rate_5();
    void Show() override;
    void Close(bool forceDestroying) override;
};

}  // namespace pf
