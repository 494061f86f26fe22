/*
 * Tests ManagerSave, a list of name and value texts stored as one string under the preference key
 * "BrindleSav", and the separate Scriptable_PlayerData entries. Init parses the stored string into
 * `playerVars`, the getters and setters work on that list, and Save joins it again. Both the list
 * and the preferences are static state, so the fixture resets them around each test. Calling Reset
 * and then Init inside a test stands for a restart of the program.
 */
#include "data/manager_save.h"

#include <gtest/gtest.h>

#include "engine/data_dir.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "tests/data/data_test_dir.h"

namespace pf {
namespace {

class ManagerSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The data directory is set before the preferences are unloaded, so whatever is read next
        // comes from this test's own empty directory.
        DataDir::Set(dir.path);
        PlayerPrefs::Unload();
        ManagerSave::Reset();
    }
    void TearDown() override {
        ManagerSave::Reset();
        PlayerPrefs::Unload();
        DataDir::Set({});
    }
    static std::vector<std::pair<std::string, std::string>> Entries() {
        std::vector<std::pair<std::string, std::string>> out;
        // Copies the list into plain pairs, keeping order and duplicates, so that a whole list can
        // be compared in one expectation.
        for (const PlayerVar& v : ManagerSave::playerVars) out.emplace_back(v.varName, v.varValue);
        return out;
    }
    using Entry = std::pair<std::string, std::string>;

    testdata::TempDir dir;
    LogCapture log;
};

TEST_F(ManagerSaveTest, FirstLaunchCreatesEntriesFromDefaultsAndWritesThemWithTheNextSave) {
    ManagerSave::Init();
    EXPECT_TRUE(ManagerSave::playerVars.empty());
    EXPECT_FALSE(ManagerSave::GetBool("cookie", false));
    // Reading a missing name also adds it with its default. That is why "cookie" and "QuentaID"
    // appear in the text saved below, in the order they were first asked for.
    EXPECT_EQ(ManagerSave::QuentaID(), "-1");
    EXPECT_FALSE(PlayerPrefs::HasKey("BrindleSav"));  // getters never save
    ManagerSave::SetInt("reviewDate", 200, true);
    EXPECT_EQ(PlayerPrefs::GetString("BrindleSav"), "cookie::f||QuentaID::-1||reviewDate::200");
}

TEST_F(ManagerSaveTest, LoadSkipsEmptyAndMalformedPiecesAndKeepsDuplicates) {
    // "||" separates entries and "::" separates name from value. The empty piece, the three-part
    // "x::y::z" and the one-part "nosep" are dropped, while "e::" remains as a name with an empty
    // value.
    PlayerPrefs::SetString("BrindleSav", "a::1||||b::t||x::y::z||nosep||a::2||e::");
    ManagerSave::Init();
    EXPECT_EQ(Entries(), (std::vector<Entry>{{"a", "1"}, {"b", "t"}, {"a", "2"}, {"e", ""}}));
    EXPECT_EQ(ManagerSave::GetString("a", "?"), "1");  // the first of the name wins
    EXPECT_TRUE(ManagerSave::GetBool("b", false));
    // The entry exists, so the default of 7 does not apply; text that fails to parse gives -1
    // instead.
    EXPECT_EQ(ManagerSave::GetInt("e", 7), -1);  // an empty text is not a number
    ManagerSave::Save();
    EXPECT_EQ(PlayerPrefs::GetString("BrindleSav"), "a::1||b::t||a::2||e::");
    // A second Init does nothing.
    PlayerPrefs::SetString("BrindleSav", "z::1");
    ManagerSave::Init();
    // Still the four entries of the first load; reading "z::1" would have left one.
    EXPECT_EQ(ManagerSave::playerVars.size(), 4u);
}

TEST_F(ManagerSaveTest, TypedValuesFollowTheirTextRules) {
    ManagerSave::Init();
    ManagerSave::SetInt("k", 5, false);
    EXPECT_EQ(ManagerSave::GetInt("k", 0), 5);
    EXPECT_FALSE(PlayerPrefs::HasKey("BrindleSav"));  // not saved without shouldSave
    ManagerSave::SetString("s", "abc", false);
    EXPECT_EQ(ManagerSave::GetInt("s", 0), -1);
    EXPECT_FALSE(ManagerSave::GetBool("s", true));  // only "t" is true
    ManagerSave::IncreaseInt("fresh", 1, false);
    // The missing key starts at -1, and -1 + 1 gives 0.
    EXPECT_EQ(ManagerSave::GetString("fresh", "?"), "0");  // a new key counts as -1
    ManagerSave::IncreaseInt("k", 10, false);
    EXPECT_EQ(ManagerSave::GetInt("k", 0), 15);
    ManagerSave::SetInt("big", 2147483647, false);
    ManagerSave::IncreaseInt("big", 5, false);
    // The sum stops at the largest int instead of wrapping round to a negative number.
    EXPECT_EQ(ManagerSave::GetInt("big", 0), 2147483647);
}

TEST_F(ManagerSaveTest, SeparatorsInsideOrAtTheEdgesAreRefusedSoEveryStoredPairReloadsAsItself) {
    ManagerSave::Init();
    ManagerSave::SetString("QuentaID", "abc", true);
    // Each of these, stored between two other entries, would reload as other names or values.
    const std::pair<const char*, const char*> refused[] = {
        {"QuentaID", "x||cookie::t"}, {"bad::name", "1"}, {"a", "x|"}, {"a", "|x"}, {"a", "x:"},
        {"a", ":x"},  {"a:", "1"},     {"|a", "1"},        {":a", "1"}, {"a|", "1"}, {"", "1"},
    };
    for (auto [name, value] : refused) {
        // Cleared for each pair, so an earlier refusal cannot satisfy the check for this one.
        log.Clear();
        ManagerSave::SetString(name, value, true);
        EXPECT_TRUE(log.Contains("ManagerSave: refused to store var")) << name << " = " << value;
    }
    // Single separator characters inside a value are allowed, since only the doubled forms split
    // the text.
    ManagerSave::SetString("b", "in:side|too", true);
    ManagerSave::SetBool("c", true, true);
    // The first refused pair targeted this name, so the old value must still be there.
    EXPECT_EQ(ManagerSave::QuentaID(), "abc");
    ManagerSave::Reset();
    ManagerSave::Init();
    EXPECT_EQ(Entries(), (std::vector<Entry>{{"QuentaID", "abc"}, {"b", "in:side|too"}, {"c", "t"}}));
}

TEST_F(ManagerSaveTest, AuthoredEntriesReadTheirValuesStrictly) {
    Scriptable_PlayerData d;
    d.dataID = "haptics";
    d.defaultValue = "f";
    d.SetValueFromSaveString("haptics::t");
    EXPECT_TRUE(d.GetValueBool());
    EXPECT_EQ(d.GetSaveString(), "haptics::t");
    d.SetValueFromSaveString("cookie::f");  // not this entry
    EXPECT_EQ(d.value, "t");
    d.SetValue("maybe");
    EXPECT_FALSE(d.GetValueBool());
    EXPECT_TRUE(log.Contains("Can't determine value of haptics"));
    // Unlike ManagerSave::GetInt, which gives -1, an authored entry gives 0 for text that is not a
    // number, and logs an error.
    EXPECT_EQ(d.GetValueInt(), 0);
    EXPECT_TRUE(log.Contains("Error while trying to parse value of haptics"));
    d.SetValue(42);
    EXPECT_EQ(d.GetValueInt(), 42);
    d.SetToDefaultValue();
    EXPECT_EQ(d.value, "f");
}

}  // namespace
}  // namespace pf
