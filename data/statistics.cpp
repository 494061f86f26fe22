/*
 * Keeps one shared record of results per level, the streak of days played and the daily boards
 * cleared, stored as JSON beside the progress file. Load passes the file's text through RecordFile
 * to FromJson, which fills the fields and has ClampToRanges repair them; each note from there
 * counts as a repair, so the old file is copied aside. Levels stay sorted by number and
 * dailyCleared by date, without duplicates, because the lookups use binary search. The recording
 * methods change the record in memory, and Save writes it out.
 */
#include "data/statistics.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>

#include "data/user_data.h"
#include "engine/log.h"

namespace pf {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// Far beyond any level a player reaches, far below what would make the file heavy.
constexpr int kMaxLevel = 1'000'000;
// A board that took longer than a day was left open, not played.
constexpr float kMaxSeconds = 86400;

// A byte order mark alone still counts as blank. The cast matters because isspace is undefined for
// negative char values.
bool IsBlank(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// Leaves a note only when the value changes: 7 stars with a range of 0 to 3 become 3 and give one
// note.
void Clamp(std::vector<std::string>& notes, const std::string& name, int& value, int lo, int hi) {
    const int clamped = std::clamp(value, lo, hi);
    if (clamped == value) return;
    notes.push_back(name + ": " + std::to_string(value) + " is outside " + std::to_string(lo) + " to " +
                    std::to_string(hi) + ", kept as " + std::to_string(clamped));
    value = clamped;
}

// Zero passes, as it stands for no time yet. NaN and infinity fail the isfinite test and are
// cleared, as are negative times and times over kMaxSeconds.
void ClampTime(std::vector<std::string>& notes, const std::string& name, float& value) {
    if (std::isfinite(value) && value >= 0 && value <= kMaxSeconds) return;
    notes.push_back(name + ": " + std::to_string(value) + " is no time, cleared");
    value = 0;
}

// A better time: any time beats none.
float Best(float old, float now) { return old <= 0 ? now : std::min(old, now); }

}  // namespace

fs::path Statistics::FilePath() {
    // Beside the progress file, wherever that is kept.
    return UserData::FilePath().parent_path() / fileName;
}

// The reference survives a forced reload, but not Unload, which destroys the record.
Statistics& Statistics::Current() {
    if (!isLoaded) Load(false);
    return *current;
}

bool Statistics::Load(bool forceReload) {
    if (isLoaded && !forceReload) return false;
    std::unique_ptr<Statistics> loaded;
    // The result tells only whether a text reached the parser, so it is true for a damaged file as
    // well.
    const bool read = file.Load(
        FilePath(),
        [&loaded](std::string_view text) {
            ParseResult parsed = FromJson(text);
            loaded = std::move(parsed.record);
            return parsed.outcome;
        },
        /*createWhenMissing=*/false);
    // The pointer is still null when the file was missing or refused, or its text was damaged;
    // play then starts from an empty record.
    if (!loaded) loaded = std::make_unique<Statistics>();
    // Assigning into the existing object keeps its address, so references handed out by Current
    // stay valid.
    if (current) *current = std::move(*loaded);
    else current = std::move(loaded);
    isLoaded = true;
    return read;
}

// Before a Load there is nothing to write; returning here keeps an empty record from replacing a
// file that was not read yet.
bool Statistics::Save() {
    if (!isLoaded || !current) return false;
    return file.Save(FilePath(), current->ToJson());
}

// Also clears the save block and any waiting notice, so the next Current starts with a new read.
void Statistics::Unload() {
    current.reset();
    isLoaded = false;
    file.Reset();
}

std::string Statistics::TakeLoadNotice() { return file.TakeNotice(); }

// Invalid UTF-8 in a string is replaced; the default handler would throw and the save would fail.
std::string Statistics::ToJson() const { return WriteJsonRecord(*this).dump(-1, ' ', false, OrderedJson::error_handler_t::replace); }

Statistics::ParseResult Statistics::FromJson(std::string_view text) {
    ParseResult result;
    result.record = std::make_unique<Statistics>();
    // The outcome stays Empty with a fresh record. The parser would reject empty text, and the
    // file would then be treated as damaged.
    if (IsBlank(text)) return result;
    // The final false turns exceptions off, so bad text comes back as a discarded value.
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        result.outcome.kind = RecordFile::Parsed::Kind::Damaged;
        result.outcome.error = "not valid JSON";
        result.record.reset();
        return result;
    }
    Statistics& s = *result.record;
    s.version = 0;  // a file without its version is older than the first one that wrote it
    RecoverJsonRecord(j, s, result.outcome.repairs);
    if (s.version > kVersion)
        // Written by a newer game: what this one knows is kept, the file itself is copied aside.
        result.outcome.repairs.push_back("version " + std::to_string(s.version) + " is newer than " +
                                         std::to_string(kVersion) + ", read as far as it goes");
    // The next save writes the current format, whatever version was read.
    s.version = kVersion;
    for (std::string& note : s.ClampToRanges()) result.outcome.repairs.push_back(std::move(note));
    result.outcome.kind = RecordFile::Parsed::Kind::Record;
    return result;
}

