/*
 * Checks the vibration calls and the no-internet cover without real hardware. The fixtures hand
 * recording or fixed fakes to static setters, keep a raw pointer to them, drive the code and then
 * read what the fake recorded. Both managers keep static state, so the fixtures put it back after
 * a test. Time moves only by stepping frames, which makes delays such as the second pulse of a
 * nope or the three-second wait for the cover measurable.
 */
#include "services/manager_haptics.h"

#include <gtest/gtest.h>

#include "../data/data_test_dir.h"
#include "data/manager_save.h"
#include "engine/data_dir.h"
#include "engine/prefs.h"
#include "engine/time.h"
#include "services/manager_wifi.h"
#include "testing/engine_fixture.h"

namespace pf {
namespace {

// The parser takes at most two characters after "API-" and keeps the leading digits. "API-9 ("
// gives 9 because the second character is a space, "API-100" gives 10, and "API-x1" gives 0
// because no digit comes first. A description without the marker also gives 0, the value the
// desktop has.
TEST(AndroidVersionTest, TheTwoCharactersAfterApiAreTheLevel) {
    struct Case {
        const char* description;
        int level;
    };
    const Case cases[] = {
        {"Android OS 8.0.0 / API-26 (OPR6.170623.013/4283548)", 26},
        {"Android OS 13 / API-33 (TP1A.220624.014/8819323)", 33},
        {"Android OS 7.1.2 / API-25 (N2G47H/4180937)", 25},
        {"API-29", 29},
        {"Android OS 2.3 / API-9 (GRH78)", 9},  // one digit, then a space
        {"Android OS 99 / API-100 (future)", 10},  // only two characters are read
        {"Android OS / API-", 0},
        {"Android OS / API-x1", 0},
        {"Linux 6.1.0", 0},
        {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ManagerHaptics::ParseAndroidVersion(c.description), c.level) << c.description;
}

class ManagerHapticsTest : public testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The data folder is switched before the saves are initialised, so a test starts from an
        // empty save and not from the values of another one.
        DataDir::Set(dir.path);
        PlayerPrefs::Unload();
        ManagerSave::Reset();
        ManagerSave::Init();
        ManagerHaptics::ResetState();
        auto r = std::make_unique<RecordingRumble>();
        // Pulses are stamped with game time, so they can be compared with Time::unscaledTime() in
        // the nope test whatever the speed of the machine.
        r->clock = [] { return Time::unscaledTime(); };
        rumble = r.get();
        ManagerHaptics::SetRumble(std::move(r));
    }
    void TearDown() override {
        // Objects go first, while the static state they may use is still in place.
        engine->DestroyAllNow();
        ManagerHaptics::ResetState();
        ManagerSave::Reset();
        PlayerPrefs::Unload();
        DataDir::Set({});
        EngineFixture::TearDown();
    }
    // A phone with this system description, haptics bound as the boot does.
    FakeAndroidDevice* Phone(const char* description) {
        auto d = std::make_unique<FakeAndroidDevice>(description);
        // The pointer is taken before the move because ManagerHaptics then owns the device. A
        // later call to Phone() replaces it, so use only the newest pointer.
        FakeAndroidDevice* phone = d.get();
        ManagerHaptics::SetDevice(std::move(d));
        ManagerHaptics::Init();
        return phone;
    }
    // The order is part of the contract: the expected call lists below are written as pop, peek,
    // nope, default.
    static void AllEffects() {
        ManagerHaptics::VibratePop();
        ManagerHaptics::VibratePeek();
        ManagerHaptics::VibrateNope();
        ManagerHaptics::Vibrate();
    }

