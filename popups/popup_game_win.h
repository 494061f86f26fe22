#pragma once
#include <string>
#include <vector>

#include "engine/routine.h"
#include "popups/popup_base.h"

namespace pf {

class Button;
class Image;
class Text;
class UserData;

// A won level: the earned stars light up one by one, the level's coins fill the
// gold pig bar, the coins can be doubled for a rewarded ad, and the player
// moves on to the next level or home.
class PopupGameWin : public PopupBase {
public:
    Text* levelText = nullptr;
    std::vector<Image*> starImages;
    Image* goldPigProgressImage = nullptr;
    Text* goldPigCoinText = nullptr;
    bool nextLevelOnClose = false;
    int collectedStarCount = 0;
    int goldPigBonusCoin = 0;
    int goldPigPreviousCoin = 0;
    int goldPigMaxCoin = 0;
    UserData* userData = nullptr;
    Text* textcoinlevel = nullptr;
    int bonuscoin1 = 0;
    // The doubling button; it goes out of use once the doubling has been paid, so
    // the level's coins are doubled at most once.
    Button* receiveX2Button = nullptr;
    // Set by HomeButtonPress: go home once the close animation has ended.
    bool goHomeOnClose = false;

    // The caption over the level number and the line that shows the board's code.
    Text* captionText = nullptr;
    Text* codeText = nullptr;

    void SetCollectStarCount(int count) { collectedStarCount = count; }
    // Names the board that was won: its level, its code, and whether it was the board of the day.
    // Without it the popup shows the level before the player's next one.
    void SetBoard(int level, const std::string& code, bool daily);
    void SetGoldPigBonusCoin(int bonusCoin, int previousCoin, int maxCoin);
    void NextLevelButtonPress();
    void HomeButtonPress();
    void ReceiveX2ButtonPress();

    void Show() override;
    void Close(bool forceDestroying) override;

    bool Doubled() const { return doubled; }

private:
    Routine Reveal();
    void BecomeTappable();
    void GrantDoubling(int bonus);
    bool doubled = false;
    int boardLevel = 0;
};

}  // namespace pf
