/*
 * Checks when the review question is offered and what its answers lead to. Init stores the first
 * launch's UTC day of the year, and TryCallReview compares it with the current day and a shown
 * flag before it opens the menu, so Init has to come first. Yes, or CallReview directly, then runs
 * a request followed by a launch, each waited for over frames. The tests set the clock by hand and
 * complete a fake flow themselves, while the desktop tests let the rating popup play that part.
 */
#include "services/manager_review.h"

#include <gtest/gtest.h>

#include <chrono>

#include "../data/data_test_dir.h"
#include "../shell/home_scene_fixture.h"
#include "content/service_menus.h"
#include "data/manager_save.h"
#include "engine/clock.h"
#include "engine/data_dir.h"
#include "engine/prefs.h"
#include "popups/popup_rating.h"
#include "popups/popup_system.h"
#include "testing/engine_fixture.h"

namespace pf {
namespace {

using namespace std::chrono;

// A UTC moment: `day` of `y` (1-based) at `hour`.
Clock::TimePoint UtcDay(int y, int day, int hour = 12) {
    // Day 1 is 1 January, hence the minus one: UtcDay(2025, 100, 23) is 1 January plus 99 days and
    // 23 hours, 10 April 2025 at 23:00.
    return sys_days{year{y} / January / 1} + days{day - 1} + hours{hour};
}

class ManagerReviewTest : public testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        DataDir::Set(dir.path);
        PlayerPrefs::Unload();
        ManagerSave::Reset();
        ManagerSave::Init();
        auto owned = std::make_unique<FakeReviewFlow>();
        // The manager's static slot owns the fake; this pointer lets the test complete requests
        // and is dead once TearDown clears the slot.
        flow = owned.get();
        ManagerReview::SetReviewFlow(std::move(owned));
        manager = BuildManagerReview();
    }
    void TearDown() override {
        engine->DestroyAllNow();
        // Cleared after the objects are destroyed, so no running review still waits on the fake
        // when it goes.
        ManagerReview::SetReviewFlow(nullptr);
        ManagerSave::Reset();
        PlayerPrefs::Unload();
        DataDir::Set({});
        Clock::Reset();
        EngineFixture::TearDown();
    }
    bool QuestionShown() const { return manager->menuReview->ActiveSelf(); }
    // What the next launch reads from disk.
    static bool StoredReviewFlag() {
        // Both layers held in memory are dropped before reading, so a flag that was set but not
        // written would come back false.
        ManagerSave::Reset();
        PlayerPrefs::Unload();
        ManagerSave::Init();
        return ManagerSave::GetBool("review", false);
    }

    testdata::TempDir dir;
    FakeReviewFlow* flow = nullptr;
    ManagerReview* manager = nullptr;
};