    testdata::TempDir dir;
    RecordingRumble* rumble = nullptr;
};

TEST_F(ManagerHapticsTest, WithHapticsOffNothingVibratesOrRumbles) {
    FakeAndroidDevice* phone = Phone("Android OS 10 / API-29");
    AllEffects();
    EXPECT_TRUE(phone->vibrator.calls.empty());
    // The reset drops the phone, so the Init below binds the desktop path. The fixture's rumble
    // pointer is not used from here on, since a new recorder takes its place.
    ManagerHaptics::ResetState();
    ManagerHaptics::SetRumble(std::make_unique<RecordingRumble>());
    ManagerHaptics::Init();  // the desktop
    AllEffects();
    // Half a second of frames would let a delayed second nope pulse show up.
    Step(30);
    EXPECT_TRUE(static_cast<RecordingRumble&>(ManagerHaptics::Rumble()).pulses.empty());
}

TEST_F(ManagerHapticsTest, OnAPhoneTheApiLevelPicksPlainCallsOrVibrationEffects) {
    ManagerSave::SetBool("haptics", true, true);
    struct Case {
        const char* description;
        std::vector<std::string> calls;  // pop, peek, nope, default
    };
    // Level 25 gets plain vibrate calls and 26 is the first with effect objects. In "0,50,50,50
    // -1" the pattern waits 0 ms, buzzes 50, pauses 50 and buzzes 50, and -1 means no repeat.
    const Case cases[] = {
        {"Android OS 7.1.2 / API-25 (N2G47H)", {"vibrate 50", "vibrate 100", "vibrate 0,50,50,50 -1", "handheld"}},
        {"Android OS 8.0.0 / API-26 (OPR6)",
         {"oneShot 50 -1", "oneShot 100 -1", "waveform 0,50,50,50 -1", "handheld"}},
        {"Android OS 13 / API-33 (TP1A)", {"oneShot 50 -1", "oneShot 100 -1", "waveform 0,50,50,50 -1", "handheld"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        FakeAndroidDevice* phone = Phone(c.description);
        EXPECT_EQ(ManagerHaptics::vibrationEffect, ManagerHaptics::AndroidVersion() >= 26);
        EXPECT_TRUE(ManagerHaptics::HasVibrator());
        AllEffects();
        // The whole list is compared, so an extra, missing or reordered call fails. It starts
        // empty in each case because Phone() installs a new device.
        EXPECT_EQ(phone->vibrator.calls, c.calls);
    }
    EXPECT_TRUE(rumble->pulses.empty()) << "a phone does not rumble controllers";
}

TEST_F(ManagerHapticsTest, TheDesktopRumblesAControllerForTheThreeEffectsAndNothingElse) {
    ManagerSave::SetBool("haptics", true, true);
    ManagerHaptics::Init();
    EXPECT_EQ(ManagerHaptics::AndroidVersion(), 0);
    EXPECT_FALSE(ManagerHaptics::HasVibrator());
    // The default vibration and the direct Android calls have no controller counterpart, so they
    // must leave the recorder empty.
    ManagerHaptics::Vibrate();
    ManagerHaptics::VibrateAndroid(500);
    ManagerHaptics::VibrateAndroid({0, 500}, -1);
    EXPECT_TRUE(rumble->pulses.empty());

    ManagerHaptics::VibratePop();
    ManagerHaptics::VibratePeek();
    ASSERT_EQ(rumble->pulses.size(), 2u);
    EXPECT_EQ(rumble->pulses[0].milliseconds, 50u);
    EXPECT_EQ(rumble->pulses[1].milliseconds, 100u);

    // Nope: on 50 ms at once, off 50 ms, on 50 ms again.
    rumble->pulses.clear();
    double start = Time::unscaledTime();
    ManagerHaptics::VibrateNope();
    Step(30);
    ASSERT_EQ(rumble->pulses.size(), 2u);
    EXPECT_EQ(rumble->pulses[0].milliseconds, 50u);
    EXPECT_NEAR(rumble->pulses[0].at - start, 0.0, 1e-9);
    EXPECT_EQ(rumble->pulses[1].milliseconds, 50u);
    EXPECT_GE(rumble->pulses[1].at - start, 0.1 - 1e-6);
    // The second pulse is due after 50 ms on and 50 ms off, but can only start on a frame, hence
    // the two frames of slack.
    EXPECT_LT(rumble->pulses[1].at - start, 0.1 + 2 * kFrame);
}

TEST_F(ManagerHapticsTest, SdlRumbleWithoutAControllerReportsFalse) {
    SdlControllerRumble sdl;
    EXPECT_FALSE(sdl.Rumble(50));
}

class ManagerWifiTest : public testing::EngineFixture {
protected:
    void TearDown() override {
        engine->DestroyAllNow();
        ManagerWifi::SetReachability(nullptr);
        EngineFixture::TearDown();
    }
    ManagerWifi* Make(bool checkOn) {
        GameObject* root = GameObject::Create("ManagerWifi");
        // The root stays inactive while the component is added and its fields are filled, so
        // activation finds the cover and the switch already set.
        root->SetActive(false);
        cover = GameObject::Create("MenuNoInternet", root);
        auto* wifi = root->AddComponent<ManagerWifi>();
        wifi->menuNoInternet = cover;
        wifi->checkInternet = checkOn;
        root->SetActive(true);
        return wifi;
    }
    GameObject* cover = nullptr;
};

TEST_F(ManagerWifiTest, TheCheckIsOffSoTheCoverStaysHiddenWithoutANetwork) {
    auto source = std::make_unique<FixedReachability>();
    source->value = NetworkReachability::NotReachable;
    ManagerWifi::SetReachability(std::move(source));
    Make(false);
    EXPECT_TRUE(log.Contains("MANAGER WIFI PENSER À REMETTRE LA FONCTION"));
    EXPECT_FALSE(cover->ActiveSelf());
    // Ten seconds, far beyond the three that would bring up the cover with the check on.
    Step(600);
    EXPECT_FALSE(cover->ActiveSelf());
}

TEST_F(ManagerWifiTest, SwitchedOnTheCoverShowsAfterThreeSecondsWithoutANetworkAndHidesWhenItReturns) {
    auto owned = std::make_unique<FixedReachability>();
    FixedReachability* net = owned.get();
    ManagerWifi::SetReachability(std::move(owned));
    ManagerWifi* wifi = Make(true);
    Step(2);
    net->value = NetworkReachability::NotReachable;
    Step(175);  // just under 3 s
    EXPECT_FALSE(cover->ActiveSelf());
    // 175 frames are about 2.92 s and these ten make about 3.08 s, so the two expectations enclose
    // the limit.
    Step(10);
    EXPECT_TRUE(cover->ActiveSelf());
    // Carrier data counts as a network just as well. One frame is enough to hide the cover and
    // clear the counter, so the next outage starts from zero.
    net->value = NetworkReachability::ReachableViaCarrierDataNetwork;
    Step();
    EXPECT_FALSE(cover->ActiveSelf());
    EXPECT_EQ(wifi->internetCounter, 0);
}

}  // namespace
}  // namespace pf
