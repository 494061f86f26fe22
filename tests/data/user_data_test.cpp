#include "data/user_data.h"

#include <gtest/gtest.h>

#include <chrono>

#include "data/serialize_event_handler.h"
#include "engine/data_dir.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "tests/data/data_test_dir.h"

namespace pf {
namespace {

namespace fs = std::filesystem;
using testdata::ReadText;
using testdata::WriteText;

constexpr const char* kFreshText =
    R"({"userStatus":{"level":1,"coinCount":0,"starCount":0,"name":"player"},)"
    R"("decorData":{"tilePackIndex":0,"currentThemeID":"theme_11","unlockedThemeIDs":[]},)"
    R"("boosterData":{"findMatchAdsCount":0,"shuffleAdsCount":0,"swapTexAdsCount":0,)"
    R"("findMatchCount":5,"shuffleCount":5,"swapTexCount":5},)"
    R"("rewardData":{"dailyBonusProgress":0,"lastReceiveDailyBonusTime":"","freeCoinProgress":0,)"
    R"("lastReceiveFinalFreeCoinTime":""},)"
    R"("goldPigData":{"level":0,"coinAmount":0,"removed":false},"tempData":{"rate":false}})";

class UserDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        UserData::Unload();
        UserData::directory = (dir.path / "data").string();
        DataDir::Set(dir.path / "data");  // the preference store, flushed with every save
        PlayerPrefs::Unload();
        Clock::Set(Clock::TimePoint{} + std::chrono::hours(24 * 365 * 50));
    }
    void TearDown() override {
        UserData::Unload();
        UserData::directory.clear();
        PlayerPrefs::Unload();
        DataDir::Set({});
        Clock::Reset();
    }
    // Beside the "data" directory, its name starting with the directory's name.
    fs::path File() const { return dir.path / "datauserdata_pairflow.txt"; }
    std::vector<fs::path> Corrupt() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir.path))
            if (e.path().filename().string().starts_with("datauserdata_pairflow.txt.corrupt-")) out.push_back(e.path());
        std::sort(out.begin(), out.end());
        return out;
    }

    testdata::TempDir dir;
    LogCapture log;
};

TEST_F(UserDataTest, FirstRunCreatesAnEmptyFileAndGivesDefaults) {
    EXPECT_FALSE(UserData::Save());  // nothing is saved before the first load
    EXPECT_FALSE(fs::exists(File()));

    EXPECT_TRUE(UserData::Load(false));
    EXPECT_TRUE(UserData::IsLoaded());
    EXPECT_EQ(ReadText(File()), "");
    ASSERT_TRUE(UserData::current);
    const UserData& d = *UserData::current;
    EXPECT_EQ(d.userStatus.level, 1);
    EXPECT_EQ(d.userStatus.coinCount, 0);
    EXPECT_EQ(d.userStatus.name, "player");
    EXPECT_EQ(d.decorData.currentThemeID, "theme_11");
    EXPECT_EQ(d.boosterData.findMatchCount, 5);
    EXPECT_EQ(d.boosterData.shuffleCount, 5);
    EXPECT_EQ(d.boosterData.swapTexCount, 5);
    EXPECT_FALSE(d.tempData.rate);
    EXPECT_TRUE(log.Contains("LOAD DATA HERE"));
    EXPECT_TRUE(log.Contains("LOADING... " + File().string()));

    // Once per run: a second load keeps the very same record, changes included.
    UserData* first = UserData::current.get();
    first->userStatus.coinCount = 40;
    EXPECT_FALSE(UserData::Load(false));
    EXPECT_EQ(UserData::current.get(), first);
    EXPECT_EQ(UserData::current->userStatus.coinCount, 40);
}

TEST_F(UserDataTest, SavedTextIsCompactInFieldOrderAndReadsBackTheSame) {
    ASSERT_TRUE(UserData::Load(false));
    ASSERT_TRUE(UserData::Save());
    EXPECT_EQ(ReadText(File()), kFreshText);

    UserData& d = *UserData::current;
    d.userStatus = {12, 345, 67, "Zoë"};
    d.decorData = {3, "theme_4", {"theme_4", "theme_7"}};
    d.boosterData = {1, 2, 3, 0, 9, 4};
    d.rewardData = {6, "12/21/2026 10:15:00", 2, "12/20/2026 08:00:00"};
    d.goldPigData = {2, 2400, true};
    d.tempData.rate = true;
    const UserData saved = d;
    ASSERT_TRUE(UserData::Save());
    EXPECT_FALSE(fs::exists(File().string() + ".tmp"));

    const auto loadMoment = Clock::Now() + std::chrono::hours(5);
    Clock::Set(loadMoment);
    UserData::Unload();
    ASSERT_TRUE(UserData::Load(false));
    EXPECT_EQ(*UserData::current, saved);
    EXPECT_EQ(UserData::current->activeTime, loadMoment);  // the read, not the save
}

TEST_F(UserDataTest, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    WriteText(File(), R"({"userStatus":{"level":7,"extra":1},"future":{"x":[1,2]},"tempData":{}})");
    ASSERT_TRUE(UserData::Load(false));
    const UserData& d = *UserData::current;
    EXPECT_EQ(d.userStatus.level, 7);
    EXPECT_EQ(d.userStatus.name, "player");
    EXPECT_EQ(d.boosterData.findMatchCount, 5);
    EXPECT_EQ(d.boosterData.shuffleCount, 5);
    EXPECT_EQ(d.boosterData.swapTexCount, 5);
    EXPECT_TRUE(Corrupt().empty());
}

