/*
 * Counts whole seconds down on a label. SetDuration has to come before Begin, which shows the
 * first value at once; Update then calls Tick about once a second until Finish raises timeOver,
 * the flag the puzzle manager polls.
 */
#include "minigame/time_countdown.h"

#include <cstdio>

#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui/text.h"

namespace pf {

// 75 seconds give "01:15".
std::string TimeCountdown::Format(int seconds) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", seconds / 60, seconds % 60);
    return buffer;
}

void TimeCountdown::Awake() {
    Reset();
}

void TimeCountdown::Start() {
    timeOver = false;
}

TimeCountdown& TimeCountdown::SetDuration(int seconds) {
    duration = remainingDuration = seconds;
    return *this;
}

void TimeCountdown::Begin() {
    running = true;
    Tick();
}

void TimeCountdown::End() {
    running = false;
    Finish();
}

// Shows first, then decrements: a duration of 3 shows 00:03, 00:02 and 00:01, and the fourth tick
// ends the count.
void TimeCountdown::Tick() {
    if (remainingDuration <= 0) {
        running = false;
        Finish();
        return;
    }
    Show(Format(remainingDuration));
    --remainingDuration;
    untilNextTick = 1.0;
}

void TimeCountdown::Update() {
    if (!running) return;
    untilNextTick -= Time::deltaTime();
    // Float frame steps summed to one second can fall a hair short of it.
    if (untilNextTick <= 1e-6) Tick();
}

void TimeCountdown::Finish() {
    Log::Info("time over");
    timeOver = true;
    Reset();
    Log::Debug(timeOver ? "True" : "False");
}

void TimeCountdown::Reset() {
    Show("00:00");
    duration = remainingDuration = 0;
}

void TimeCountdown::Show(const std::string& text) {
    shownText = text;
    if (Text* label = countDownText.Get()) label->SetText(text);
}

// Stops without raising timeOver, so disabling the timer does not count as running out.
void TimeCountdown::OnDisable() {
    running = false;
}

void TimeCountdown::OnDestroy() {
    running = false;
}

}  // namespace pf
