#pragma once
#include <string>
#include <vector>

#include "popups/popup_base.h"

namespace pf {

class Button;
class Image;
class InputField;
class Text;

// The popups that show the player's record and the boards beyond the next level: statistics, the
// level map, the board of the day and the board code. Each fills itself from the statistics and
// the progress when it is shown.

// A duration as the clock shows it ("1:05"); a dash when there is none.
std::string BestTimeText(float seconds);

// Starts the play scene on `request` (the level map, the board code and the board of the day).
void PlayBoard(const struct BoardRequest& request);

class PopupStatistics : public PopupBase {
public:
    GameObject* main = nullptr;
    Text* levelsWonText = nullptr;
    Text* winRateText = nullptr;
    Text* streakText = nullptr;
    Text* bestStreakText = nullptr;
    Text* dailyText = nullptr;  // boards of the day cleared
    // The chart: best times of the last levels won, oldest on the left.
    std::vector<Image*> chartBars;
    std::vector<Text*> chartLevels;
    std::vector<Text*> chartTimes;
    Text* chartEmpty = nullptr;
    float chartHeight = 300;

    void Show() override;
    void Close(bool forceDestroying) override;
};

// One level of the map: its number, its stars and its best time; a won level plays again on a tap.
struct LevelMapCell {
    GameObject* root = nullptr;
    Button* button = nullptr;
    Image* back = nullptr;
    Text* number = nullptr;
    Text* time = nullptr;
    Text* record = nullptr;  // wins of tries
    std::vector<Image*> stars;
    int level = 0;
};

class PopupLevelMap : public PopupBase {
public:
    static constexpr int kPerPage = 16;
    GameObject* main = nullptr;
    std::vector<LevelMapCell> cells;
    Text* pageText = nullptr;
    Button* previousButton = nullptr;
    Button* nextButton = nullptr;

    void Show() override;
    void Close(bool forceDestroying) override;
    void ShowPage(int page);
    void PreviousPage() { ShowPage(page - 1); }
    void NextPage() { ShowPage(page + 1); }
    // Plays a won level again; the others do nothing (the next level is the "Level N" button's).
    void CellPress(int index);
    int Page() const { return page; }
    int PageCount() const;

private:
    int page = 0;
};

// One day of the calendar.
struct CalendarCell {
    GameObject* root = nullptr;
    Text* day = nullptr;
    Image* cleared = nullptr;  // the mark of a day whose board was cleared
    Image* today = nullptr;    // the frame of today
};

class PopupDailyBoard : public PopupBase {
public:
    GameObject* main = nullptr;
    Text* dateText = nullptr;
    Text* levelText = nullptr;
    Text* bestText = nullptr;
    Text* monthText = nullptr;
    Text* countText = nullptr;
    std::vector<CalendarCell> calendar;  // six weeks of seven days, Monday first

    void Show() override;
    void Close(bool forceDestroying) override;
    void PlayButtonPress();
};

class PopupBoardCode : public PopupBase {
public:
    GameObject* main = nullptr;
    InputField* inputCode = nullptr;
    Text* messageText = nullptr;

    void Show() override;
    void Close(bool forceDestroying) override;
    // Plays the typed code's board, or says what is wrong with the code.
    void PlayButtonPress();
};

}  // namespace pf
