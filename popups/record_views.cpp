/*
 * Fills and runs four popups: statistics, the level map, the board of the day and the entry of a
 * board code. Their Show methods write the current records into whatever widgets are set, then
 * start the standard opening on `main`, or on the popup's own object when `main` is null. The last
 * three can start a game: each builds a BoardRequest with its kind, level and seed and passes it
 * to PlayBoard, which stores it and loads the play scene.
 */
#include "popups/record_views.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "board/board_code.h"
#include "board/daily_board.h"
#include "core/date_time_utility.h"
#include "data/statistics.h"
#include "data/user_data.h"
#include "engine/i18n.h"
#include "engine/random.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "presentation/audio_manager.h"
#include "settings/scene_loader.h"
#include "tiles/board_request.h"

namespace pf {
namespace {

// What the player reads in these views, in one place.
namespace texts {
constexpr const char* kNoTime = "-";
// N_ marks a text for translation, as is usual with gettext. Translations must keep the numbered
// placeholders, which SetFormat fills from its list in order.
constexpr const char* kNoWinsYet = N_("Win a level to see your best times here");
constexpr const char* kPage = N_("Levels {0} to {1}");
// TRANSLATORS: wins of tries on one level of the map, "2 of 3 won".
constexpr const char* kWinsOfTries = N_("{0} of {1} won");
constexpr const char* kNotClearedToday = N_("Not cleared yet today");
constexpr const char* kBestToday = N_("Best time today {0}");
constexpr const char* kDaysCleared = N_("Days cleared: {0}");
constexpr const char* kUtc = N_("{0} (UTC)");
constexpr const char* kLevel = N_("Level {0}");
constexpr const char* kDays = N_("{0} days");
constexpr const char* kDay = N_("{0} day");
constexpr const char* kCodeHint = N_("Type the code shown when a board is won");
constexpr const char* kCodeEmpty = N_("Type a board code first.");
constexpr const char* kCodeNotDigits = N_("A board code has digits only, like 57-004213-6.");
constexpr const char* kCodeLength = N_("That code is too short or too long: it reads like 57-004213-6.");
constexpr const char* kCodeCheck = N_("That code has a typo: check its digits.");
constexpr const char* kCodeLevel = N_("There is no board with that level number.");
// The month and its year, "December 2026".
constexpr const char* kMonths[] = {N_("January {0}"), N_("February {0}"), N_("March {0}"),
                                   N_("April {0}"),   N_("May {0}"),      N_("June {0}"),
                                   N_("July {0}"),    N_("August {0}"),   N_("September {0}"),
                                   N_("October {0}"), N_("November {0}"), N_("December {0}")};
}  // namespace texts

const Color kCodeError = Color::Rgb(200, 50, 40);

// The date by local time, used for the streak. The board of the day goes by UTC, so around
// midnight the two dates can differ.
std::string LocalToday() {
    return DailyBoard::DateText(DateTime::Now());
}

void SetActive(GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

}  // namespace

// Rounds up to whole seconds: 64.2 becomes 65, "01:05", and is returned as "1:05". Zero, negative
// and NaN times all fail the test and give the dash.
std::string BestTimeText(float seconds) {
    if (!(seconds > 0)) return texts::kNoTime;
    std::string text;
    DateTimeUtility::ToMinuteSecond(text, static_cast<int>(std::ceil(seconds)));
    // "01:05" reads as a clock; a time taken reads better without the leading zero.
    if (text.size() > 4 && text[0] == '0') text.erase(0, 1);
    return text;
}

void PlayBoard(const BoardRequest& request) {
    // Stored before the load is requested, so the request is in place when the play scene starts.
    BoardRequest::Set(request);
    AudioManager::PlaySFX(SFXId::Button);
    LoadSceneUtility::LoadScene(LoadSceneUtility::PlaySceneName);
}

// Statistics.

void PopupStatistics::Show() {
    const Statistics& stats = Statistics::Current();
    const std::string today = LocalToday();
    if (levelsWonText) levelsWonText->SetText(std::to_string(stats.LevelsWon()));
    if (winRateText)
        winRateText->SetText(std::to_string(static_cast<int>(std::lround(stats.WinRate() * 100))) + "%");
    // Only exactly 1 takes the singular text; 0 reads "0 days".
    auto days = [](Text* t, int n) {
        if (t) t->SetFormat(n == 1 ? texts::kDay : texts::kDays, {std::to_string(n)});
    };
    days(streakText, stats.CurrentStreak(today));
    days(bestStreakText, stats.bestStreak);
    if (dailyText) dailyText->SetText(std::to_string(stats.dailyCleared.size()));

    // Levels with both a win and a time, in the order of stats.levels. The pointers lead into that
    // vector, so it must not change while this method uses them.
    std::vector<const LevelRecord*> won;
    for (const LevelRecord& r : stats.levels)
        if (r.wins > 0 && r.bestTime > 0) won.push_back(&r);
    // The chart takes the tail of the list: with 12 won levels and 8 bars, shown is 8 and first is
    // 4, so entries 4 to 11 are drawn.
    const std::size_t shown = std::min(won.size(), chartBars.size());
    const std::size_t first = won.size() - shown;
    float longest = 0;
    // Only the drawn entries count, so a long time that has dropped off the chart does not flatten
    // the bars.
    for (std::size_t i = first; i < won.size(); ++i) longest = std::max(longest, won[i]->bestTime);
    for (std::size_t i = 0; i < chartBars.size(); ++i) {
        const bool on = i < shown;
        Image* bar = chartBars[i];
        SetActive(bar ? bar->gameObject() : nullptr, on);
        if (i < chartLevels.size() && chartLevels[i]) chartLevels[i]->gameObject()->SetActive(on);
        if (i < chartTimes.size() && chartTimes[i]) chartTimes[i]->gameObject()->SetActive(on);
        if (!on || !bar) continue;
        const LevelRecord& r = *won[first + i];
        // With chartHeight 200 and a longest time of 80 s, 40 s gives a bar of 100 units, while 2
        // s would give 5 and is raised to 12. The divisor is at least 1, so times below a second
        // do not fill the chart.
        RectTransform& rect = bar->gameObject()->EnsureRect();
        // The longest time fills the chart; even a quick win keeps a visible bar.
        rect.sizeDelta.y = std::max(12.f, chartHeight * r.bestTime / std::max(longest, 1.f));
        if (chartLevels[i]) chartLevels[i]->SetText(std::to_string(r.level));
        if (chartTimes[i]) {
            chartTimes[i]->SetText(BestTimeText(r.bestTime));
            // Uses the bar height set just above, so the label has to be placed after it.
            chartTimes[i]->gameObject()->EnsureRect().anchoredPosition.y =
                rect.anchoredPosition.y + rect.sizeDelta.y + 24;
        }
    }
    if (chartEmpty) {
        chartEmpty->SetText(texts::kNoWinsYet);
        chartEmpty->gameObject()->SetActive(shown == 0);
    }
    StandardShow(main ? main : gameObject());
}

void PopupStatistics::Close(bool forceDestroying) { StandardCloseAndTerminate(main ? main : gameObject(), forceDestroying); }

// Level map.

int PopupLevelMap::PageCount() const {
    // Division rounded up: at 12 cells per page, level 25 gives (25 + 11) / 12 = 3 pages. Without
    // user data level 1 is assumed, and the result is at least 1, which ShowPage needs for its
    // clamp.
    const int reached = UserData::current ? UserData::current->userStatus.level : 1;
    return std::max(1, (reached + kPerPage - 1) / kPerPage);
}

void PopupLevelMap::Show() {
    // Has to come first, because the page is worked out from UserData::current without a null
    // check.
    if (!UserData::current) UserData::Load(false);
    // Opens on the page of the next level.
    ShowPage((UserData::current->userStatus.level - 1) / kPerPage);
    StandardShow(main ? main : gameObject());
}

void PopupLevelMap::ShowPage(int wanted) {
    // Any number may be passed in; one beyond either end lands on the nearest page.
    page = std::clamp(wanted, 0, PageCount() - 1);
    const int reached = UserData::current ? UserData::current->userStatus.level : 1;
    const Statistics& stats = Statistics::Current();
    const int firstLevel = page * kPerPage + 1;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        LevelMapCell& cell = cells[i];
        // The level is kept in the cell because CellPress reads it back from there to know what
        // was pressed.
        cell.level = firstLevel + static_cast<int>(i);
        const bool shown = cell.level <= reached;
        SetActive(cell.root, shown);
        if (!shown) continue;
        // Null when nothing is recorded for this level; the cell then shows a dash for the time,
        // no tally and no lit stars.
        const LevelRecord* record = stats.Find(cell.level);
        // Levels below the next one were won, whether or not this file saw it (an older game's player).
        const bool won = cell.level < reached || (record && record->wins > 0);
        if (cell.number) cell.number->SetText(std::to_string(cell.level));
        if (cell.time) cell.time->SetText(record ? BestTimeText(record->bestTime) : texts::kNoTime);
        if (cell.record) {
            if (record && record->tries > 0)
                cell.record->SetFormat(texts::kWinsOfTries,
                                       {std::to_string(record->wins), std::to_string(record->tries)});
            else
                cell.record->SetText("");
        }
        // With 2 stars, indexes 0 and 1 turn white and the rest stay faint.
        const int stars = record ? record->stars : 0;
        for (std::size_t s = 0; s < cell.stars.size(); ++s)
            if (cell.stars[s])
                cell.stars[s]->color =
                    static_cast<int>(s) < stars ? Color::White() : Color{0.2f, 0.2f, 0.3f, 0.25f};
        // Of the visible cells only the reached level can still be unwon, so at most one cell gets
        // this tint, and its button does not respond.
        if (cell.back) cell.back->color = won ? Color::White() : Color::Rgb(255, 226, 150);
        if (cell.button) cell.button->interactable = won;
    }
    if (pageText)
        pageText->SetFormat(texts::kPage, {std::to_string(firstLevel),
                                           std::to_string(std::min(firstLevel + kPerPage - 1, reached))});
    if (previousButton) previousButton->gameObject()->SetActive(page > 0);
    // PageCount is at least 1, so on a single page both paging buttons are hidden.
    if (nextButton) nextButton->gameObject()->SetActive(page + 1 < PageCount());
}

void PopupLevelMap::CellPress(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= cells.size() || !UserData::current) return;
    const int level = cells[static_cast<std::size_t>(index)].level;
    // Applies the rule ShowPage uses for its buttons: levels below the reached one count as won,
    // and others need a recorded win.
    if (level >= UserData::current->userStatus.level) {
        const LevelRecord* r = Statistics::Current().Find(level);
        if (!r || r->wins <= 0) return;
    }
    BoardRequest request;
    request.kind = BoardRequest::Kind::Replay;
    request.level = level;
    // Each press draws a seed anew, within the range of seeds that BoardCode counts.
    request.seed = static_cast<std::uint32_t>(Random::Range(0, static_cast<int>(BoardCode::kSeedCount)));
    PlayBoard(request);
}

