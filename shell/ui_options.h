#pragma once
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "shell/ui_menu.h"

namespace pf {

class Image;

// The options menu: two sliding switches, haptics and sound, kept in the save store as "haptics"
// and "audio" (the switch the small sound player obeys).
class UI_Options : public UI_Menu {
public:
    static constexpr float kOnX = 48;
    static constexpr float kOffX = -48;
    static constexpr int kSteps = 6;
    // The click the switches make through the small sound player, heard while "audio" is on.
    static constexpr const char* kSwitchSound = "switch";

    GameObject* hapticsRound = nullptr;  // the haptics knob (carries an image)
    GameObject* soundRound = nullptr;    // the sound knob
    Color activatedColor = Color::Rgb(98, 200, 90);
    Color deactivatedColor = Color::Rgb(170, 170, 180);

    void OpenMenu() override;
    void OnClickHaptic();
    void OnClickSound();
    // Closing is wired to the close button by the layout.
    void OnClickClose() {}

private:
    void Refresh(GameObject* knob, bool on);
    Routine SwitchRoutine(Handle<GameObject> targetRect, bool _posLeft);
};

}  // namespace pf
