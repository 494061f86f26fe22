#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/record_file.h"
#include "engine/json_record.h"

namespace pf {

// How the player did on one level: every start counts as a try, every cleared board as a win.
struct LevelRecord {
    int level = 0;
    float bestTime = 0;  // seconds from the first tap to the empty board; 0 until the first win
    int stars = 0;       // the most stars one win earned
    int tries = 0;
    int wins = 0;

    static constexpr auto Fields() {
        return std::make_tuple(JsonField<LevelRecord, int>{"level", &LevelRecord::level},
                               JsonField<LevelRecord, float>{"bestTime", &LevelRecord::bestTime},
                               JsonField<LevelRecord, int>{"stars", &LevelRecord::stars},
                               JsonField<LevelRecord, int>{"tries", &LevelRecord::tries},
                               JsonField<LevelRecord, int>{"wins", &LevelRecord::wins});
    }
    bool operator==(const LevelRecord&) const = default;
};

// A board of the day the player cleared: its UTC date ("yyyy-MM-dd") and the best time on it.
struct DailyRecord {
    std::string date;
    float bestTime = 0;

    static constexpr auto Fields() {
        return std::make_tuple(JsonField<DailyRecord, std::string>{"date", &DailyRecord::date},
                               JsonField<DailyRecord, float>{"bestTime", &DailyRecord::bestTime});
    }
    bool operator==(const DailyRecord&) const = default;
};

// The player's statistics, kept in their own file beside the progress file and read, repaired and
// saved by the same rules. Dates come from the caller: the streak counts the player's own calendar
// days, the boards of the day count UTC dates.
class Statistics {
public:
    static constexpr int kVersion = 1;
    static inline std::string fileName = "statistics.json";

    int version = kVersion;
    std::vector<LevelRecord> levels;  // one per level, by level
    std::string lastDayPlayed;        // the last local date a board was started, "yyyy-MM-dd"
    int currentStreak = 0;            // days in a row up to lastDayPlayed
    int bestStreak = 0;
    std::vector<DailyRecord> dailyCleared;  // by date

    static constexpr auto Fields() {
        return std::make_tuple(JsonField<Statistics, int>{"version", &Statistics::version},
                               JsonField<Statistics, std::vector<LevelRecord>>{"levels", &Statistics::levels},
                               JsonField<Statistics, std::string>{"lastDayPlayed", &Statistics::lastDayPlayed},
                               JsonField<Statistics, int>{"currentStreak", &Statistics::currentStreak},
                               JsonField<Statistics, int>{"bestStreak", &Statistics::bestStreak},
                               JsonField<Statistics, std::vector<DailyRecord>>{"dailyCleared", &Statistics::dailyCleared});
    }

    // The shared record, read from the data folder on first use.
    static Statistics& Current();
    // Reads the file (again when forced). Returns true when it read one.
    static bool Load(bool forceReload);
    // Writes the shared record atomically; every change below saves at once, so a board won is kept
    // even when the game is killed right after.
    static bool Save();
    static void Unload();
    static std::string TakeLoadNotice();
    static std::filesystem::path FilePath();

    // A board of `level` was started on the local date `today` ("yyyy-MM-dd").
    void RecordTry(int level, const std::string& today);
    // A board of `level` was cleared in `seconds` with `stars`.
    void RecordWin(int level, float seconds, int stars);
    // Some board (the board of the day too) was started on `today`: the streak of days played.
    void MarkDayPlayed(const std::string& today);
    // The board of the UTC date `date` was cleared in `seconds`; true when it is that date's first clear.
    bool RecordDailyWin(const std::string& date, float seconds);

    const LevelRecord* Find(int level) const;
    const DailyRecord* FindDaily(const std::string& date) const;
    int LevelsWon() const;
    int TotalTries() const;
    int TotalWins() const;
    // Wins per try, 0 to 1 (0 before the first try).
    float WinRate() const;
    // The streak still running on `today`: it ends once a whole day passes without a board.
    int CurrentStreak(const std::string& today) const;

    // The days since 1970-01-01 of a "yyyy-MM-dd" text; -1 when it is no date.
    static int DayNumber(std::string_view date);

    std::string ToJson() const;
    struct ParseResult {
        RecordFile::Parsed outcome;
        std::unique_ptr<Statistics> record;  // set when outcome is a Record
    };
    // Empty text gives an empty record; every field that reads is kept, then brought into range.
    static ParseResult FromJson(std::string_view text);
    // Brings every field into the range the game works with; a note for each change.
    std::vector<std::string> ClampToRanges();

    bool operator==(const Statistics& o) const {
        return version == o.version && levels == o.levels && lastDayPlayed == o.lastDayPlayed &&
               currentStreak == o.currentStreak && bestStreak == o.bestStreak && dailyCleared == o.dailyCleared;
    }

private:
    LevelRecord& Entry(int level);
    static inline std::unique_ptr<Statistics> current;
    static inline bool isLoaded = false;
    static inline RecordFile file{"STATISTICS", "statistics file", "a new record"};
};

}  // namespace pf
