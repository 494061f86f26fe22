#pragma once
#include <vector>

#include "engine/event.h"
#include "engine/handle.h"
#include "engine/object.h"

namespace pf {

class Canvas;
class Image;
class PopupBase;
class PopupSystem;

// The home screen's bottom tab bar: daily bonus, home and theme. The daily bonus and theme views are
// popups drawn under the bar, so the bar lifts its own canvas above them and drops it under any other
// popup; when a popup over one of its views closes, the view is on top again and the bar rises with it.
class StartBottomUIView : public Component {
public:
    static constexpr int kSortingAbovePopup = 200;
    static constexpr int kSortingUnderPopup = 1;

    std::vector<Image*> images;  // the three tab pictures
    Canvas* canvas = nullptr;    // the bar's own canvas, on this object
    Handle<PopupSystem> popupSystem;

    void Start() override;
    void OnDestroy() override;

    void ButtonDailyBonusPress();
    void ButtonHomePress();
    void ButtonThemePress();

private:
    void OnPopupOpen(PopupBase* popup);
    void OnPopupClose();
    Subscription popupOpen;
    Subscription popupClose;
};

}  // namespace pf
