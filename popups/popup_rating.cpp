/*
 * Records a five-star answer and opens the store page, or just closes for fewer stars.
 */
#include "popups/popup_rating.h"

#include "data/user_data.h"
#include "platform/url_opener.h"
#include "settings/settings.h"

namespace pf {

void PopupRating::Rate_1_4() { CloseInternal(); }

void PopupRating::Rate_5() {
    // Without loaded user data the answer is not recorded, but the store page still opens.
    if (UserData::current) UserData::current->tempData.rate = true;
    UrlOpener::Open(Settings::URLStore());
    CloseInternal();
}

void PopupRating::Show() { StandardShow(main ? main : gameObject()); }

void PopupRating::Close(bool) {
    Handle<PopupRating> self(this);
    StandardClose(main ? main : gameObject(), [self] {
        if (PopupRating* p = self.Get()) p->TerminateInternal(true);
    });
}

}  // namespace pf