// Rebuilds both lists through maps, which sorts them and merges duplicates. The binary searches
// elsewhere depend on that order.
std::vector<std::string> Statistics::ClampToRanges() {
    std::vector<std::string> notes;
    constexpr int kMax = std::numeric_limits<int>::max();
    std::map<int, LevelRecord> byLevel;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        LevelRecord r = levels[i];
        const std::string name = "levels item " + std::to_string(i);
        // Uses the same limits as RecordTry and RecordWin, so a level they accept is not dropped
        // on the next load.
        if (r.level < 1 || r.level > kMaxLevel) {
            notes.push_back(name + ": level " + std::to_string(r.level) + " does not exist; dropped");
            continue;
        }
        ClampTime(notes, name + ".bestTime", r.bestTime);
        Clamp(notes, name + ".stars", r.stars, 0, 3);
        Clamp(notes, name + ".tries", r.tries, 0, kMax);
        Clamp(notes, name + ".wins", r.wins, 0, kMax);
        // Every win started as a try.
        if (r.tries < r.wins) {
            notes.push_back(name + ": fewer tries than wins, tries kept as " + std::to_string(r.wins));
            r.tries = r.wins;
        }
        // try_emplace leaves an existing entry alone and returns it, so a repeated level is merged
        // into the first one found.
        auto [it, fresh] = byLevel.try_emplace(r.level, r);
        if (!fresh) {
            notes.push_back(name + ": level " + std::to_string(r.level) + " listed twice; merged");
            LevelRecord& m = it->second;
            // The guard is needed because Best(30, 0) would give 0 and wipe out a real time.
            m.bestTime = r.bestTime > 0 ? Best(m.bestTime, r.bestTime) : m.bestTime;
            m.stars = std::max(m.stars, r.stars);
            // Takes the larger count, not the sum: 5 and 3 tries give 5. As both entries have
            // tries at or above wins, the merged one does too.
            m.tries = std::max(m.tries, r.tries);
            m.wins = std::max(m.wins, r.wins);
        }
    }
    levels.clear();
    for (auto& [level, r] : byLevel) levels.push_back(r);

    // An empty date is valid and means that no day was played yet, so it gets no note.
    if (!lastDayPlayed.empty() && DayNumber(lastDayPlayed) < 0) {
        notes.push_back("lastDayPlayed: '" + lastDayPlayed + "' is no date, cleared");
        lastDayPlayed.clear();
    }
    Clamp(notes, "currentStreak", currentStreak, 0, kMax);
    Clamp(notes, "bestStreak", bestStreak, 0, kMax);
    // The running streak is itself a candidate for the best, so the best can't be lower.
    if (bestStreak < currentStreak) bestStreak = currentStreak;

    std::map<std::string, DailyRecord> byDate;
    for (std::size_t i = 0; i < dailyCleared.size(); ++i) {
        DailyRecord d = dailyCleared[i];
        const std::string name = "dailyCleared item " + std::to_string(i);
        if (DayNumber(d.date) < 0) {
            notes.push_back(name + ": '" + d.date + "' is no date; dropped");
            continue;
        }
        ClampTime(notes, name + ".bestTime", d.bestTime);
        auto [it, fresh] = byDate.try_emplace(d.date, d);
        if (!fresh) it->second.bestTime = d.bestTime > 0 ? Best(it->second.bestTime, d.bestTime) : it->second.bestTime;
    }
    dailyCleared.clear();
    for (auto& [date, d] : byDate) dailyCleared.push_back(d);
    return notes;
}

// Returns -1 for anything but a real date from 1970 on, which lets callers test for a negative
// number. 1970-01-01 gives 0 and 2024-03-01 gives 19783.
int Statistics::DayNumber(std::string_view date) {
    // Exactly "yyyy-MM-dd": what this game writes.
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return -1;
    // One character that is not a digit makes the whole part -1, which the range check below
    // rejects.
    auto number = [&](std::size_t from, std::size_t count) {
        int v = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (!std::isdigit(static_cast<unsigned char>(date[i]))) return -1;
            v = v * 10 + (date[i] - '0');
        }
        return v;
    };
    const int y = number(0, 4), m = number(5, 2), d = number(8, 2);
    if (y < 1970 || m < 1 || m > 12 || d < 1) return -1;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // February gets its 29th day only in leap years: 2024-02-29 passes, 2023-02-29 does not.
    if (d > kDays[m - 1] + (m == 2 && leap ? 1 : 0)) return -1;
    // Days from the civil calendar (H. Hinnant's algorithm).
    const int yy = y - (m <= 2);
    const int era = yy / 400;
    const int yoe = yy - era * 400;
    // Counts days from 1 March, so a leap day falls at the end of the counted year and shifts no
    // other month.
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Inserts a missing level at its sorted place. The insertion can move the other entries, so
// references and pointers into levels do not outlive it.
LevelRecord& Statistics::Entry(int level) {
    auto it = std::lower_bound(levels.begin(), levels.end(), level,
                               [](const LevelRecord& r, int l) { return r.level < l; });
    if (it == levels.end() || it->level != level) it = levels.insert(it, LevelRecord{level});
    return *it;
}

