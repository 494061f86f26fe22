/*
 * Checks that a change made through Wallet reaches UserData::current, is announced by the matching
 * event and, except for stars, is written to the file. The fixture loads a record from a temporary
 * folder and subscribes to the five events, whose handlers add lines of text to heard. The tests
 * then compare the record in memory, the file as Saved reads it, and heard. The other two tests
 * push counts to their limits by writing into the record directly, and unload the record to see
 * that Wallet copes without one.
 */
#include "data/wallet.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "data/user_data.h"
#include "engine/clock.h"
#include "engine/data_dir.h"
#include "engine/log.h"
#include "tests/data/data_test_dir.h"

namespace pf {
namespace {

class WalletTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old record goes and the folder is set before Load runs, so that Load works on the
        // temporary folder and not on what another test left behind.
        UserData::Unload();
        UserData::directory = (dir.path / "").string();
        DataDir::Set(dir.path);
        // 24 * 365 * 50 hours are 18,250 days after the clock's epoch, so code that asks Clock
        // does not depend on the day the test runs.
        Clock::Set(Clock::TimePoint{} + std::chrono::hours(24 * 365 * 50));
        // A fatal failure in SetUp skips the test body, which would otherwise dereference
        // UserData::current without a record.
        ASSERT_TRUE(UserData::Load(false));
        subs += Wallet::CoinsChanged().Subscribe([this](int n) { heard.push_back("coins " + std::to_string(n)); });
        subs += Wallet::StarsChanged().Subscribe([this](int n) { heard.push_back("stars " + std::to_string(n)); });
        subs += Wallet::GoldPigChanged().Subscribe([this](int n) { heard.push_back("pig " + std::to_string(n)); });
        // A kind is written as its number: SwapTex is 0, Shuffle 1 and FindMatch 2, so "booster 1
        // 8" means eight of Shuffle.
        subs += Wallet::BoostersChanged().Subscribe([this](BoosterKind k, int n) {
            heard.push_back("booster " + std::to_string(static_cast<int>(k)) + " " + std::to_string(n));
        });
        subs += Wallet::BoosterAdsChanged().Subscribe([this](BoosterKind k, int n) {
            heard.push_back("ads " + std::to_string(static_cast<int>(k)) + " " + std::to_string(n));
        });
    }
    void TearDown() override {
        // The handlers hold a pointer to this fixture and the events outlast it, so they are
        // disconnected before anything else is taken down.
        subs.Clear();
        UserData::Unload();
        UserData::directory.clear();
        DataDir::Set({});
        Clock::Reset();
    }
    // The record as the file holds it now.
    UserData Saved() const {
        auto text = testdata::ReadText(dir.path / UserData::fileName);
        auto parsed = UserData::FromJson(text.value_or(""));
        return parsed.record ? *parsed.record : UserData{};
    }

    // Declared first and therefore destroyed last, after the members below it.
    testdata::TempDir dir;
    LogCapture log;
    Subscriptions subs;
    std::vector<std::string> heard;
};

