/*
 * Checks the statistics record first as an object in memory, then as JSON text, then as a file on
 * disk. The streak and record tests fill a Statistics by hand and read its counts back; the
 * parsing test feeds text to FromJson and sends the result through ToJson and FromJson again. The
 * last test works on the process-wide record behind Statistics::Current(), which follows
 * UserData::directory, so it calls Unload wherever the next access has to read the disk anew. It
 * also clears that folder and unloads at its end, since this state is shared with other tests in
 * the process.
 */
#include "data/statistics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/user_data.h"
#include "engine/data_dir.h"
#include "engine/log.h"
#include "tests/data/data_test_dir.h"

namespace pf {
namespace {

namespace fs = std::filesystem;

// The current streak depends on the date of asking, while bestStreak is a stored high mark. After
// play on 1, 2 and 3 December, asking on the 4th still gives 3, because that day can still be
// played; asking on the 5th gives 0, and the best stays 3.
TEST(StatisticsStreak, CountsDaysInARowAndEndsAfterADayMissed) {
    struct Case {
        const char* name;
        std::vector<std::string> days;  // days a board was started, in order
        std::string today;
        int current, best;
    };
    // 2028 is a leap year, so 28 February, 29 February and 1 March are three neighbouring days.
    // With the clock set back, the third mark lies before the last day played and must neither
    // break the run of 2 nor restart it at 1. Text that is no date, or has a month 13, is ignored
    // and leaves the run as it was.
    const Case cases[] = {
        {"one day", {"2026-12-01"}, "2026-12-01", 1, 1},
        {"twice the same day", {"2026-12-01", "2026-12-01"}, "2026-12-01", 1, 1},
        {"three in a row, seen the next day", {"2026-12-01", "2026-12-02", "2026-12-03"}, "2026-12-04", 3, 3},
        {"a day missed ends it", {"2026-12-01", "2026-12-02", "2026-12-03"}, "2026-12-05", 0, 3},
        {"a new run after a gap", {"2026-12-01", "2026-12-02", "2026-12-04"}, "2026-12-04", 1, 2},
        {"over a month and a leap day", {"2028-02-28", "2028-02-29", "2028-03-01"}, "2028-03-01", 3, 3},
        {"over a year", {"2026-12-31", "2027-01-01"}, "2027-01-01", 2, 2},
        {"a clock set back keeps it", {"2026-12-01", "2026-12-02", "2026-11-20"}, "2026-12-02", 2, 2},
        {"no date is no day", {"2026-12-01", "yesterday", "2026-13-01"}, "2026-12-01", 1, 1},
    };
    for (const Case& c : cases) {
        Statistics s;
        for (const std::string& day : c.days) s.MarkDayPlayed(day);
        EXPECT_EQ(s.CurrentStreak(c.today), c.current) << c.name;
        EXPECT_EQ(s.bestStreak, c.best) << c.name;
    }
}

// Tries and wins are counted by separate calls: level 5 gets three RecordTry and two RecordWin
// calls and ends with 3 tries, so a win does not add a try of its own.
TEST(StatisticsRecord, TriesWinsBestTimeAndStarsPerLevel) {
    Statistics s;
    s.RecordTry(5, "2026-12-01");
    s.RecordTry(5, "2026-12-01");
    s.RecordWin(5, 80.5f, 1);
    s.RecordTry(5, "2026-12-01");
    s.RecordWin(5, 95.f, 3);  // slower, but more stars: the best of each is kept
    s.RecordTry(3, "2026-12-01");
    const LevelRecord* r = s.Find(5);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->tries, 3);
    EXPECT_EQ(r->wins, 2);
    EXPECT_FLOAT_EQ(r->bestTime, 80.5f);
    EXPECT_EQ(r->stars, 3);
    // Level 5 was won twice but counts as one level, and level 3 was only tried.
    EXPECT_EQ(s.LevelsWon(), 1);
    // The expected half fits 2 wins in 4 tries as well as 1 level won out of 2.
    EXPECT_FLOAT_EQ(s.WinRate(), 0.5f);
    ASSERT_EQ(s.levels.size(), 2u);
    EXPECT_EQ(s.levels[0].level, 3) << "kept in level order";