void PopupLevelMap::Close(bool forceDestroying) { StandardCloseAndTerminate(main ? main : gameObject(), forceDestroying); }

// Board of the day.

void PopupDailyBoard::Show() {
    // The clock is read once, so the date, board, month and calendar agree even if midnight passes
    // while this runs.
    const DateTime utc = DateTime::UtcNow();
    const DailyBoard daily = DailyBoard::For(utc);
    const Statistics& stats = Statistics::Current();
    if (dateText) dateText->SetFormat(texts::kUtc, {daily.date});
    if (levelText) levelText->SetFormat(texts::kLevel, {std::to_string(daily.board.level)});
    if (bestText) {
        const DailyRecord* r = stats.FindDaily(daily.date);
        if (r)
            bestText->SetFormat(texts::kBestToday, {BestTimeText(r->bestTime)});
        else
            bestText->SetText(texts::kNotClearedToday);
    }
    // Months run from 1 to 12 and the table from 0, so December reads entry 11.
    if (monthText) monthText->SetFormat(texts::kMonths[utc.month - 1], {std::to_string(utc.year)});
    // The calendar of the UTC month, weeks from Monday.
    const DateTime first{utc.year, utc.month, 1, 0, 0, 0};
    const int firstDay = Statistics::DayNumber(DailyBoard::DateText(first));
    // For 1 December 2026 the day number is 20788, remainder 5, and (5 + 7 + 3) % 7 = 1, a
    // Tuesday. The added 7 keeps dates before 1970, with their negative remainders, in range.
    const int weekday = ((firstDay % 7) + 7 + 3) % 7;  // 1970-01-01 was a Thursday: Monday is 0
    int cleared = 0;
    for (std::size_t i = 0; i < calendar.size(); ++i) {
        CalendarCell& cell = calendar[i];
        // With weekday 1, cell 0 becomes day 0 and is hidden, cell 1 is the 1st and cell 31 the
        // 31st. A month of 31 days that starts on a Sunday needs 37 cells; days beyond the last
        // cell are neither shown nor counted.
        const int day = static_cast<int>(i) - weekday + 1;
        const DateTime date = first.AddDays(day - 1);
        // Cells after the month's end fall into the next month, so comparing months handles every
        // month length, leap years included.
        const bool inMonth = day >= 1 && date.month == utc.month;
        SetActive(cell.root, inMonth);
        if (!inMonth) continue;
        const std::string text = DailyBoard::DateText(date);
        const bool done = stats.FindDaily(text) != nullptr;
        // Adds 0 or 1. Cells outside the month were skipped above, so this is the month's count,
        // unlike the total in the statistics popup.
        cleared += done;
        if (cell.day) cell.day->SetText(std::to_string(day));
        SetActive(cell.cleared ? cell.cleared->gameObject() : nullptr, done);
        SetActive(cell.today ? cell.today->gameObject() : nullptr, text == daily.date);
    }
    if (countText) countText->SetFormat(texts::kDaysCleared, {std::to_string(cleared)});
    StandardShow(main ? main : gameObject());
}