// Every change lands in the record, is announced once with the value it leaves, and is in the file at
// once, but for the stars, which wait for the next save.
TEST_F(WalletTest, EachChangeIsKeptSavedAndAnnouncedWithTheNewValue) {
    struct Case {
        const char* name;
        std::function<void()> change;
        // Applied both to the record in memory and to the one read from the file.
        std::function<int(const UserData&)> field;
        int expected;
        std::string announced;
        // False demands that the file does not hold the new value yet; a star change saved at once
        // would fail the row.
        bool saved;
    };
    // The rows share one record and depend on their order: 120 coins less 20 leave 100, and the
    // pig takes 25 of 30 coins before it is emptied. Boosters start at 5, so adding 3 of Shuffle
    // gives 8.
    const Case cases[] = {
        {"coins", [] { Wallet::AddCoins(120); }, [](const UserData& d) { return d.userStatus.coinCount; }, 120,
         "coins 120", true},
        {"spend", [] { EXPECT_TRUE(Wallet::SpendCoins(20)); }, [](const UserData& d) { return d.userStatus.coinCount; },
         100, "coins 100", true},
        {"stars", [] { Wallet::AddStars(7); }, [](const UserData& d) { return d.userStatus.starCount; }, 7, "stars 7",
         false},
        {"pig up to its cap", [] { Wallet::AddGoldPigCoins(30, 25); },
         [](const UserData& d) { return d.goldPigData.coinAmount; }, 25, "pig 25", true},
        {"pig emptied", [] { Wallet::EmptyGoldPig(); }, [](const UserData& d) { return d.goldPigData.coinAmount; }, 0,
         "pig 0", true},
        {"booster added", [] { Wallet::AddBoosters(BoosterKind::Shuffle, 3); },
         [](const UserData& d) { return d.boosterData.shuffleCount; }, 8, "booster 1 8", true},
        {"booster used", [] { Wallet::SetBoosters(BoosterKind::FindMatch, 4); },
         [](const UserData& d) { return d.boosterData.findMatchCount; }, 4, "booster 2 4", true},
        {"ad progress", [] { Wallet::SetBoosterAds(BoosterKind::SwapTex, 2); },
         [](const UserData& d) { return d.boosterData.swapTexAdsCount; }, 2, "ads 0 2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        c.change();
        EXPECT_EQ(c.field(*UserData::current), c.expected);
        // Comparing the whole list also catches a second announcement or one from another event.
        EXPECT_EQ(heard, std::vector<std::string>{c.announced});
        EXPECT_EQ(c.field(Saved()) == c.expected, c.saved);
    }
    EXPECT_EQ(Wallet::Coins(), 100);
    EXPECT_EQ(Wallet::Boosters(BoosterKind::SwapTex), 5);
    EXPECT_EQ(Wallet::BoosterAds(BoosterKind::SwapTex), 2);
}

TEST_F(WalletTest, CountsStopAtTheEndsAndASpendThePlayerCannotAffordChangesNothing) {
    constexpr int kMax = std::numeric_limits<int>::max();
    // Set in the record directly, without an event. Adding 100 to kMax - 5 would overflow an int,
    // so the count has to stop at kMax.
    UserData::current->userStatus.coinCount = kMax - 5;
    Wallet::AddCoins(100);
    EXPECT_EQ(Wallet::Coins(), kMax);
    UserData::current->boosterData.shuffleCount = kMax;
    Wallet::AddBoosters(BoosterKind::Shuffle, 1);
    EXPECT_EQ(Wallet::Boosters(BoosterKind::Shuffle), kMax);
    Wallet::SetBoosters(BoosterKind::Shuffle, -1);
    EXPECT_EQ(Wallet::Boosters(BoosterKind::Shuffle), 0);

    // One coin short of the price: the spend is refused as a whole and takes nothing.
    UserData::current->userStatus.coinCount = 199;
    heard.clear();
    EXPECT_FALSE(Wallet::SpendCoins(200));
    EXPECT_EQ(Wallet::Coins(), 199);
    EXPECT_TRUE(heard.empty());
}

TEST_F(WalletTest, WithoutARecordReadsAreZeroAndChangesDoNothing) {
    UserData::Unload();
    Wallet::AddCoins(10);
    Wallet::AddStars(1);
    Wallet::AddGoldPigCoins(5, 100);
    Wallet::AddBoosters(BoosterKind::Shuffle, 1);
    Wallet::SetBoosterAds(BoosterKind::Shuffle, 1);
    // Zero coins would cover a price of zero, so the refusal here comes from the absent record.
    EXPECT_FALSE(Wallet::SpendCoins(0));
    EXPECT_EQ(Wallet::Coins() + Wallet::Stars() + Wallet::GoldPigCoins() + Wallet::Boosters(BoosterKind::Shuffle), 0);
    EXPECT_TRUE(heard.empty());
    // None of the calls above may create a record on its own.
    EXPECT_FALSE(UserData::current);
}

}  // namespace
}  // namespace pf