void Statistics::RecordTry(int level, const std::string& today) {
    if (level < 1 || level > kMaxLevel) return;
    LevelRecord& r = Entry(level);
    // Stops at the largest int, since going past it would be undefined.
    if (r.tries < std::numeric_limits<int>::max()) ++r.tries;
    MarkDayPlayed(today);
}

void Statistics::RecordWin(int level, float seconds, int stars) {
    if (level < 1 || level > kMaxLevel) return;
    LevelRecord& r = Entry(level);
    if (r.wins < std::numeric_limits<int>::max()) ++r.wins;
    // Keeps tries at or above wins even when a win arrives without its RecordTry, so WinRate can't
    // exceed 1.
    r.tries = std::max(r.tries, r.wins);
    // An unusable time leaves bestTime as it was, while the win and its stars still count.
    if (std::isfinite(seconds) && seconds > 0 && seconds <= kMaxSeconds) r.bestTime = Best(r.bestTime, seconds);
    r.stars = std::max(r.stars, std::clamp(stars, 0, 3));
}

// Counts a day once, however many boards are started on it. An invalid date changes nothing.
void Statistics::MarkDayPlayed(const std::string& today) {
    const int day = DayNumber(today);
    if (day < 0) return;
    const int last = DayNumber(lastDayPlayed);
    if (last == day) return;
    // A clock set back keeps the streak as it was rather than starting it over.
    if (last > day) return;
    // With a streak of 4 last played on 2024-02-29, playing on 2024-03-01 makes it 5, and playing
    // first on 2024-03-02 makes it 1. The last >= 0 test matters for day 0, where an unset last of
    // -1 would look like the day before.
    currentStreak = (last >= 0 && day - last == 1 && currentStreak > 0) ? currentStreak + 1 : 1;
    bestStreak = std::max(bestStreak, currentStreak);
    lastDayPlayed = today;
}

bool Statistics::RecordDailyWin(const std::string& date, float seconds) {
    if (DayNumber(date) < 0) return false;
    // A time that can't be used becomes 0: the clear is still recorded, but without a best time.
    const float time = std::isfinite(seconds) && seconds > 0 && seconds <= kMaxSeconds ? seconds : 0;
    // Dates in this fixed-width form sort as text in calendar order, so comparing strings is
    // enough.
    auto it = std::lower_bound(dailyCleared.begin(), dailyCleared.end(), date,
                               [](const DailyRecord& r, const std::string& d) { return r.date < d; });
    if (it != dailyCleared.end() && it->date == date) {
        if (time > 0) it->bestTime = Best(it->bestTime, time);
        return false;
    }
    dailyCleared.insert(it, DailyRecord{date, time});
    return true;
}

// Returns null for a level without an entry. The pointer holds only until levels next changes.
const LevelRecord* Statistics::Find(int level) const {
    auto it = std::lower_bound(levels.begin(), levels.end(), level,
                               [](const LevelRecord& r, int l) { return r.level < l; });
    return it != levels.end() && it->level == level ? &*it : nullptr;
}

const DailyRecord* Statistics::FindDaily(const std::string& date) const {
    for (const DailyRecord& d : dailyCleared)
        if (d.date == date) return &d;
    return nullptr;
}

int Statistics::LevelsWon() const {
    return static_cast<int>(std::count_if(levels.begin(), levels.end(), [](const LevelRecord& r) { return r.wins > 0; }));
}

// Sums in long long and caps the result, as a few large counts could overflow an int.
int Statistics::TotalTries() const {
    long long sum = 0;
    for (const LevelRecord& r : levels) sum += r.tries;
    return static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max()));
}

int Statistics::TotalWins() const {
    long long sum = 0;
    for (const LevelRecord& r : levels) sum += r.wins;
    return static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max()));
}

// Adds up all levels before dividing, so a level with many tries weighs more: 1 win in 1 try and 1
// in 3 give 0.5.
float Statistics::WinRate() const {
    double tries = 0, wins = 0;
    for (const LevelRecord& r : levels) {
        tries += r.tries;
        wins += r.wins;
    }
    return tries > 0 ? static_cast<float>(wins / tries) : 0.f;
}

// The stored streak is not changed here, only reported as 0 once it has lapsed. A gap of 1 still
// counts because today's board may yet come, and a negative gap, from a clock set back, keeps the
// streak too.
int Statistics::CurrentStreak(const std::string& today) const {
    const int day = DayNumber(today), last = DayNumber(lastDayPlayed);
    if (day < 0 || last < 0) return 0;
    return day - last <= 1 ? currentStreak : 0;
}

}  // namespace pf
