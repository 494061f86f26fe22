#pragma once
#include <string>

#include "popups/popup_base.h"

namespace pf {

class Text;

// One line of text (for example, no rewarded ad is available). It takes no taps: the popup system
// closes it.
class PopupMessage : public PopupBase {
public:
    GameObject* main = nullptr;  // the panel the open and close animations move
    Text* textContent = nullptr;

    void SetMessage(const std::string& text);
    void Show() override;
    void Close(bool forceDestroying) override;
};

}  // namespace pf
