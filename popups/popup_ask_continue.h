#pragma once
#include <functional>
#include <vector>

#include "engine/routine.h"
#include "popups/popup_base.h"
#include "presentation/audio_manager.h"

namespace pf {

class Image;
class Text;

// Opens when the level clock runs out: five seconds to continue. Closing it any
// way other than a successful continue hands over to the lose popup.
class PopupAskContinue : public PopupBase {
public:
    Text* countdownText = nullptr;
    Image* countdownImage = nullptr;
    std::vector<SFXId> countdownSFXIds;  // played from the last entry to the first
    std::function<void()> OnContinueSucessAction;
    bool continueSuccess = false;

    static constexpr float kCountdownSeconds = 5;

    // Asks for a rewarded ad; its reward is the continue success step.
    void ContinueButtonPress();
    // The continue success step.
    void onComplete();

    void Show() override;
    void Close(bool forceDestroying) override;

    bool CountdownRunning() const { return static_cast<bool>(countdown); }

private:
    Routine Countdown();
    RoutineHandle countdown;
    bool closing = false;
};

}  // namespace pf
