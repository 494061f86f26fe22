#include "shell/loader.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"

namespace pf {

void Loader::SetAdsStatic() { isAds = true; }

void Loader::ResumeAdsStatic() {
    Loader* loader = nullptr;
    if (Engine::Exists())
        if (GameObject* g = Engine::Current().FindObject("Loader")) loader = g->GetComponent<Loader>();
    if (loader) {
        loader->ResumeAds();
        return;
    }
    // Without the boot object nobody could ever clear the flag, and the app-resume check would stay
    // blocked for the rest of the run.
    isAds = false;
}

bool Loader::MenuAppResume() {
    GameObject* cover = menuAppResumeStatic.Get();
    if (!cover) return false;
    cover->SetActive(true);
    return true;
}

void Loader::ResumeAds() { pendingResumes.push_back(1.0); }

void Loader::Update() {
    // Every request keeps its own delay, so two requests clear the flag twice.
    double dt = Time::deltaTime();
    for (std::size_t i = 0; i < pendingResumes.size();) {
        pendingResumes[i] -= dt;
        if (pendingResumes[i] <= 1e-9) {
            pendingResumes.erase(pendingResumes.begin() + static_cast<std::ptrdiff_t>(i));
            Resume();
        } else {
            ++i;
        }
    }
}

void Loader::Resume() {
    isAds = false;
    Log::Info("ADS RESUME");
}

}  // namespace pf