void PopupDailyBoard::PlayButtonPress() {
    // Worked out again at the press: if the popup was left open past midnight UTC, the new day's
    // board is played, not the one displayed.
    const DailyBoard daily = DailyBoard::For(DateTime::UtcNow());
    BoardRequest request;
    request.kind = BoardRequest::Kind::Daily;
    request.level = daily.board.level;
    request.seed = daily.board.seed;
    request.date = daily.date;
    PlayBoard(request);
}

void PopupDailyBoard::Close(bool forceDestroying) { StandardCloseAndTerminate(main ? main : gameObject(), forceDestroying); }

// Board code.

void PopupBoardCode::Show() {
    // Puts the hint and its colour back, since a failed attempt leaves its error text there.
    if (messageText) {
        messageText->SetText(texts::kCodeHint);
        messageText->color = Color::Rgb(120, 104, 150);
    }
    StandardShow(main ? main : gameObject());
}

void PopupBoardCode::PlayButtonPress() {
    const BoardCode::ParseResult parsed = BoardCode::Parse(inputCode ? inputCode->GetText() : std::string());
    // Stays null only when the code parsed without an error; that is what lets the method go on to
    // the board below.
    const char* problem = nullptr;
    switch (parsed.error) {
        case BoardCode::Error::None:
            break;
        case BoardCode::Error::Empty:
            problem = texts::kCodeEmpty;
            break;
        case BoardCode::Error::NotDigits:
            problem = texts::kCodeNotDigits;
            break;
        case BoardCode::Error::WrongLength:
            problem = texts::kCodeLength;
            break;
        case BoardCode::Error::CheckDigit:
            problem = texts::kCodeCheck;
            break;
        case BoardCode::Error::NoSuchLevel:
            problem = texts::kCodeLevel;
            break;
    }
    // The popup stays open for another try. The button sound is played here because PlayBoard,
    // which plays it otherwise, is not reached.
    if (problem) {
        if (messageText) {
            messageText->SetText(problem);
            messageText->color = kCodeError;
        }
        AudioManager::PlaySFX(SFXId::Button);
        return;
    }
    BoardRequest request;
    request.kind = BoardRequest::Kind::Code;
    request.level = parsed.code.level;
    request.seed = parsed.code.seed;
    PlayBoard(request);
}

void PopupBoardCode::Close(bool forceDestroying) { StandardCloseAndTerminate(main ? main : gameObject(), forceDestroying); }

}  // namespace pf
