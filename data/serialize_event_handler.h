#pragma once
#include "engine/object.h"

namespace pf {

class UserData;

// Loads the user data when it is created and writes it whenever the app goes to the background or
// quits. Besides the wallet's (data/wallet.h, at each change of coins, boosters and the gold pig) that
// is the only automatic save, so other progress made in play reaches the file at the next pause or
// quit. It lives for the whole run. Author it into the first scene, before anything reads
// UserData::current.
class SerializeEventHandler : public Component {
public:
    bool saveData = true;
    UserData* userData = nullptr;

    // Writes the user data, then flushes the preference store (which also holds the key-value save
    // string).
    void SaveData();

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
};

}  // namespace pf