TEST_F(UserDataTest, DamagedFileIsKeptAsideAndPlayStartsFresh) {
    const char* cases[] = {
        R"({"userStatus":{"level":7)",                       // cut short by a crash
        "\x01\x02garbage",                                     // not text at all
        "[1,2,3]",                                             // JSON, but not a record
        "null",
        R"({"userStatus":{"level":"seven"}})",               // wrong types
        R"({"userStatus":{"level":12.5}})",
        R"({"userStatus":{"level":99999999999}})",
        R"({"boosterData":null})",
        R"({"decorData":{"unlockedThemeIDs":["a",3]}})",
        R"({"tempData":{"rate":"true"}})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        for (auto& p : Corrupt()) fs::remove(p);
        WriteText(File(), text);
        log.Clear();
        UserData::Unload();

        EXPECT_TRUE(UserData::Load(false));
        EXPECT_EQ(*UserData::current, UserData{});
        auto aside = Corrupt();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(aside[0].filename().string().size(), std::string("datauserdata_pairflow.txt.corrupt-yyyyMMdd-HHmmss").size());
        EXPECT_EQ(ReadText(aside[0]), text);
        EXPECT_TRUE(log.Contains("USER DATA FILE DAMAGED"));
        EXPECT_TRUE(log.Contains(aside[0].string()));

        // The fresh record is saved normally; the kept copy is left alone.
        UserData::current->userStatus.level = 3;
        EXPECT_TRUE(UserData::Save());
        EXPECT_EQ(ReadText(aside[0]), text);
    }
}

TEST_F(UserDataTest, TwoDamagedFilesInTheSameSecondAreBothKept) {
    WriteText(File(), "{bad one");
    UserData::Load(true);
    WriteText(File(), "{bad two");
    UserData::Load(true);
    auto aside = Corrupt();
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_EQ(ReadText(aside[0]), "{bad one");
    EXPECT_EQ(ReadText(aside[1]), "{bad two");
}

TEST_F(UserDataTest, ForcedReloadRefreshesTheSameObject) {
    ASSERT_TRUE(UserData::Load(false));
    UserData* first = UserData::current.get();
    WriteText(File(), R"({"userStatus":{"coinCount":99}})");
    EXPECT_TRUE(UserData::Load(true));
    EXPECT_EQ(UserData::current.get(), first);
    EXPECT_EQ(first->userStatus.coinCount, 99);
}

TEST_F(UserDataTest, LeftoverTemporaryFileDoesNotDisturbLoading) {
    WriteText(File(), R"({"userStatus":{"level":9}})");
    WriteText(File().string() + ".tmp", R"({"userStatus":{"lev)");  // a save cut short
    ASSERT_TRUE(UserData::Load(false));
    EXPECT_EQ(UserData::current->userStatus.level, 9);
    EXPECT_TRUE(Corrupt().empty());
    EXPECT_TRUE(UserData::Save());
    EXPECT_FALSE(fs::exists(File().string() + ".tmp"));
}

TEST_F(UserDataTest, FailedSaveLeavesTheOldFileWhole) {
    const std::string old = R"({"userStatus":{"level":9}})";
    WriteText(File(), old);
    ASSERT_TRUE(UserData::Load(false));
    UserData::current->userStatus.level = 10;
    fs::create_directory(File().string() + ".tmp");  // the temporary file cannot be created
    log.Clear();
    EXPECT_FALSE(UserData::Save());
    EXPECT_EQ(ReadText(File()), old);
    EXPECT_TRUE(log.Contains("USER DATA SAVE FAILED"));

    fs::remove(File().string() + ".tmp");
    EXPECT_TRUE(UserData::Save());
    UserData::Unload();
    UserData::Load(false);
    EXPECT_EQ(UserData::current->userStatus.level, 10);
}

TEST_F(UserDataTest, TheFileNameFollowsTheDirectoryTextWithoutASeparator) {
    UserData::directory = (dir.path / "saves").string();
    const fs::path beside = dir.path.string() + "/saves" + "userdata_pairflow.txt";
    WriteText(beside, R"({"userStatus":{"level":31}})");
    ASSERT_TRUE(UserData::Load(false));
    EXPECT_EQ(UserData::current->userStatus.level, 31);
    UserData::current->userStatus.level = 32;
    ASSERT_TRUE(UserData::Save());
    EXPECT_NE(ReadText(beside)->find(R"("level":32)"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.path / "saves" / "userdata_pairflow.txt"));
}

TEST_F(UserDataTest, InvalidUtf8InANameDoesNotBreakTheSave) {
    ASSERT_TRUE(UserData::Load(false));
    UserData::current->userStatus.name = "bad\xff";
    ASSERT_TRUE(UserData::Save());
    UserData::Unload();
    ASSERT_TRUE(UserData::Load(false));
    EXPECT_TRUE(Corrupt().empty());
    EXPECT_TRUE(UserData::current->userStatus.name.starts_with("bad"));
}

TEST_F(UserDataTest, HandlerLoadsWhenCreatedAndSavesOnPauseAndQuit) {
    Engine engine;
    WriteText(File(), R"({"userStatus":{"level":4}})");
    auto* handler = GameObject::Create("SerializeEventHandler")->AddComponent<SerializeEventHandler>();
    ASSERT_EQ(handler->userData, UserData::current.get());
    EXPECT_EQ(handler->userData->userStatus.level, 4);

    UserData::current->userStatus.level = 5;
    engine.SendApplicationPause(true);
    EXPECT_NE(ReadText(File())->find(R"("level":5)"), std::string::npos);

    // Coming back does not read the file again.
    WriteText(File(), R"({"userStatus":{"level":1}})");
    engine.SendApplicationPause(false);
    EXPECT_EQ(UserData::current->userStatus.level, 5);

    UserData::current->userStatus.level = 6;
    engine.Quit();
    EXPECT_NE(ReadText(File())->find(R"("level":6)"), std::string::npos);
}

}  // namespace
}  // namespace pf
