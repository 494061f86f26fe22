#pragma once
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "shell/ui_menu.h"

namespace pf {

class Image;
class Slider;

// The options menu: sliding switches for haptics and sound, kept in the save store as "haptics"
// and "audio" (the switch the small sound player obeys); the music and effects volume sliders; and
// the switches of the options that make the game easier to see and calmer (colour-safe tiles, tile
// marks, larger tiles, reduced motion), kept beside them (see AccessOptions).
class UI_Options : public UI_Menu {
public:
    static constexpr float kOnX = 48;
    static constexpr float kOffX = -48;
    static constexpr int kSteps = 6;
    // The click the switches make through the small sound player, heard while "audio" is on.
    static constexpr const char* kSwitchSound = "switch";

    GameObject* hapticsRound = nullptr;  // the haptics knob (carries an image)
    GameObject* soundRound = nullptr;    // the sound knob
    // One switch per AccessOptions flag: the flag's save-store key and its knob.
    struct OptionSwitch {
        std::string key;
        GameObject* knob = nullptr;
    };
    std::vector<OptionSwitch> optionSwitches;
    Slider* musicSlider = nullptr;
    Slider* effectsSlider = nullptr;
    Color activatedColor = Color::Rgb(98, 200, 90);
    Color deactivatedColor = Color::Rgb(170, 170, 180);

    void OpenMenu() override;
    void OnClickHaptic();
    void OnClickSound();
    // Turns the AccessOptions flag `key` over, saves it and slides its knob.
    void OnClickOption(const std::string& key);
    // A volume slider moved: the sound follows at once; `commit` (the press ended) saves it.
    void OnMusicVolume(bool commit);
    void OnEffectsVolume(bool commit);
    // Closing is wired to the close button by the layout.
    void OnClickClose() {}

private:
    void Refresh(GameObject* knob, bool on);
    Routine SwitchRoutine(Handle<GameObject> targetRect, bool _posLeft);
};

}  // namespace pf
