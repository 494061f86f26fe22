#include "services/ad_coffee_break.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"
#include "services/manager_ads.h"

namespace pf {
namespace {
constexpr double kWaitRealSeconds = 1.0;
constexpr int kCoverChildIndex = 3;
}  // namespace

CoffeeBreak* CoffeeBreak::Instance() {
    if (CoffeeBreak* c = instance.Get()) return c;
    if (!Engine::Exists()) return nullptr;
    if (GameObject* g = Engine::Current().FindObject("CoffeeBreak")) instance = g->GetComponent<CoffeeBreak>();
    return instance.Get();
}

void CoffeeBreak::CallCoffeeBreak() {
    CoffeeBreak* c = Instance();
    if (!c) {
        Log::Warning("COFFEE BREAK: no CoffeeBreak object in the scene");
        return;
    }
    c->Begin();
}

GameObject* CoffeeBreak::Cover() {
    if (!menuCoffeeBreak && Engine::Exists())
        if (GameObject* parent = Engine::Current().FindObject("ParentBanner"))
            if (parent->Children().size() > static_cast<std::size_t>(kCoverChildIndex))
                menuCoffeeBreak = parent->Children()[kCoverChildIndex].get();
    return menuCoffeeBreak.Get();
}

void CoffeeBreak::Begin() {
    if (phase != Phase::Idle) return;  // one break at a time; a second call would show two ads
    Time::SetTimeScale(0);
    if (GameObject* cover = Cover()) cover->SetActive(true);
    phase = Phase::BeforeAd;
    since = Time::realtimeSinceStartup();
}

void CoffeeBreak::Update() {
    if (phase == Phase::Idle) return;
    // Real time: the time scale is 0 for the whole break, and the ad in the middle pauses the app. The
    // second after the ad counts from the moment it was asked for, so an ad that stayed up longer than
    // that ends the break as soon as it closes, with no frozen second under the cover.
    if (Time::realtimeSinceStartup() - since + 1e-6 < kWaitRealSeconds) return;
    since = Time::realtimeSinceStartup();
    if (phase == Phase::BeforeAd) {
        phase = Phase::AfterAd;
        ManagerAds::ShowInterstitial();
    } else {
        End();
    }
}

void CoffeeBreak::End() {
    phase = Phase::Idle;
    Time::SetTimeScale(1);
    if (GameObject* cover = Cover()) cover->SetActive(false);
}

void CoffeeBreak::OnDisable() {
    // A break cut short (scene change) must not leave the game frozen.
    if (phase != Phase::Idle) End();
}

}  // namespace pf
