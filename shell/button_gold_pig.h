#pragma once
#include <functional>

#include "engine/object.h"

namespace pf {

class Image;
class Text;

// The gold pig on the home screen: the jar's fill and amount as they were when the screen opened, and
// a button that opens the gold pig popup with this screen's play action.
class ButtonGoldPig : public Component {
public:
    Image* image = nullptr;  // filled coinAmount / capacity
    Text* amountText = nullptr;
    std::function<void()> PlayAction;  // set by the home screen controller

    void Start() override;
    void ButtonPresss();
};

}  // namespace pf
