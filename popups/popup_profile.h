#pragma once
#include <string>

#include "engine/event.h"
#include "popups/popup_base.h"

namespace pf {

class InputField;
class Text;

// The player's profile: an editable name, the level, stars, coins and booster counts.
class PopupProfile : public PopupBase {
public:
    GameObject* main = nullptr;  // the panel the open and close animations move
    InputField* inputFieldName = nullptr;
    Text* textLevel = nullptr;
    Text* textStar = nullptr;
    Text* textCoin = nullptr;
    Text* textSwap = nullptr;
    Text* textShuffle = nullptr;
    Text* textHint = nullptr;

    void Show() override;
    void Close(bool forceDestroying) override;
    void LoginButtonPressed() {}

    // Raised with the new name once the player has renamed themselves here (the home screen shows it).
    [[nodiscard]] static Subscription SubscribeNameChanged(Event<const std::string&>::Listener listener) {
        return nameChangedEvent.Subscribe(std::move(listener));
    }

private:
    static inline Event<const std::string&> nameChangedEvent;
    void CallChangeName(const std::string& name);
    Subscriptions nameEdits;
};

}  // namespace pf
