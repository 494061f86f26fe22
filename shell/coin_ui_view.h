#pragma once
#include "engine/object.h"

namespace pf {

class Text;

// A coin counter label. It shows the player's coins before its first frame and follows every
// "coin_update" raised on the event bus until it is destroyed. Several may be live at once.
class CoinUIView : public Component {
public:
    Text* textCoin = nullptr;

    void Start() override;
    void OnDestroy() override;

private:
    void UpdateCoin(int param);
    bool registered = false;
};

}  // namespace pf
