#pragma once
#include "engine/handle.h"
#include "engine/object.h"

namespace pf {

// A short pause in play with an interstitial in the middle: the game freezes behind a cover, the ad
// shows a second later, and play resumes a second after that.
class CoffeeBreak : public Component {
public:
    Handle<GameObject> menuCoffeeBreak{};
    static inline Handle<CoffeeBreak> instance{};

    // Finds the component on the object "CoffeeBreak" on first use; false when there is none.
    static CoffeeBreak* Instance();
    static void CallCoffeeBreak();

    bool Running() const { return phase != Phase::Idle; }
    void Update() override;
    void OnDisable() override;

private:
    enum class Phase { Idle, BeforeAd, AfterAd };
    GameObject* Cover();
    void Begin();
    void End();

    Phase phase = Phase::Idle;
    double since = 0;
};

}  // namespace pf