TEST_F(ManagerReviewTest, TheQuestionComesOnceOnALaterUtcDayAndIsMarkedBeforeTheAnswer) {
    struct Case {
        const char* name;
        int firstYear, firstDay;  // the first launch, UTC
        int nowYear, nowDay, nowHour;
        bool alreadyShown;
        bool shows;
    };
    // The rule these rows pin down is that the stored day number differs from today's, with the
    // year left out: 100 against 100 a year later does not show, while 40 against 100 does,
    // although 40 is smaller.
    const Case cases[] = {
        {"same day", 2025, 100, 2025, 100, 23, false, false},
        {"day 100 of a later year", 2025, 100, 2026, 100, 9, false, false},
        {"the next day", 2025, 100, 2025, 101, 0, false, true},
        {"an earlier day of a later year", 2025, 100, 2026, 40, 12, false, true},
        {"already shown once", 2025, 100, 2025, 200, 12, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous row may have stored its flag and first day, so each row starts from emptied
        // preferences and a hidden menu.
        ManagerSave::Reset();
        PlayerPrefs::DeleteAll();
        ManagerSave::Init();
        manager->menuReview->SetActive(false);
        Clock::Set(UtcDay(c.firstYear, c.firstDay));
        ManagerReview::Init();
        EXPECT_EQ(ManagerSave::GetInt("reviewDate", 0), c.firstDay);
        if (c.alreadyShown) ManagerSave::SetBool("review", true, true);

        Clock::Set(UtcDay(c.nowYear, c.nowDay, c.nowHour));
        ManagerReview::Init();  // later launches keep the first day
        EXPECT_EQ(ManagerSave::GetInt("reviewDate", 0), c.firstDay);
        ManagerReview::TryCallReview();
        EXPECT_EQ(QuestionShown(), c.shows);
        // The app may close on the question: the flag is on disk before any answer.
        EXPECT_EQ(StoredReviewFlag(), c.shows || c.alreadyShown);
    }
}

TEST_F(ManagerReviewTest, DaysAreUtcWhateverTheLocalZoneSays) {
    // Offsets in this zone format count westwards, so minus two puts local time two hours ahead.
    testing::LocalZone east("XST-2");  // two hours ahead of UTC
    Clock::Set(UtcDay(2025, 100, 12));
    ManagerReview::Init();
    // 23:00 UTC on day 100 is already day 101 locally: still the first day.
    Clock::Set(UtcDay(2025, 100, 23));
    // 23:00 UTC is 01:00 on day 101 in this zone, so a local comparison would show the question
    // here.
    ManagerReview::TryCallReview();
    EXPECT_FALSE(QuestionShown());
    // The new day counts from its first moment: midnight UTC is already enough.
    Clock::Set(UtcDay(2025, 101, 0));
    ManagerReview::TryCallReview();
    EXPECT_TRUE(QuestionShown());
}

TEST_F(ManagerReviewTest, TheQuestionShowsAtMostOncePerLaunchWhateverTheAnswer) {
    Clock::Set(UtcDay(2025, 100));
    ManagerReview::Init();
    // Forty days later the question is due by date on both calls, so what keeps the second one
    // hidden is the flag marked by the first.
    Clock::Set(UtcDay(2025, 140));
    ManagerReview::TryCallReview();
    ASSERT_TRUE(QuestionShown());
    manager->OnClickNo();
    EXPECT_FALSE(QuestionShown());
    ManagerReview::TryCallReview();
    EXPECT_FALSE(QuestionShown());
    EXPECT_TRUE(flow->requests.empty()) << "no asks the platform nothing";
}

TEST_F(ManagerReviewTest, YesRunsTheReviewFlowWithItsTicketAndARequestErrorEndsIt) {
    Step();
    // Opened by hand, which skips the date rule; this test is only about what follows the answer.
    manager->menuReview->SetActive(true);
    manager->OnClickYes();
    EXPECT_FALSE(QuestionShown());
    ASSERT_EQ(flow->requests.size(), 1u);
    Step(3);
    EXPECT_TRUE(flow->launches.empty()) << "waits for the request";
    // The 7 is the ticket to follow: the request hands it over, and the launch must receive the
    // same value.
    flow->requests[0]->Complete(ReviewErrorCode::NoError, ReviewInfo{7});
    Step();
    ASSERT_EQ(flow->launchedWith, std::vector<int>{7});
    // The ticket is held while the launch runs and dropped when it completes, so its presence
    // tells whether a review is under way.
    ASSERT_TRUE(manager->_playReviewInfo.has_value());
    flow->launches[0]->Complete();
    Step();
    EXPECT_FALSE(manager->_playReviewInfo.has_value());

    manager->CallReview();  // the flow without the question
    flow->requests[1]->Complete(ReviewErrorCode::Unavailable);
    Step(2);
    // The count is still the one launch of the first review: a failed request must not reach the
    // launch step.
    EXPECT_EQ(flow->launches.size(), 1u);
    EXPECT_FALSE(manager->_playReviewInfo.has_value());
}

TEST_F(ManagerReviewTest, WithoutTheQuestionMenuNothingIsMarked) {
    // This destroys the manager built in SetUp together with its menu, so the fixture's pointer
    // must not be used below.
    engine->DestroyAllNow();
    Clock::Set(UtcDay(2025, 100));
    ManagerReview::Init();
    Clock::Set(UtcDay(2025, 101));
    // Day 101 against 100 is due, yet the flag stays unset, so a later launch that has the menu
    // can still ask.
    ManagerReview::TryCallReview();
    EXPECT_TRUE(log.Contains("no review question in the scene"));
    EXPECT_FALSE(ManagerSave::GetBool("review", false));
}

// On the desktop the review flow is the game's rating popup in the home screen.
class DesktopReviewFlow : public testing::HomeSceneFixture {
protected:
    void TearDown() override {
        ManagerReview::SetReviewFlow(nullptr);
        HomeSceneFixture::TearDown();
    }
};

TEST_F(DesktopReviewFlow, RateOpensTheRatingPopupWhoseFiveStarsOpenTheStorePage) {
    // With no flow set by the test, the desktop's own flow is used.
    ManagerReview::SetReviewFlow(nullptr);
    LoadHome();
    ManagerReview* manager = BuildManagerReview();
    Step();
    manager->menuReview->SetActive(true);
    ASSERT_NE(Find("ButtonYes"), nullptr);
    StepSeconds(0.2);
    Tap("ButtonYes");
    // Yes deactivates the menu, and Find then gives null for it.
    EXPECT_EQ(Find("MenuReview"), nullptr);
    StepSeconds(0.5);
    ASSERT_NE(Live<PopupRating>(), nullptr);
    EXPECT_TRUE(manager->_playReviewInfo.has_value()) << "the flow waits for the popup";
    Tap("Star5");
    StepSeconds(0.6);
    EXPECT_EQ(Live<PopupRating>(), nullptr);
    // Comparing the whole list also shows that the page was opened exactly once.
    EXPECT_EQ(urls->opened, std::vector<std::string>{Settings::URLStore()});
    EXPECT_FALSE(manager->_playReviewInfo.has_value());
}

TEST_F(DesktopReviewFlow, WithoutAPopupSystemTheRequestFailsQuietly) {
    ManagerReview::SetReviewFlow(nullptr);
    // A scene registered with nothing to build, so the rating popup has no popup system to open
    // in.
    engine->Scenes().Register("Bare", 9, {});
    engine->Scenes().LoadSceneNow("Bare");
    ManagerReview* manager = BuildManagerReview();
    Step();
    manager->CallReview();
    Step(3);
    // The failed request ends the flow with no ticket left behind, so nothing keeps waiting.
    EXPECT_FALSE(manager->_playReviewInfo.has_value());
    EXPECT_EQ(engine->FindObjectOfType<PopupSystem>(), nullptr);
}

}  // namespace
}  // namespace pf
