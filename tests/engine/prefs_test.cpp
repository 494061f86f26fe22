/*
 * Exercises PlayerPrefs against a real prefs.json in a temporary data directory: round trips,
 * refused values, failed writes and damaged files. The store is static, so a test imitates a
 * restart by calling Unload, which drops the values in memory; the next access then loads the file
 * again. What is checked is the values read back after such a reload, the names and bytes of the
 * files in the directory, and the captured log.
 */
#include "engine/prefs.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <limits>

#include "data_dir_fixture.h"
#include "engine/log.h"

namespace pf {
namespace {

using testing::FilesStartingWith;
using testing::ReadText;
using testing::WriteText;

class PrefsTest : public ::testing::Test {
  protected:
    testing::TempDataDir dir;
    LogCapture log;
    std::filesystem::path File() const { return dir.path / "prefs.json"; }
};

TEST_F(PrefsTest, ValuesSurviveSaveAndReload) {
    PlayerPrefs::SetInt("sfx", 0);
    // The lowest int has no positive counterpart, so a reader that parses the digits first and
    // negates afterwards would overflow on it.
    PlayerPrefs::SetInt("big", std::numeric_limits<int>::min());
    PlayerPrefs::SetFloat("volume", 0.1f);
    PlayerPrefs::SetFloat("whole", 2.0f);
    // The quotes and the newline need escaping in JSON, and the last two bytes are one UTF-8
    // character that must come back byte for byte.
    PlayerPrefs::SetString("BrindleSav", "a:1|b:\"two\"\n\xC3\xA9");
    PlayerPrefs::SetString("gone", "x");
    PlayerPrefs::DeleteKey("gone");
    ASSERT_TRUE(PlayerPrefs::Save());

    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("sfx", 1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("big"), std::numeric_limits<int>::min());
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
    // The float must be written in its short form: widened to double, 0.1f would print as
    // 0.10000000149011612. The comma in the pattern needs another entry to follow, which "whole"
    // provides.
    EXPECT_NE(ReadText(File()).find("\"volume\": 0.1,"), std::string::npos) << ReadText(File());
    // A float that happens to be whole stays a float, not an int.
    EXPECT_EQ(PlayerPrefs::GetFloat("whole"), 2.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("whole", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("BrindleSav"), "a:1|b:\"two\"\n\xC3\xA9");
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    // Reading a key as another type gives the default and changes nothing.
    EXPECT_EQ(PlayerPrefs::GetString("sfx", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetFloat("BrindleSav", 3.5f), 3.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 7), 7);
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));

    // DeleteAll needs its own Save, or the reload below would bring the old entries back from the
    // file.
    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Unload();
    EXPECT_FALSE(PlayerPrefs::HasKey("sfx"));
}

TEST_F(PrefsTest, NothingReachesTheFileBeforeSave) {
    PlayerPrefs::SetInt("bgm", 0);
    EXPECT_FALSE(std::filesystem::exists(File()));
    // Unload discards unsaved values without writing them, so the read below gets the default 1
    // and not the 0 set above.
    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("bgm", 1), 1);
}

TEST_F(PrefsTest, NonFiniteFloatIsRefusedAndKeepsTheOldValue) {
    PlayerPrefs::SetFloat("speed", 1.5f);
    // JSON has no notation for infinity or NaN, so both are turned away when set and 1.5 stays.
    PlayerPrefs::SetFloat("speed", std::numeric_limits<float>::infinity());
    PlayerPrefs::SetFloat("speed", std::nanf(""));
    EXPECT_EQ(PlayerPrefs::GetFloat("speed"), 1.5f);
    EXPECT_TRUE(log.Contains("cannot be stored"));
}

TEST_F(PrefsTest, SaveReplacesTheFileWholeAndStaleTemporaryFilesGoAtTheNextLoad) {
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Temporary files left by runs killed while saving, of this version and of the older fixed name;
    // a file of the player's that merely starts alike stays.
    WriteText(dir.path / "prefs.json.tmp", "{\"half\": ");
    WriteText(dir.path / "prefs.json.tmp-4242-7", "{\"half\": ");
    WriteText(dir.path / "prefs.json.tmp-notes", "mine");
    // The leftovers are removed while loading, so the store has to be unloaded for the next read
    // to trigger that.
    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    PlayerPrefs::SetInt("a", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    // The prefix would also match a temporary file left by the Save just above, so a single match
    // covers both the old leftovers and the new save.
    const auto left = FilesStartingWith(dir.path, "prefs.json.tmp");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].filename(), "prefs.json.tmp-notes");
    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
}

