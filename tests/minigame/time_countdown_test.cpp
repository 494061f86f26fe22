/*
 * Runs a TimeCountdown on simulated frames, 60 to the second, and checks the text it shows, what
 * is left and when it ends. Tests take a timer from MakeTimer, set a duration and call Begin, then
 * step frames and read the text. SetDuration returns the timer itself, so the calls can be
 * chained.
 */
#include <gtest/gtest.h>

#include "engine/log.h"
#include "minigame_fixture.h"

namespace pf {
namespace {

class TimeCountdownTest : public ::testing::Test, public testing::EngineFixture {
  protected:
    TimeCountdown* MakeTimer() {
        clock = GameObject::Create("TimeCountdown");
        auto* t = clock->AddComponent<TimeCountdown>();
        Frame();
        return t;
    }
    GameObject* clock = nullptr;
};

TEST_F(TimeCountdownTest, SeventyFiveSecondsCountDownOncePerSecondThenEnd) {
    LogCapture log;
    TimeCountdown* t = MakeTimer();
    EXPECT_EQ(t->ShownText(), "00:00");
    EXPECT_EQ(&t->SetDuration(75), t);
    EXPECT_EQ(t->Duration(), 75);
    t->Begin();

    // Each text, in order, for one second each; sampled every frame.
    std::vector<std::string> shown{t->ShownText()};
    // The limit of 4800 frames lies above the expected 4500, so a countdown that never ends fails
    // the test instead of hanging it.
    int framesToEnd = 0;
    while (!t->timeOver && framesToEnd < 60 * 80) {
        Frame();
        ++framesToEnd;
        if (shown.back() != t->ShownText()) shown.push_back(t->ShownText());
    }
    // Both ends are shown, 75 down to 0, which makes 76 texts; shown[i] stands for 75 - i seconds,
    // so shown[15] is 60 s.
    ASSERT_EQ(shown.size(), 76u);
    EXPECT_EQ(shown.front(), "01:15");
    EXPECT_EQ(shown[1], "01:14");
    EXPECT_EQ(shown[15], "01:00");
    EXPECT_EQ(shown[16], "00:59");
    EXPECT_EQ(shown[74], "00:01");
    EXPECT_EQ(shown[75], "00:00");
    EXPECT_EQ(framesToEnd, 75 * 60);
    EXPECT_TRUE(t->timeOver);
    EXPECT_EQ(t->Duration(), 0);
    EXPECT_EQ(t->remainingDuration, 0);
    EXPECT_TRUE(log.Contains("time over"));
}

TEST_F(TimeCountdownTest, BeginWithNothingLeftEndsAtOnce) {
    TimeCountdown* t = MakeTimer();
    t->Begin();
    EXPECT_TRUE(t->timeOver);
    EXPECT_EQ(t->ShownText(), "00:00");
}

TEST_F(TimeCountdownTest, TextsOfWholeSeconds) {
    // Minutes are not carried into hours: 6000 s is 100 full minutes and the text grows to six
    // characters.
    const std::pair<int, const char*> cases[] = {{75, "01:15"},  {59, "00:59"}, {60, "01:00"},
                                                 {1, "00:01"},   {0, "00:00"},  {6000, "100:00"},
                                                 {5999, "99:59"}};
    for (auto [seconds, text] : cases) EXPECT_EQ(TimeCountdown::Format(seconds), text) << seconds;

    TimeCountdown* t = MakeTimer();
    t->SetDuration(6000).Begin();
    EXPECT_EQ(t->ShownText(), "100:00");
    Frame(60);
    EXPECT_EQ(t->ShownText(), "99:59");
}

TEST_F(TimeCountdownTest, BeginWhileRunningRestartsAtOnceFromWhatIsLeft) {
    TimeCountdown* t = MakeTimer();
    t->SetDuration(10).Begin();
    Frame(60 * 3 + 30);  // 3.5 s: 00:07 is showing, 6 left to show after it
    EXPECT_EQ(t->ShownText(), "00:07");
    t->Begin();
    EXPECT_EQ(t->ShownText(), "00:06");
    // The half second already spent on 00:07 is not carried over; 00:06 gets its full 60 frames.
    Frame(59);
    EXPECT_EQ(t->ShownText(), "00:06");
    Frame(1);
    EXPECT_EQ(t->ShownText(), "00:05");
    // Only one countdown runs: the end comes 6 s after the restart, not earlier.
    Frame(60 * 5 - 1);
    EXPECT_FALSE(t->timeOver);
    Frame(1);
    EXPECT_TRUE(t->timeOver);
}

TEST_F(TimeCountdownTest, AHiddenClockStopsCounting) {
    TimeCountdown* t = MakeTimer();
    t->SetDuration(3).Begin();
    Frame(30);
    clock->SetActive(false);
    // Five seconds is longer than the whole countdown, so one that still ran while hidden would
    // have ended.
    Frame(60 * 5);
    EXPECT_FALSE(t->timeOver);
    EXPECT_EQ(t->ShownText(), "00:03");
}

TEST_F(TimeCountdownTest, EndFromOutsideStopsTheCountdown) {
    TimeCountdown* t = MakeTimer();
    t->SetDuration(30).Begin();
    Frame(10);
    t->End();
    EXPECT_TRUE(t->timeOver);
    EXPECT_EQ(t->ShownText(), "00:00");
    EXPECT_EQ(t->remainingDuration, 0);
    // Two more seconds would reveal a countdown still ticking behind End, since it would write a
    // new text.
    Frame(60 * 2);
    EXPECT_EQ(t->ShownText(), "00:00");
}

}  // namespace
}  // namespace pf
