/*
 * Adds up the time without a network while the check is on, and shows the cover once the sum
 * passes the limit. A single reachable frame sets the sum back to 0.
 */
#include "services/manager_wifi.h"

#include "engine/log.h"
#include "engine/time.h"

namespace pf {
namespace {

std::unique_ptr<IReachability>& Slot() {
    static std::unique_ptr<IReachability> source;
    return source;
}

}  // namespace

void ManagerWifi::SetReachability(std::unique_ptr<IReachability> source) { Slot() = std::move(source); }

IReachability& ManagerWifi::Reachability() {
    if (!Slot()) Slot() = std::make_unique<InterfaceReachability>();
    return *Slot();
}

void ManagerWifi::Awake() {
    Log::Info("MANAGER WIFI PENSER À REMETTRE LA FONCTION");
    if (menuNoInternet) menuNoInternet->SetActive(false);
}

void ManagerWifi::Update() {
    if (checkInternet) CheckInternet(Time::deltaTime());
}

void ManagerWifi::CheckInternet(float deltaTime) {
    if (Reachability().InternetReachability() == NetworkReachability::NotReachable)
        internetCounter += deltaTime;
    else
        internetCounter = 0;
    // Strictly more than 3: at 0.5 s a frame, six frames give 3.0 and stay hidden, the seventh
    // gives 3.5 and shows the cover.
    if (menuNoInternet) menuNoInternet->SetActive(internetCounter > kNoInternetSeconds);
}

}  // namespace pf
