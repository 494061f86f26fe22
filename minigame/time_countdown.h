#pragma once
#include <string>

#include "engine/handle.h"
#include "engine/object.h"

namespace pf {

class Text;

// A whole-second countdown on a text label ("mm:ss"); raises `timeOver` when the count is exhausted.
class TimeCountdown : public Component {
  public:
    Handle<Text> countDownText;  // authored: shows the remaining time
    bool timeOver = false;
    int remainingDuration = 0;  // seconds still to show

    // Sets the length and the seconds still to show; returns the timer so calls chain.
    TimeCountdown& SetDuration(int seconds);
    // Stops a running countdown and starts a new one from `remainingDuration`.
    void Begin();
    void End();
    int Duration() const { return duration; }
    const std::string& ShownText() const { return shownText; }
    bool Running() const { return running; }

    // "{minutes:D2}:{seconds:D2}"; minutes grow beyond two digits.
    static std::string Format(int seconds);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnDisable() override;

  private:
    void Tick();
    void Finish();
    void Reset();
    void Show(const std::string& text);

    int duration = 0;
    std::string shownText;
    bool running = false;
    double untilNextTick = 0;
};

}  // namespace pf
