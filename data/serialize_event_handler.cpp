/*
 * Loads the user data on waking and borrows the record UserData::current owns; pausing and
 * quitting both go through SaveData, while resuming writes nothing.
 */
#include "data/serialize_event_handler.h"

#include "data/preference_link.h"
#include "data/user_data.h"

namespace pf {

void SerializeEventHandler::Awake() {
    UserData::Load(false);
    userData = UserData::current.get();
    DontDestroyOnLoad(gameObject());
}

void SerializeEventHandler::SaveData() {
    saveData = true;
    UserData::Save();
    PreferenceLink::Flush();
}

void SerializeEventHandler::OnApplicationPause(bool paused) {
    if (paused) SaveData();
}

void SerializeEventHandler::OnApplicationQuit() { SaveData(); }

}  // namespace pf
