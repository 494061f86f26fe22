/*
 * Runs the real boot scene, headless, from launch to the home screen and beyond, and checks which
 * services start, when, and with what consent. BootFixture supplies doubles for ads, consent,
 * remote configuration and link opening; Fresh() replaces them and the engine, so a test sets
 * consentOnFile before Fresh() and adjusts the new doubles between Fresh() and Launch(). Time is
 * counted in frames of a sixtieth of a second, so delays can be checked to the frame. The log is a
 * member of the fixture and carries on across relaunches unless a test clears it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "boot_fixture.h"
#include "core/singleton_component.h"
#include "engine/prefs.h"
#include "platform/ads/local_ad_network.h"
#include "presentation/audio_manager.h"
#include "settings/settings.h"
#include "shell/plugin_initializer.h"
#include "services/manager_quenta.h"
#include "services/manager_review.h"
#include "platform/consent/desktop_consent.h"
#include "autoplay/auto_player.h"
#include "shell/ui_menu.h"
#include "shell/ui_options.h"
#include "engine/ui/image.h"
#include "popups/popup_base.h"
#include "popups/popup_system.h"
#include "engine/audio_clip.h"
#include "engine/audio_source.h"

namespace pf::testing {
namespace {

// Sets an environment variable for the length of a block and puts the previous state back at its
// end, including when a failed ASSERT returns early.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        // The old value is copied into a string because the pointer getenv returns may stop being
        // valid once setenv changes the variable.
        if (const char* old = std::getenv(name)) previous = old;
        ::setenv(name, value, 1);
    }
    // A variable that was not set before is removed again; setting it to an empty string would not
    // be the same state.
    ~ScopedEnv() {
        if (previous) ::setenv(name, previous->c_str(), 1);
        else ::unsetenv(name);
    }

private:
    // The name is kept as a pointer and not copied, so it must outlive the object; the callers
    // pass string literals.
    const char* name;
    std::optional<std::string> previous;
};

using Boot = BootFixture;

TEST_F(Boot, FirstLaunchRecordsItselfAndOffersNoReviewTheNextCallsReviewOneSecondAfterTheLoadRequest) {
    Launch();
    const int toRequest = StepUntil([&] { return log.Contains("Time Elapsed"); });
    // StepUntil returns 0 when the condition holds before any frame and -1 when time runs out, so
    // "greater than 0" demands that it became true while stepping.
    ASSERT_GT(toRequest, 0);
    EXPECT_EQ(ActiveScene(), "GameStartScene") << "the request is applied at the end of the frame that made it";
    EXPECT_TRUE(ManagerSave::GetBool("cookie", false));
    EXPECT_NE(PlayerPrefs::GetString(ManagerSave::kPrefsKey).find("cookie::t"), std::string::npos)
        << "saved at once";
    // The cookie flag is already saved, yet wasCookie is still false: it tells whether an earlier
    // launch had recorded the flag, not what this one has just written.
    EXPECT_FALSE(Loader::Current()->wasCookie);
    const int today = ManagerReview::TodayUtcDayOfYear();
    EXPECT_EQ(ManagerSave::GetInt(ManagerReview::kReviewDateKey, 0), today) << "the first launch's day";
    // Three seconds, well past the one-second delay after which the question would have appeared.
    Step(180);
    EXPECT_EQ(CountLines("CALL REVIEW"), 0u);
    EXPECT_FALSE(ManagerSave::GetBool(ManagerReview::kReviewKey, false));

    // The next launch comes on another day, so the question is due.
    ManagerSave::SetInt(ManagerReview::kReviewDateKey, today == 1 ? 2 : today - 1, true);
    // The stored day now differs from today. Day 200 becomes 199, while day 1 becomes 2, since 0
    // would be no day of the year.
    Relaunch();
    // The log still holds the first launch's line, so the second launch has made its request when
    // the count reaches two.
    ASSERT_GT(StepUntil([&] { return CountLines("Time Elapsed") == 2; }), 0);
    EXPECT_TRUE(Loader::Current()->wasCookie);
    // Frame 59 is just short of one second and the next step is frame 60, so the two checks pin
    // the delay to a single frame.
    Step(59);
    EXPECT_FALSE(ManagerSave::GetBool(ManagerReview::kReviewKey, false));
    Step();
    EXPECT_TRUE(log.Contains("CALL REVIEW")) << "1.0 s at 60 frames a second after the load request";
    EXPECT_TRUE(ManagerSave::GetBool(ManagerReview::kReviewKey, false));
    ASSERT_NE(ManagerReview::Instance(), nullptr);
    EXPECT_TRUE(ManagerReview::Instance()->menuReview->ActiveSelf());
}

TEST_F(Boot, WithoutAPartnerReplyTheBootWaitsFiveTimesHalfASecondThenGoesOn) {
    Launch();
    // A partner host that refuses every connection.
    Find(Settings::kObjectName)->GetComponent<Settings>()->partnerApiHost = "https://127.0.0.1:1";
    std::vector<int> frames;
    // Records the frame at which each waiting line appears; the limit of 400 frames ends the loop
    // if the boot never leaves its scene.
    for (int frame = 0; frame < 400 && ActiveScene() == "Boot"; ++frame) {
        Step();
        while (frames.size() < CountLines("ID not recieved yet, waiting")) frames.push_back(frame);
    }
    EXPECT_EQ(ActiveScene(), "GameStartScene");
    ASSERT_EQ(frames.size(), 5u);
    // Half a second is 30 frames, so the five lines must have four gaps of exactly 30 between
    // them.
    for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i] - frames[i - 1], 30) << i;
    EXPECT_FALSE(ManagerQuenta::HasRecievedID());
}

TEST_F(Boot, EachConsentPathReachesTheRightService) {
    const ServiceConsent adsOff{Loader::kAdsTemplateId, "Ads", false}, adsOn{Loader::kAdsTemplateId, "Ads", true};
    const ServiceConsent analyticsOff{Loader::kAnalyticsTemplateId, "Analytics", false},
        analyticsOn{Loader::kAnalyticsTemplateId, "Analytics", true};
    // Each row pairs what the consent tool reports with what the boot must do. A failed start, a
    // reported error or a place that needs no banner still starts the ads, but without consent,
    // even though the "no banner" row lists the ads service as accepted. When the ads service is
    // absent from a decided list, the ads do not start at all.
    struct Case {
        const char* name;
        ConsentStatus status;
        bool throws = false;
        std::optional<std::string> error;
        // What the boot leads to.
        int adsStarts;
        bool adsConsent;
        const char* line;
    } cases[] = {
        {"decided: ads off, analytics on", {true, false, {adsOff, analyticsOn}}, false, {}, 1, false, "CONSENT ANALYTICS: True"},
        {"decided: ads on, analytics off", {true, false, {analyticsOff, adsOn}}, false, {}, 1, true, "CONSENT ANALYTICS: False"},
        {"no banner here", {false, false, {adsOn, analyticsOn}}, false, {}, 1, false, "Geo Loc False"},
        {"the tool cannot start", {true, true, {}}, true, {}, 1, false, "Consent start failed"},
        {"the tool reports an error", {true, true, {}}, false, "offline", 1, false, "CONSENT SDK ERROR: offline"},
        {"decided, but the ads service is not listed", {true, false, {analyticsOn}}, false, {}, 0, false, "Apply Consent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        consentOnFile = c.status;
        // Fresh() copies consentOnFile into a new consent double, so the status is set before it
        // and the two failure switches after it; the other way round they would be set on a double
        // that is then replaced.
        Fresh();
        consent->throwOnStart = c.throws;
        consent->startError = c.error;
        log.Clear();
        Launch();
        ASSERT_GT(StepUntilHome(), 0);
        EXPECT_EQ(consent->showCalls, 0) << "no dialog";
        EXPECT_EQ(ads->initializeCalls, c.adsStarts);
        // The consent value means something only after a start, so it is not compared in the row
        // that expects none.
        if (c.adsStarts) {
            EXPECT_EQ(ads->consent, c.adsConsent);
        }
        EXPECT_TRUE(log.Contains(c.line));
        // The expected analytics state is read from the row's own log text: a line ending in
        // "True" must leave collection on, and one ending in "False" must leave it off.
        if (std::string(c.line).starts_with("CONSENT ANALYTICS")) {
            EXPECT_EQ(remote->collection, std::string(c.line).ends_with("True"));
        }
    }

    // Nothing decided yet: the dialog, and the services wait for its answer.
    consentOnFile = {true, true, {adsOff, analyticsOff}};
    Fresh();
    log.Clear();
    Launch();
    ASSERT_GT(StepUntilHome(), 0);
    EXPECT_TRUE(log.Contains("Show first Layer"));
    EXPECT_TRUE(consent->IsFirstLayerShown());
    EXPECT_EQ(ads->initializeCalls, 0);
    // The answer arrives long after the boot has moved on to the home scene, and it must start the
    // ads without another frame being stepped.
    ASSERT_TRUE(consent->Answer({adsOn, analyticsOff}));
    EXPECT_EQ(ads->initializeCalls, 1);
    EXPECT_TRUE(ads->consent);
    EXPECT_TRUE(log.Contains("CONSENT ANALYTICS: False"));
    EXPECT_FALSE(remote->collection);
}

TEST_F(Boot, TheSettingsReachTheOptionsAndPrivacyChoicesWhoseNewAnswerTakesEffectAtOnce) {
    consentOnFile = {true, false, {{Loader::kAdsTemplateId, "Ads", true}, {Loader::kAnalyticsTemplateId, "Analytics", true}}};
    Fresh();
    Launch();
    ASSERT_GT(StepUntilHome(), 0);
    Step(30);
    ASSERT_EQ(ads->initializeCalls, 1);
    ASSERT_TRUE(ads->consent);
    ASSERT_TRUE(remote->collection);

    Tap("SettingButton");
    Step(40);
    Tap("Btn_Options");  // the options menu opens above the settings
    EXPECT_EQ(UI_Menu::currentMenu, "Options");
    ASSERT_NE(Find("Options"), nullptr);
    // Its sound switch is the one the shell's small sound player obeys: on, the switch clicks.
    Tap("Switch_Sound");
    EXPECT_TRUE(ManagerSave::GetBool("audio", false));
    ASSERT_TRUE(ManagerAudio::MainSource()->clip);
    EXPECT_EQ(ManagerAudio::MainSource()->clip->Name(), UI_Options::kSwitchSound);
    Tap("Btn_CloseOptions");
    Step();
    EXPECT_EQ(Find("Options"), nullptr);
    EXPECT_EQ(Find("Btn_PrivacyChoices"), nullptr) << "folded until the privacy entry is opened";
    Tap("Btn_Privacy");
    Tap("Btn_PrivacyChoices");
    ASSERT_EQ(consent->showCalls, 1);
    log.Clear();
    ASSERT_TRUE(consent->AnswerAll(false));
    // A changed answer is applied by initialising the ads again with the new consent, hence a
    // second call and not a separate update.
    EXPECT_EQ(ads->initializeCalls, 2);
    EXPECT_FALSE(ads->consent);
    EXPECT_EQ(ads->ListenerCount(), 1u) << "the ad manager listens once, however often consent is applied";
    EXPECT_FALSE(remote->collection) << "analytics stops at once";
}

TEST_F(Boot, TheCookieNoticeShowsOnTheFirstLaunchWhereNoBannerIsNeededAndClosesItselfInTheUs) {
    consentOnFile = {false, false, {}};
    {
        ScopedEnv us("LC_ALL", "en_US.UTF-8");
        Fresh();
        Launch();
        // The notice must first be seen open within ten frames, otherwise the check that it closed
        // by itself would also pass if it had never opened. The lambda tests Current() first
        // because there may be no Loader yet in the early frames.
        ASSERT_GT(StepUntil([&] { return Loader::Current() && Loader::Current()->menuCookie->ActiveSelf(); }, 10), 0);
        Step(2);
        EXPECT_FALSE(Loader::Current()->menuCookie->ActiveSelf()) << "closed by itself";
        EXPECT_TRUE(ManagerSave::GetBool("cookie", false));
        EXPECT_FALSE(Loader::Current()->wasCookie) << "still the first launch";
    }
    {
        ScopedEnv japan("LC_ALL", "ja_JP.UTF-8");
        PlayerPrefs::DeleteAll();
        // Fresh() unloads the preferences and they are then read from the data folder again, so
        // the deletion has to be written out or the earlier cookie flag would come back.
        PlayerPrefs::Save();
        Fresh();
        Launch();
        ASSERT_GT(StepUntilHome(), 0);
        Step(5);
        ASSERT_TRUE(Loader::Current()->menuCookie->ActiveSelf()) << "stays until answered";
        EXPECT_FALSE(ManagerSave::GetBool("cookie", false)) << "not answered yet";

        Relaunch();  // closed by quitting, unanswered: it asks again
        ASSERT_GT(StepUntilHome(), 0);
        Step(5);
        GameObject* notice = Loader::Current()->menuCookie;
        ASSERT_TRUE(notice->ActiveSelf());
        // The continue button cannot be found until the accept button has been tapped, so the
        // notice cannot be dismissed without an answer.
        EXPECT_EQ(Find("ContinueButton"), nullptr);
        Tap("PrivacyButton");
        ASSERT_EQ(urls->opened.size(), 1u);
        EXPECT_EQ(urls->opened[0], Settings::URLPrivacy());
        Tap("AcceptButton");
        Tap("ContinueButton");
        Step();
        EXPECT_FALSE(notice->ActiveSelf());
        EXPECT_TRUE(ManagerSave::GetBool("cookie", false)) << "recorded with the answer";

        Relaunch();  // not the first launch any more: no notice
        ASSERT_GT(StepUntilHome(), 0);
        EXPECT_FALSE(Loader::Current()->menuCookie->ActiveSelf());
    }
    {
        ScopedEnv france("LC_ALL", "fr_FR.UTF-8");  // the consent dialog's region: no second notice
        PlayerPrefs::DeleteAll();
        PlayerPrefs::Save();
        consentOnFile = {true, true, {}};
        Fresh();
        Launch();
        ASSERT_GT(StepUntilHome(), 0);
        EXPECT_FALSE(Loader::Current()->menuCookie->ActiveSelf());
    }
}

TEST_F(Boot, TheSelfPlayingDriverAcceptsTheConsentDialogAndTheCookieNotice) {
    struct Case {
        const char* locale;
        ConsentStatus status;
    } cases[] = {
        {"de_DE.UTF-8", {true, true, {{Loader::kAdsTemplateId, "Ads", false}}}},
        {"ja_JP.UTF-8", {false, false, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        ScopedEnv locale("LC_ALL", c.locale);
        PlayerPrefs::DeleteAll();
        PlayerPrefs::Save();
        consentOnFile = c.status;
        Fresh();
        // The real tool, so the driver has a real dialog to tap.
        DesktopConsentOptions o;
        o.services = c.status.consents;
        o.file = dir / "consent.json";
        o.buildDialog = BuildConsentDialogLook;
        // Replaces the double Fresh() installed, so the fixture's `consent` pointer no longer
        // refers to the tool in use and is left alone in this test.
        ConsentSdk::Set(std::make_unique<DesktopConsent>(o));
        std::error_code ec;
        std::filesystem::remove(o.file, ec);
        Launch();
        ASSERT_GT(StepUntilHome(), 0);
        AutoPlayer* driver = AutoPlayer::Ensure();
        driver->homeDelay = 1e9f;  // stay home
        // A result above 0 also shows that a dialog or notice was open to begin with; had both
        // been closed, StepUntil would have returned 0.
        EXPECT_GT(StepUntil([&] {
            return !engine->FindObjectOfType<ConsentDialog>() && !Loader::Current()->menuCookie->ActiveSelf();
        }, 600), 0);
        // Consent for ads is demanded only where a banner is required. The Japanese case passes
        // here whatever the consent, as its point is the closed notice.
        EXPECT_TRUE(ads->consent || !c.status.bannerRequiredAtLocation);
    }
}

TEST_F(Boot, LoadingTheBootSceneAgainEndsHomeWithTheFirstLoaderAndStartsNothingTwice) {
    Launch();
    ASSERT_GT(StepUntilHome(), 0);
    ASSERT_TRUE(consent->AnswerAll(true));
    Step(30);
    Loader* first = Loader::Current();
    // Taken after the first boot and its answered dialog, so that any start caused by the later
    // passes through the boot scene shows up as a difference.
    const int consentStarts = consent->initializeCalls, adsStarts = ads->initializeCalls;

    // What the lose popup's "again" (from the play scene) and the puzzle's way back both do.
    for (const char* from : {"GamePlayScene", "MinigameScene"}) {
        SCOPED_TRACE(from);
        engine->Scenes().LoadScene(from);
        Step(20);
        engine->Scenes().LoadScene(0);
        // One frame applies the load of build index 0. The check happens while the boot scene is
        // still active, which is when the cover matters.
        Step();
        ASSERT_EQ(ActiveScene(), "Boot");
        EXPECT_TRUE(first->menuLoading->ActiveSelf()) << "the first Loader covers the way back";
        ASSERT_GT(StepUntilHome(), 0);
        Step(3);
        EXPECT_FALSE(first->menuLoading->ActiveSelf());
    }
    EXPECT_EQ(Loader::Current(), first);
    // The boot scene was built three times in all, so a count of one for each type means that the
    // copies from the later builds did not stay.
    EXPECT_EQ(engine->FindObjectsOfType<Loader>(true).size(), 1u);
    EXPECT_EQ(engine->FindObjectsOfType<Settings>(true).size(), 1u);
    EXPECT_EQ(engine->FindObjectsOfType<PluginInitializer>(true).size(), 1u);
    EXPECT_EQ(engine->FindObjectsOfType<ManagerAds>(true).size(), 1u);
    EXPECT_EQ(engine->FindObjectsOfType<AudioManager>(true).size(), 1u);
    EXPECT_EQ(engine->FindObjectsOfType<ManagerAudio>(true).size(), 1u);
    EXPECT_EQ(engine->FindObjectsOfType<ManagerQuenta>(true).size(), 1u);
    EXPECT_EQ(consent->initializeCalls, consentStarts);
    EXPECT_EQ(consent->showCalls, 1);
    EXPECT_EQ(ads->initializeCalls, adsStarts);
    EXPECT_EQ(ads->ListenerCount(), 1u);
}

TEST_F(Boot, AppResumeCoverClosesOnATapOrWhenTheAppIsLeftAndTheAdFlagClearsOneSecondAfterALoadRequest) {
    consentOnFile = {true, false, {{Loader::kAdsTemplateId, "Ads", true}}};
    Fresh();
    Launch();
    // The flag's timing is counted in frames: no partner reply may arrive, in wall-clock time, to switch
    // the waterfall and ask for ad loads (each of which asks for its own resume) in the middle of it.
    Find(Settings::kObjectName)->GetComponent<Settings>()->partnerApiHost = "https://127.0.0.1:1";
    ASSERT_GT(StepUntilHome(), 0);
    Step(10);
    GameObject* cover = Loader::Current()->menuAppResume;
    ManagerAds::isAds = false;
    // Leaving the app on the desktop is a minimise; coming back, a restore and the focus.
    auto leave = [&] {
        // Leaving reports the loss of focus first, then the hidden window, then the pause; coming
        // back undoes these in the reverse order.
        engine->SendApplicationFocus(false);
        engine->SetWindowHidden(true);
        engine->SendApplicationPause(true);
    };
    auto comeBack = [&] {
        engine->SendApplicationPause(false);
        engine->SetWindowHidden(false);
        engine->SendApplicationFocus(true);
    };
    // The first pass closes the cover with a tap, the second by leaving the app again. The timer
    // is set by hand before each departure, which spares the test the wait.
    for (int way = 0; way < 2; ++way) {
        ManagerAds::appResumeTimer = 31;
        leave();
        comeBack();
        Step();
        ASSERT_TRUE(cover->ActiveSelf());
        // Another window taking the focus for a moment leaves it up.
        engine->SendApplicationFocus(false);
        engine->SendApplicationFocus(true);
        Step();
        ASSERT_TRUE(cover->ActiveSelf());
        if (way == 0) {
            Tap("MenuAppResume");
        } else {
            leave();
            EXPECT_FALSE(cover->ActiveSelf());
            // The timer is not set again before this return, and the cover must stay closed.
            comeBack();
        }
        Step();
        EXPECT_FALSE(cover->ActiveSelf());
    }

    Step(90);  // 1.5 s: the resumes the launch's own ad loads asked for have passed
    // The first call raises the ad flag and the second asks for it to be cleared later: it must
    // still be up after 59 frames and down after the 60th.
    Loader::SetAdsStatic();
    Loader::ResumeAdsStatic();
    Step(59);
    EXPECT_TRUE(ManagerAds::isAds);
    Step();
    EXPECT_FALSE(ManagerAds::isAds);
}

// In the real scenes: another window taking the focus mid-level opens the pause popup and no cover;
// a minimise and a restore bring the cover, opaque, above that popup, and the first tap is the cover's.
TEST_F(Boot, TheWelcomeBackCoverGreetsAReturnAfterAMinimiseAboveThePausePopup) {
    consentOnFile = {true, false, {{Loader::kAdsTemplateId, "Ads", true}}};
    Fresh();
    Launch();
    Find(Settings::kObjectName)->GetComponent<Settings>()->partnerApiHost = "https://127.0.0.1:1";
    ASSERT_GT(StepUntilHome(), 0);
    UserData::current->userStatus.level = 4;
    Step(10);
    Tap("PlayButton");
    // Zero is accepted here because Tap() steps a frame itself, and the play scene may already be
    // active when the wait begins.
    ASSERT_GE(StepUntil([&] { return ActiveScene() == "GamePlayScene"; }), 0);
    // Four seconds let the level settle, so that the pause popup is the next thing to open.
    Step(240);
    ManagerAds::isAds = false;
    GameObject* cover = Loader::Current()->menuAppResume;
    // Returns the pause popup only when it is the current popup and can be closed, otherwise null.
    // The pointer serves both as the condition for StepUntil and as an identity to compare later.
    auto pauseUp = [] {
        PopupBase* p = PopupSystem::Instance()->GetCurrenPopup();
        return p && p->GetType() == PopupType::GamePause && p->CanClose() ? p : nullptr;
    };

    ManagerAds::appResumeTimer = 31;
    engine->SendApplicationFocus(false);
    ASSERT_GT(StepUntil(pauseUp, 120), 0);
    engine->SendApplicationFocus(true);
    Step();
    EXPECT_FALSE(cover->ActiveSelf()) << "a focus change is no return to the app";

    // This time the window is also hidden and the app paused, which is what separates a real
    // return from the bare focus change above.
    engine->SendApplicationFocus(false);
    engine->SetWindowHidden(true);
    engine->SendApplicationPause(true);
    Step(30);
    engine->SendApplicationPause(false);
    engine->SetWindowHidden(false);
    engine->SendApplicationFocus(true);
    Step();
    ASSERT_TRUE(cover->ActiveInHierarchy());
    EXPECT_EQ(cover->GetComponent<Image>()->color.a, 1.f) << "opaque";
    PopupBase* pause = pauseUp();
    ASSERT_TRUE(pause);
    // A tap on the pause popup's CONTINUE lands on the cover, which closes; the popup stays.
    Input::InjectTap(pause->gameObject()->FindChild("Panel/ContinueButton"));
    Step();
    EXPECT_FALSE(cover->ActiveSelf());
    // Comparing pointers shows that the same popup is still open, not a new one that replaced it
    // after the tap.
    EXPECT_EQ(pauseUp(), pause);
}

TEST_F(Boot, AScenePlayedWithoutTheBootGetsItsServices) {
    // Drops the doubles that Fresh() put in place, so the scene has to set up its own services.
    ResetBootState();  // no ad network wired in: the app started with --scene
    engine->Scenes().LoadSceneNow("GamePlayScene");
    Step(3);
    ASSERT_NE(Find(Settings::kObjectName), nullptr);
    ASSERT_NE(Loader::Current(), nullptr);
    EXPECT_FALSE(Loader::Current()->runBoot);
    EXPECT_FALSE(Loader::Current()->menuLoading->ActiveSelf());
    EXPECT_TRUE(ManagerSave::isInit);
    EXPECT_NE(ManagerAds::instance.Get(), nullptr);
    // The pointer form of the cast gives null for any other type, so this shows that the local ad
    // network was chosen.
    EXPECT_NE(dynamic_cast<LocalAdNetwork*>(&ManagerAds::Network()), nullptr);
    EXPECT_TRUE(log.Contains("Started without the boot"));
    EXPECT_FALSE(log.Contains("no \"SETTINGS\" object"));
}

}  // namespace
}  // namespace pf::testing
