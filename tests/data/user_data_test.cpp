/*
 * Tests loading, repairing and saving the UserData record with real files in a temporary
 * directory. A typical test writes text to File(), calls Load, compares UserData::current with an
 * expected record, and then looks at the file, at copies set aside under a ".corrupt-" name, at
 * the log and at the one-time load notice. The record and its directory are static, and
 * Load(false) reads just once, so a test must call Unload or use Load(true) before the file is
 * read again. The last test reaches the same code through the engine's pause and quit events.
 */
#include "data/user_data.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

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

// The exact text Save must write for an untouched record. It fixes the member order, the default
// values and the absence of spaces, so a change to any of them shows up here.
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
        // Drops whatever record is still loaded, since otherwise Load(false) would keep it and not
        // read this test's file.
        UserData::Unload();
        UserData::directory = (dir.path / "data").string();
        DataDir::Set(dir.path / "data");  // the preference store, flushed with every save
        PlayerPrefs::Unload();
        // Holds the clock at a fixed moment, so that checks on times do not depend on when the
        // tests run.
        Clock::Set(Clock::TimePoint{} + std::chrono::hours(24 * 365 * 50));
    }
    void TearDown() override {
        UserData::Unload();
        // An empty directory text selects the data folder instead, so it must not keep pointing at
        // this test's directory.
        UserData::directory.clear();
        PlayerPrefs::Unload();
        DataDir::Set({});
        Clock::Reset();
    }
    // Beside the "data" directory, its name starting with the directory's name.
    fs::path File() const { return dir.path / "datauserdata_pairflow.txt"; }
    // Lists the copies set aside so far. Directory iteration has no defined order, so the paths
    // are sorted to make the indexes used by the tests dependable.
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
    // Without a loaded record there is nothing to write, and a save at this point could replace
    // progress that has not been read yet.
    EXPECT_FALSE(UserData::Save());  // nothing is saved before the first load
    EXPECT_FALSE(fs::exists(File()));

    EXPECT_TRUE(UserData::Load(false));
    EXPECT_TRUE(UserData::IsLoaded());
    // Load creates the file but writes no record into it; the defaults exist in memory until the
    // first Save.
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
    // A change that was never saved makes a second read visible: reloading the empty file would
    // bring the count back to 0.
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
    // Gives every saved member a new value, so that one lost or swapped on the way through the
    // file breaks the comparison. The name includes a character that takes more than one byte in
    // UTF-8.
    d.userStatus = {12, 345, 67, "Zoë"};
    d.decorData = {3, "theme_4", {"theme_4", "theme_7"}};
    d.boosterData = {1, 2, 3, 0, 9, 4};
    d.rewardData = {6, "12/21/2026 10:15:00", 2, "12/20/2026 08:00:00"};
    d.goldPigData = {2, 2400, true};
    d.tempData.rate = true;
    const UserData saved = d;
    ASSERT_TRUE(UserData::Save());
    // The save goes through a temporary file, which must be gone once the save has succeeded.
    EXPECT_FALSE(fs::exists(File().string() + ".tmp"));

    // Moving the clock five hours on separates the time of the load from the time of the save.
    const auto loadMoment = Clock::Now() + std::chrono::hours(5);
    Clock::Set(loadMoment);
    UserData::Unload();
    ASSERT_TRUE(UserData::Load(false));
    // The records compare equal although they were loaded at different times, so equality leaves
    // activeTime out.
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
    // Absent or unknown members do not count as damage, so no copy is set aside.
    EXPECT_TRUE(Corrupt().empty());
}

