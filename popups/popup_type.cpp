/*
 * Gives a PopupType its enumerator name as text. The result is a string literal, so it stays valid
 * for the whole run and is not to be freed.
 */
#include "popups/popup_type.h"

namespace pf {

// The switch has no default on purpose of checking: a compiler that warns about unhandled
// enumerators can then point at a PopupType added without a case here.
const char* ToString(PopupType type) {
    switch (type) {
        case PopupType::None:
            return "None";
        case PopupType::Setting:
            return "Setting";
        case PopupType::GamePause:
            return "GamePause";
        case PopupType::AskContinue:
            return "AskContinue";
        case PopupType::GameWin:
            return "GameWin";
        case PopupType::GameLose:
            return "GameLose";
        case PopupType::BuyBooster:
            return "BuyBooster";
        case PopupType::Theme:
            return "Theme";
        case PopupType::DailyBonus:
            return "DailyBonus";
        case PopupType::GoldPig:
            return "GoldPig";
        case PopupType::Reward:
            return "Reward";
        case PopupType::Message:
            return "Message";
        case PopupType::FreeCoin:
            return "FreeCoin";
        case PopupType::DailyQuest:
            return "DailyQuest";
        case PopupType::Rating:
            return "Rating";
        case PopupType::Profile:
            return "Profile";
        case PopupType::Statistics:
            return "Statistics";
        case PopupType::LevelMap:
            return "LevelMap";
        case PopupType::DailyBoard:
            return "DailyBoard";
        case PopupType::BoardCode:
            return "BoardCode";
        case PopupType::HowToPlay:
            return "HowToPlay";
    }
    // Reached by a number that matches no enumerator, such as 800 cast to PopupType, so the result
    // is never null.
    return "?";
}

}  // namespace pf
