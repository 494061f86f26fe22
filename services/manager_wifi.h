#pragma once
#include <memory>

#include "engine/object.h"
#include "platform/connectivity/reachability.h"

namespace pf {

// The no-internet cover. The game ships with its check switched off (`checkInternet` false), so the
// cover stays hidden; switched on, the cover shows while the device has had no network for more
// than 3 s.
class ManagerWifi : public Component {
public:
    static constexpr float kNoInternetSeconds = 3;

    GameObject* menuNoInternet = nullptr;  // authored
    float internetCounter = 0;
    bool checkInternet = false;  // authored switch for the connectivity check

    // Wiring: where reachability comes from (null: the desktop's network interfaces).
    static void SetReachability(std::unique_ptr<IReachability> source);
    static IReachability& Reachability();

    void Awake() override;
    void Update() override;

private:
    void CheckInternet(float deltaTime);
};

}  // namespace pf
