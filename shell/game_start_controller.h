#pragma once
#include <string>

#include "engine/event.h"
#include "engine/handle.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace pf {

class ButtonGoldPig;
class PopupBase;
class Text;

// The home screen: home music, the player's name, and the buttons that open the settings, daily bonus,
// profile and theme popups and start the next level.
class GameStartController : public Component {
public:
    ButtonGoldPig* buttonGoldPig = nullptr;
    Text* textName = nullptr;
    // The live home screen. It keeps naming the last home screen after the scene is left, and resolves
    // to null once that screen is gone.
    static inline Handle<GameStartController> instance{};

    void Awake() override;
    void Start() override;

    void PlayButtonPress();
    void SettingButtonPress();
    void DailyBonusButtonPress();
    void ProfileButtonPress();
    void ThemeButtonPress();
    // Shows `name` and stores it as the player's name (in memory; the user data saver writes it).
    void ChangeName(const std::string& name);

    // The home screen's popup sounds, by popup type.
    static void PlaySoundOnShow(PopupBase* popup);
    static void PlaySoundOnClose(PopupBase* popup);

private:
    void LoadGamePlayScene();
    void InvokeChangeName();
    Routine ChangeNameLater(float seconds);
    Subscriptions popupSounds;
    Subscription nameChanged;  // the profile popup's renames
};

}  // namespace pf