TEST_F(UserDataTest, TextThatIsNotJsonIsSetAsideAndPlayStartsFresh) {
    const char* cases[] = {
        R"({"userStatus":{"level":7)",  // cut short by a crash
        "\x01\x02garbage",              // not text at all
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // Clears the copy left by the previous case, so that the count of one below belongs to
        // this case alone.
        for (auto& p : Corrupt()) fs::remove(p);
        WriteText(File(), text);
        log.Clear();
        UserData::Unload();

        EXPECT_TRUE(UserData::Load(false));
        EXPECT_EQ(*UserData::current, UserData{});
        auto aside = Corrupt();
        ASSERT_EQ(aside.size(), 1u);
        // Compares lengths, since the time in the name varies. An extra suffix would also fail
        // here, as a single copy needs none.
        EXPECT_EQ(aside[0].filename().string().size(), std::string("datauserdata_pairflow.txt.corrupt-yyyyMMdd-HHmmss").size());
        EXPECT_EQ(ReadText(aside[0]), text);
        EXPECT_TRUE(log.Contains("USER DATA FILE DAMAGED"));
        EXPECT_TRUE(log.Contains(aside[0].string()));
        EXPECT_NE(UserData::TakeLoadNotice(), "");
        EXPECT_EQ(UserData::TakeLoadNotice(), "");  // told once

        // The fresh record is saved normally; the kept copy is left alone.
        UserData::current->userStatus.level = 3;
        EXPECT_TRUE(UserData::Save());
        EXPECT_EQ(ReadText(aside[0]), text);
    }
}