    EXPECT_TRUE(s.RecordDailyWin("2026-12-02", 120));
    // The result only tells whether the date is new. This call returns false and still improves
    // the stored time from 120 to 100, which is checked below.
    EXPECT_FALSE(s.RecordDailyWin("2026-12-02", 100)) << "one first clear per date";
    // An earlier date recorded later is put in front of the list, so the entries stay in date
    // order.
    EXPECT_TRUE(s.RecordDailyWin("2026-12-01", 130));
    EXPECT_FLOAT_EQ(s.FindDaily("2026-12-02")->bestTime, 100);
    EXPECT_EQ(s.dailyCleared.front().date, "2026-12-01");
}

// Text that a damaged or edited file may hold: every field that reads is kept, the rest take their
// defaults, and what was out of range is brought back into it, each with a note.
TEST(StatisticsFile, RecoversFieldByField) {
    struct Case {
        const char* name;
        const char* text;
        RecordFile::Parsed::Kind kind;
        bool repaired;
        // Left null where no record is expected. Empty text does give a record, with nothing in
        // it, so that row has a check.
        std::function<void(const Statistics&)> check;
    };
    // Damaged stands for text that does not parse as JSON. A valid list such as [1,2,3] is still a
    // Record, holding defaults and a repair note. A version of 7 also leaves a note, although its
    // level is read.
    const Case cases[] = {
        {"empty", "", RecordFile::Parsed::Kind::Empty, false, [](const Statistics& s) { EXPECT_TRUE(s.levels.empty()); }},
        {"not JSON", "{\"levels\": [", RecordFile::Parsed::Kind::Damaged, false, nullptr},
        {"whole", R"({"version":1,"levels":[{"level":2,"bestTime":41.5,"stars":2,"tries":3,"wins":1}],"lastDayPlayed":"2026-12-01","currentStreak":2,"bestStreak":4,"dailyCleared":[{"date":"2026-12-01","bestTime":99}]})",
         RecordFile::Parsed::Kind::Record, false,
         [](const Statistics& s) {
             ASSERT_NE(s.Find(2), nullptr);
             EXPECT_EQ(s.Find(2)->tries, 3);
             EXPECT_EQ(s.bestStreak, 4);
             EXPECT_NE(s.FindDaily("2026-12-01"), nullptr);
         }},
        {"one field of an item has the wrong type",
         R"({"version":1,"levels":[{"level":2,"bestTime":"fast","stars":2,"tries":3,"wins":1},{"level":4,"tries":1}]})",
         RecordFile::Parsed::Kind::Record, true,
         [](const Statistics& s) {
             ASSERT_NE(s.Find(2), nullptr);
             // Only the time given as text falls back to 0; the stars beside it survive.
             EXPECT_EQ(s.Find(2)->bestTime, 0);
             EXPECT_EQ(s.Find(2)->stars, 2);
             EXPECT_NE(s.Find(4), nullptr);
         }},
        {"values out of range",
         R"({"version":1,"levels":[{"level":-3,"wins":1},{"level":7,"stars":9,"tries":1,"wins":5,"bestTime":-2}],"currentStreak":-1,"dailyCleared":[{"date":"someday"}]})",
         RecordFile::Parsed::Kind::Record, true,
         [](const Statistics& s) {
             // The item with level -3 is dropped as a whole, while level 7 is kept and its values
             // corrected.
             ASSERT_EQ(s.levels.size(), 1u);
             EXPECT_EQ(s.levels[0].stars, 3);
             // There cannot be more wins than tries, so 1 try with 5 wins becomes 5 tries.
             EXPECT_EQ(s.levels[0].tries, 5);
             EXPECT_EQ(s.levels[0].bestTime, 0);
             EXPECT_EQ(s.currentStreak, 0);
             EXPECT_TRUE(s.dailyCleared.empty());
         }},
        {"a level listed twice is merged",
         R"({"version":1,"levels":[{"level":3,"tries":2,"wins":1,"bestTime":50},{"level":3,"tries":4,"wins":2,"bestTime":40}]})",
         RecordFile::Parsed::Kind::Record, true,
         [](const Statistics& s) {
             ASSERT_EQ(s.levels.size(), 1u);
             // Merging takes the better value of each field and does not add them up: 2 and 4
             // tries give 4, and times 50 and 40 give 40.
             EXPECT_EQ(s.levels[0].tries, 4);
             EXPECT_FLOAT_EQ(s.levels[0].bestTime, 40);
         }},
        {"a newer version is read as far as it goes",
         R"({"version":7,"levels":[{"level":3,"tries":2}],"somethingNew":true})", RecordFile::Parsed::Kind::Record,
         true, [](const Statistics& s) { EXPECT_EQ(s.Find(3)->tries, 2); }},
        {"a list where an object belongs", R"([1,2,3])", RecordFile::Parsed::Kind::Record, true,
         [](const Statistics& s) { EXPECT_TRUE(s.levels.empty()); }},
    };
    for (const Case& c : cases) {
        Statistics::ParseResult r = Statistics::FromJson(c.text);
        EXPECT_EQ(r.outcome.kind, c.kind) << c.name;
        EXPECT_EQ(!r.outcome.repairs.empty(), c.repaired) << c.name;
        if (c.check) {
            ASSERT_TRUE(r.record) << c.name;
            // The checks do not name their row, so the trace does it for them. An ASSERT that
            // fails inside a check leaves only that lambda, and the round trip below still runs.
            SCOPED_TRACE(c.name);
            c.check(*r.record);
            // What was kept writes and reads back the same, with nothing left to repair.
            Statistics::ParseResult again = Statistics::FromJson(r.record->ToJson());
            EXPECT_TRUE(again.outcome.repairs.empty()) << c.name;
            EXPECT_TRUE(*again.record == *r.record) << c.name;
        }
    }
}

// The file beside the progress file: saved atomically, set aside when it is no record, left alone
// (and not saved over) when it is no file at all.
TEST(StatisticsFile, DamagedAndUnreadableFilesLoseNothing) {
    testdata::TempDir dir;
    Log::SetStderr(false);
    UserData::directory = (dir.path / "").string();
    // Drops a record that an earlier test may have loaded from another folder.
    Statistics::Unload();
    const fs::path file = Statistics::FilePath();
    EXPECT_EQ(file, dir.path / "statistics.json");

    Statistics::Current().RecordTry(2, "2026-12-01");
    ASSERT_TRUE(Statistics::Save());
    Statistics::Unload();
    EXPECT_EQ(Statistics::Current().Find(2)->tries, 1);

    testdata::WriteText(file, "{\"levels\": [ garbage");
    Statistics::Unload();
    EXPECT_TRUE(Statistics::Current().levels.empty());
    // The notice comes from the load that Current() did just above, so it has to be taken after
    // that call.
    EXPECT_NE(Statistics::TakeLoadNotice().find("statistics file"), std::string::npos);
    int aside = 0;
    for (const auto& e : fs::directory_iterator(dir.path))
        aside += e.path().filename().string().starts_with("statistics.json.corrupt-");
    EXPECT_EQ(aside, 1);
    EXPECT_FALSE(fs::exists(file)) << "moved aside, so a new one starts";

    // The damaged file is already gone and remove accepts that; the name must be free for the
    // folder.
    fs::remove(file);
    fs::create_directory(file);  // a folder where the file belongs
    Statistics::Unload();
    // The record in memory can still be changed, but Save must refuse and not replace the folder.
    Statistics::Current().RecordTry(3, "2026-12-01");
    EXPECT_FALSE(Statistics::Save());
    EXPECT_TRUE(fs::is_directory(file));

    Statistics::Unload();
    UserData::directory.clear();
    Log::SetStderr(true);
}

}  // namespace
}  // namespace pf
