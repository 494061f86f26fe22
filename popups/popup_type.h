#pragma once

namespace pf {

// Which dialog to open. The values are stable ids (they are not consecutive); the popup pool maps each
// to the template of its popup class.
enum class PopupType : int {
    None = 0,
    Setting = 1,
    GamePause = 100,
    AskContinue = 200,
    GameWin = 300,
    GameLose = 400,
    BuyBooster = 500,
    Theme = 600,
    DailyBonus = 700,
    GoldPig = 900,
    Reward = 1000,
    Message = 1100,
    FreeCoin = 1200,
    DailyQuest = 1400,
    Rating = 1500,
    Profile = 1600,
    Statistics = 1700,
    LevelMap = 1800,
    DailyBoard = 1900,
    BoardCode = 2000,
    HowToPlay = 2100,
};

// How a new popup relates to the popup that is current when it is opened. With no current popup every
// mode shows the new one at once.
enum class PopupOpenMode : int {
    Overlay = 0,     // shown at once on top; the others stay open
    Queue = 1,       // waits, hidden, until every open popup has gone
    ForceClose = 2,  // the current popup is closed and the new one shown at once
};

const char* ToString(PopupType type);

}  // namespace pf