TEST_F(UserDataTest, EveryFieldThatReadsIsKeptAndTheRestTakeDefaultsOrRanges) {
    // Pairs a file text with the record it must load as. These texts are valid JSON, so they are
    // repaired field by field rather than thrown away whole as in the test above.
    struct Case {
        const char* text;
        UserData expected;
    };
    // Starts from the defaults and applies one change, so each case states just the fields that
    // differ from a fresh record.
    auto with = [](auto change) {
        UserData d;
        change(d);
        return d;
    };
    const int kMax = std::numeric_limits<int>::max();
    // A value of the wrong type falls back to its default, while a number out of range moves to
    // the nearest limit. So "seven" and 12.5 give level 1, 12.0 is accepted as 12, and 99999999999
    // becomes the largest int. Negative counts become 0 and a level of -4 becomes 1, which here
    // equals the defaults.
    const Case cases[] = {
        {"[1,2,3]", UserData{}},
        {"null", UserData{}},
        {R"({"userStatus":{"level":"seven","coinCount":50}})", with([](UserData& d) { d.userStatus.coinCount = 50; })},
        {R"({"userStatus":{"level":12.5,"starCount":3}})", with([](UserData& d) { d.userStatus.starCount = 3; })},
        {R"({"userStatus":{"level":99999999999}})", with([&](UserData& d) { d.userStatus.level = kMax; })},
        {R"({"userStatus":{"level":-4,"coinCount":-100,"starCount":-1}})", UserData{}},
        {R"({"boosterData":null,"userStatus":{"level":8}})", with([](UserData& d) { d.userStatus.level = 8; })},
        {R"({"decorData":{"unlockedThemeIDs":["a",3,"b"]}})",
         with([](UserData& d) { d.decorData.unlockedThemeIDs = {"a", "b"}; })},
        {R"({"tempData":{"rate":1},"userStatus":{"level":12.0}})", with([](UserData& d) { d.userStatus.level = 12; })},
        {R"({"rewardData":{"dailyBonusProgress":9,"freeCoinProgress":-2},"goldPigData":{"coinAmount":5000}})",
         with([](UserData& d) {
             // 9 is cut to the limit of 6. The -2 beside it becomes 0, which is already the
             // default and so needs no line here.
             d.rewardData.dailyBonusProgress = 6;
             d.goldPigData.coinAmount = 2400;
         })},
        {R"({"boosterData":{"shuffleAdsCount":5,"swapTexCount":-3}})", with([](UserData& d) {
             d.boosterData.shuffleAdsCount = 4;
             // The default is 5, so a result of 0 shows that -3 was moved to the lower limit
             // rather than replaced by the default.
             d.boosterData.swapTexCount = 0;
         })},
        // 20 characters, two of them two bytes long: the first 16 characters stay.
        {"{\"userStatus\":{\"name\":\"\xC3\xA9\xC3\xA9" "abcdefghijklmnopqr\"}}",
         with([](UserData& d) { d.userStatus.name = "\xC3\xA9\xC3\xA9" "abcdefghijklmn"; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (auto& p : Corrupt()) fs::remove(p);
        WriteText(File(), c.text);
        log.Clear();
        UserData::Unload();

        ASSERT_TRUE(UserData::Load(false));
        EXPECT_EQ(*UserData::current, c.expected);
        EXPECT_TRUE(log.Contains("USER DATA FILE REPAIRED"));
        EXPECT_NE(UserData::TakeLoadNotice(), "");
        // The file as it was is kept beside it, and stays in place until the next save.
        auto aside = Corrupt();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadText(aside[0]), c.text);
        // Load repairs the record in memory and does not write it back, so the file changes at the
        // Save below.
        EXPECT_EQ(ReadText(File()), c.text);
        ASSERT_TRUE(UserData::Save());
        UserData::Unload();
        ASSERT_TRUE(UserData::Load(false));
        EXPECT_EQ(*UserData::current, c.expected);
        // The saved text needs no further repair, so loading it again leaves no notice.
        EXPECT_EQ(UserData::TakeLoadNotice(), "");
    }
}

TEST_F(UserDataTest, AWrongTypeInAnyOneFieldLosesOnlyThatField) {
    // Every field away from its default, so a field that falls back shows.
    UserData full;
    full.userStatus = {23, 410, 77, "Ann"};
    full.decorData = {3, "theme_2", {"theme_2", "theme_5"}};
    full.boosterData = {1, 2, 3, 9, 8, 7};
    full.rewardData = {4, "2026-01-02 03:04:05", 2, "2026-01-01 00:00:00"};
    full.goldPigData = {2, 900, true};
    full.tempData = {true};
    // Walking the record's own JSON means that a member added to the format later is tested
    // without extending a list here.
    const auto text = nlohmann::json::parse(full.ToJson());
    int fields = 0;
    for (const auto& [record, members] : text.items()) {
        for (const auto& [field, value] : members.items()) {
            SCOPED_TRACE(record + "." + field);
            ++fields;
            auto missing = text;
            missing[record].erase(field);
            // A field of the wrong type must behave exactly as if it were missing, so the expected
            // record comes from the same text with that field removed.
            const auto expected = UserData::FromJson(missing.dump());
            for (const char* wrong : {"null", "[{}]", "{\"x\":1}", "\"12\"", "true", "1.5"}) {
                auto damaged = text;
                damaged[record][field] = nlohmann::json::parse(wrong);
                // Some of these are the right type for some fields ("true" for a flag).
                if (damaged[record][field].type() == value.type()) continue;
                const auto got = UserData::FromJson(damaged.dump());
                ASSERT_EQ(got.kind, UserData::ParseResult::Kind::Record) << wrong;
                EXPECT_EQ(*got.record, *expected.record) << wrong;
                // Equal records are not enough: the parser must also report that it changed
                // something.
                EXPECT_FALSE(got.repairs.empty()) << wrong;
            }
        }
    }
    // 4 in userStatus, 3 in decorData, 6 in boosterData, 4 in rewardData, 3 in goldPigData and 1
    // in tempData. The count also proves that the loops above really ran.
    EXPECT_EQ(fields, 21);  // every member of the file format
}

TEST_F(UserDataTest, WhatIsNotARegularFileIsLeftAloneAndNeverSavedOver) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    // Opening a pipe without a writer would block, and reading /dev/zero would never end, so Load
    // has to look at the kind of file before it reads. The last case is a link whose target is
    // absent.
    const Case cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"which does not exist", [&](const fs::path& p) { fs::create_symlink(dir.path / "gone.txt", p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserData::Unload();
        // Removes the entry left by the previous case. For a link this deletes the link itself and
        // not what it points to.
        fs::remove_all(File());
        c.make(File());
        // symlink_status does not follow links, so the comparison after the save notices a link
        // that was replaced by a regular file.
        const auto kind = fs::symlink_status(File()).type();
        log.Clear();
        ASSERT_TRUE(UserData::Load(false));
        EXPECT_EQ(*UserData::current, UserData{});
        EXPECT_TRUE(log.Contains(c.name));
        EXPECT_TRUE(log.Contains(File().string()));
        EXPECT_NE(UserData::TakeLoadNotice(), "");
        EXPECT_FALSE(UserData::Save());
        EXPECT_EQ(fs::symlink_status(File()).type(), kind);
        // Saving through the dangling link would have created its target.
        EXPECT_FALSE(fs::exists(dir.path / "gone.txt"));
    }
}

TEST_F(UserDataTest, ALinkIsSavedThroughToItsTarget) {
    const fs::path target = dir.path / "elsewhere" / "progress.txt";
    // The comma expression creates the parent folder first, because opening an output file does
    // not create missing folders.
    WriteText((fs::create_directories(target.parent_path()), target), R"({"userStatus":{"level":6}})");
    fs::create_symlink(target, File());
    ASSERT_TRUE(UserData::Load(false));
    EXPECT_EQ(UserData::current->userStatus.level, 6);
    UserData::current->userStatus.level = 7;
    ASSERT_TRUE(UserData::Save());
    // Renaming a temporary file onto the link's own path would replace the link with a regular
    // file and leave the target at level 6.
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_NE(ReadText(target)->find(R"("level":7)"), std::string::npos);
}

TEST_F(UserDataTest, TwoDamagedFilesInTheSameSecondAreBothKept) {
    WriteText(File(), "{bad one");
    // The forced load reads the file again although a record is already loaded. The clock stands
    // still in this test, so a name built from the time alone could not tell the two copies apart.
    UserData::Load(true);
    WriteText(File(), "{bad two");
    UserData::Load(true);
    auto aside = Corrupt();
    ASSERT_EQ(aside.size(), 2u);
    // Sorted by name, the copies must also come out in the order they were made.
    EXPECT_EQ(ReadText(aside[0]), "{bad one");
    EXPECT_EQ(ReadText(aside[1]), "{bad two");
}

TEST_F(UserDataTest, ForcedReloadRefreshesTheSameObject) {
    ASSERT_TRUE(UserData::Load(false));
    UserData* first = UserData::current.get();
    WriteText(File(), R"({"userStatus":{"coinCount":99}})");
    EXPECT_TRUE(UserData::Load(true));
    // Other code may hold a pointer to the record, as SerializeEventHandler does, so a reload must
    // fill the existing object instead of replacing it.
    EXPECT_EQ(UserData::current.get(), first);
    EXPECT_EQ(first->userStatus.coinCount, 99);
}

TEST_F(UserDataTest, TemporaryFilesOfASaveCutShortGoAtTheNextLoad) {
    WriteText(File(), R"({"userStatus":{"level":9}})");
    // Both leftovers hold cut-off JSON. Load must delete them without reading them as progress,
    // and both name forms count: plain ".tmp" and ".tmp" with numbers added.
    WriteText(File().string() + ".tmp", R"({"userStatus":{"lev)");
    WriteText(File().string() + ".tmp-77-1", R"({"userStatus":{"lev)");
    ASSERT_TRUE(UserData::Load(false));
    EXPECT_EQ(UserData::current->userStatus.level, 9);
    EXPECT_TRUE(Corrupt().empty());
    EXPECT_FALSE(fs::exists(File().string() + ".tmp"));
    EXPECT_FALSE(fs::exists(File().string() + ".tmp-77-1"));
}

TEST_F(UserDataTest, FailedSaveLeavesTheOldFileWhole) {
    const std::string old = R"({"userStatus":{"level":9}})";
    WriteText(File(), old);
    ASSERT_TRUE(UserData::Load(false));
    UserData::current->userStatus.level = 10;
    // 200 names of 15 characters make at least 3000 bytes, far beyond the 512-byte limit set
    // below, so the write is certain to fail part of the way.
    UserData::current->decorData.unlockedThemeIDs.assign(200, "theme_long_name");
    log.Clear();
    {
        // A file size limit stops the write half-way, as a full disk would (root ignores permissions).
        rlimit saved{};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        // Exceeding the limit raises SIGXFSZ, which ends the process by default. With the signal
        // ignored, the write returns an error that Save can report.
        auto handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // Lowers the soft limit and leaves the hard one as it was, so the process may raise it
        // again afterwards without special rights.
        small.rlim_cur = 512;
        ::setrlimit(RLIMIT_FSIZE, &small);
        EXPECT_FALSE(UserData::Save());
        ::setrlimit(RLIMIT_FSIZE, &saved);
        // The handler comes back after the limit has been lifted, so no write in between can meet
        // the limit with the default action in force.
        std::signal(SIGXFSZ, handler);
    }
    EXPECT_EQ(ReadText(File()), old);
    EXPECT_TRUE(log.Contains("USER DATA SAVE FAILED"));

    // The record in memory is unharmed by the failure, so the same data can be saved once there is
    // room.
    EXPECT_TRUE(UserData::Save());
    UserData::Unload();
    UserData::Load(false);
    EXPECT_EQ(UserData::current->userStatus.level, 10);
}

TEST_F(UserDataTest, InTheDataFolderTheFileLiesInsideAndAnOldOneBesideIsMovedIn) {
    // With no directory text the file belongs inside the data folder, while File() still names the
    // place beside it.
    UserData::directory.clear();
    const fs::path inside = dir.path / "data" / "userdata_pairflow.txt";
    WriteText(File(), R"({"userStatus":{"level":14}})");  // where older versions wrote it
    ASSERT_TRUE(UserData::Load(false));
    EXPECT_EQ(UserData::FilePath(), inside);
    EXPECT_EQ(UserData::current->userStatus.level, 14);
    // The old file is moved and not copied; a copy left behind would hold progress that soon goes
    // out of date.
    EXPECT_FALSE(fs::exists(File()));
    UserData::current->userStatus.level = 15;
    ASSERT_TRUE(UserData::Save());
    EXPECT_NE(ReadText(inside)->find(R"("level":15)"), std::string::npos);

    // With a file inside already, one beside it is left alone.
    WriteText(File(), R"({"userStatus":{"level":2}})");
    UserData::Unload();
    ASSERT_TRUE(UserData::Load(false));
    // 15 and not 2: the file inside wins, and the one beside it must neither replace it nor be
    // deleted.
    EXPECT_EQ(UserData::current->userStatus.level, 15);
    EXPECT_TRUE(fs::exists(File()));
}

TEST_F(UserDataTest, TheFileNameFollowsTheDirectoryTextWithoutASeparator) {
    // The text has no trailing separator, and the file name is appended to it as it stands. The
    // result is "savesuserdata_pairflow.txt" beside the folder, not a file within "saves".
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
    // The byte 0xFF never occurs in valid UTF-8, and the JSON library by default throws when asked
    // to write such a string.
    UserData::current->userStatus.name = "bad\xff";
    ASSERT_TRUE(UserData::Save());
    UserData::Unload();
    ASSERT_TRUE(UserData::Load(false));
    EXPECT_TRUE(Corrupt().empty());
    // Only the readable start is checked, so the test does not fix what takes the place of the bad
    // byte.
    EXPECT_TRUE(UserData::current->userStatus.name.starts_with("bad"));
}

TEST_F(UserDataTest, HandlerLoadsWhenCreatedAndSavesOnPauseAndQuit) {
    Engine engine;
    WriteText(File(), R"({"userStatus":{"level":4}})");
    auto* handler = GameObject::Create("SerializeEventHandler")->AddComponent<SerializeEventHandler>();
    // The handler holds the address of the shared record, not a copy, so changes made through
    // UserData::current are what it saves.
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
    // Quitting saves without a pause event before it, and so also overwrites the level 1 written
    // above.
    engine.Quit();
    EXPECT_NE(ReadText(File())->find(R"("level":6)"), std::string::npos);
}

}  // namespace
}  // namespace pf
