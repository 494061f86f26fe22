/*
 * Fills the profile from the current user data and passes a finished name edit on to the saved
 * status and to the subscribers of the name event.
 */
#include "popups/popup_profile.h"

#include "data/user_data.h"
#include "engine/i18n.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

namespace pf {
namespace {

void SetNumber(Text* label, int value) {
    if (label) label->SetText(std::to_string(value));
}

}  // namespace

void PopupProfile::Show() {
    // Without user data the labels keep the text they have and name edits are not listened to, but
    // the popup still opens.
    if (UserData::current) {
        const UserData& data = *UserData::current;
        if (inputFieldName) {
            inputFieldName->SetText(data.userStatus.name);
            nameEdits += inputFieldName->onEndEdit.Subscribe([this](const std::string& name) { CallChangeName(name); });
        }
        if (textLevel) textLevel->SetFormat("Level {0}", {std::to_string(data.userStatus.level)});
        SetNumber(textStar, data.userStatus.starCount);
        SetNumber(textCoin, data.userStatus.coinCount);
        SetNumber(textSwap, data.boosterData.swapTexCount);
        SetNumber(textShuffle, data.boosterData.shuffleCount);
        SetNumber(textHint, data.boosterData.findMatchCount);
    }
    StandardShow(main ? main : gameObject());
}

void PopupProfile::Close(bool) {
    Handle<PopupProfile> self(this);
    // The flag passed in is ignored: this popup terminates with true once its close animation is
    // over.
    StandardClose(main ? main : gameObject(), [self] {
        if (PopupProfile* p = self.Get()) p->TerminateInternal(true);
    });
}

void PopupProfile::CallChangeName(const std::string& name) {
    // The new name is the player's whether or not a home screen is there to show it.
    if (UserData::current) UserData::current->userStatus.name = name;
    nameChangedEvent.Raise(name);
}

}  // namespace pf