TEST_F(PrefsTest, FailedWriteKeepsTheOldFileAndTheValuesInMemory) {
    PlayerPrefs::SetInt("coins", 10);
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string before = ReadText(File());

    // A file size limit makes the write fail half-way, as a full disk would (root ignores permissions).
    PlayerPrefs::SetInt("coins", 20);
    // These 4096 characters push the file well past the 1024-byte limit set below.
    PlayerPrefs::SetString("long", std::string(4096, 'x'));
    {
        rlimit old{};
        ::getrlimit(RLIMIT_FSIZE, &old);
        // Writing past the limit raises SIGXFSZ, which by default ends the process. With the
        // signal ignored, the write returns an error instead and Save can report it.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        // Only the soft limit is lowered: a process may raise that again up to the hard limit
        // without privileges, so it can be restored.
        small.rlim_cur = 1024;
        ::setrlimit(RLIMIT_FSIZE, &small);
        // The result is checked after the limit and handler are restored, so the test framework's
        // own output is not cut off by them.
        const bool saved = PlayerPrefs::Save();
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(saved);
    }
    EXPECT_TRUE(log.Contains("Preferences not saved"));
    EXPECT_EQ(ReadText(File()), before);
    EXPECT_TRUE(FilesStartingWith(dir.path, "prefs.json.tmp").empty());
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 20);

    // Once the way is clear the next save writes what is in memory.
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 20);
}

TEST_F(PrefsTest, DamagedFileIsKeptAsideAndPlayStartsFresh) {
    struct Case {
        const char* name;
        std::string text;
    };
    // The binary case passes its length of 4 because the text begins with a zero byte, where a
    // plain C string would end.
    const Case cases[] = {
        {"truncated", "{\"sfx\": 1, \"bgm\""},
        {"not an object", "[1, 2, 3]"},
        {"empty", ""},
        {"binary", std::string("\x00\xFF\xFE{", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, values still in memory from the previous case would answer and the new
        // file would not be read.
        PlayerPrefs::Unload();
        // Copies from earlier cases are removed so that the count of one below refers to this case
        // alone.
        for (auto& old : FilesStartingWith(dir.path, "prefs.json.corrupt")) std::filesystem::remove(old);
        WriteText(File(), c.text);
        log.Clear();

        EXPECT_EQ(PlayerPrefs::GetInt("sfx", 1), 1);
        EXPECT_TRUE(log.Contains("is damaged"));
        auto aside = FilesStartingWith(dir.path, "prefs.json.corrupt");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadText(aside[0]), c.text);

        // 0 differs from the default 1 used in the read below, so getting 0 back shows it came
        // from the new file.
        PlayerPrefs::SetInt("sfx", 0);
        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::Unload();
        EXPECT_EQ(PlayerPrefs::GetInt("sfx", 1), 0);
    }
}

TEST_F(PrefsTest, SecondDamagedFileDoesNotOverwriteTheFirstOneKeptAside) {
    WriteText(File(), "{");
    // Called only to trigger the load that finds the damage; the answer does not matter.
    PlayerPrefs::HasKey("x");
    PlayerPrefs::Unload();
    // Damaged like the first text but different from it, so comparing the two kept files shows
    // that neither replaced the other.
    WriteText(File(), "}");
    PlayerPrefs::HasKey("x");
    auto aside = FilesStartingWith(dir.path, "prefs.json.corrupt");
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_NE(ReadText(aside[0]), ReadText(aside[1]));
}

TEST_F(PrefsTest, EntriesOfUnknownTypeAreIgnoredAndTheFileCopied) {
    // 99999999999 is valid JSON but above the largest 32-bit int, 2147483647, so it is skipped
    // like the list and the flag.
    const std::string text = R"({"sfx": 0, "list": [1], "flag": true, "huge": 99999999999, "name": "Ann"})";
    WriteText(File(), text);
    EXPECT_EQ(PlayerPrefs::GetInt("sfx", 1), 0);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Ann");
    EXPECT_FALSE(PlayerPrefs::HasKey("list"));
    EXPECT_FALSE(PlayerPrefs::HasKey("huge"));
    EXPECT_TRUE(log.Contains("list, flag, huge"));
    auto aside = FilesStartingWith(dir.path, "prefs.json.corrupt");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadText(aside[0]), text);
}

}  // namespace
}  // namespace pf
