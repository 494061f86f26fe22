/*
 * Adds up frame time while the reachability source reports no network and shows the cover once the
 * sum passes the limit. Managers share one source, kept in a function-local slot.
 */
#include "services/manager_wifi.h"

#include "engine/log.h"
#include "engine/service_slot.h"
#include "engine/time.h"

namespace pf {
namespace {

ServiceSlot<IReachability, InterfaceReachability>& Slot() {
    static ServiceSlot<IReachability, InterfaceReachability> source;
    return source;
}

}  // namespace

void ManagerWifi::SetReachability(std::unique_ptr<IReachability> source) { Slot().Set(std::move(source)); }

IReachability& ManagerWifi::Reachability() { return Slot().Get(); }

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
    // The comparison is strict, so at exactly 3 s the cover stays hidden. A single reachable frame
    // zeroes the counter and hides the cover in the same call.
    if (menuNoInternet) menuNoInternet->SetActive(internetCounter > kNoInternetSeconds);
}

}  // namespace pf
