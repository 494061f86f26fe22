#pragma once
#include "engine/event.h"
#include "engine/object.h"

namespace pf {

class Text;

// A coin counter label. It shows the player's coins before its first frame and follows every change
// the wallet announces until it is destroyed. Several may be live at once.
class CoinUIView : public Component {
public:
    Text* textCoin = nullptr;

    void Start() override;
    void OnDestroy() override;

private:
    void UpdateCoin(int coins);
    Subscription coinUpdates;
};

}  // namespace pf
