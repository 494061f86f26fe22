#pragma once
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "platform/consent/consent_sdk.h"

namespace pf {

class Text;

// The boot: on the boot scene's object "Loader", which lives for the whole run. It starts the services
// one frame apart, waits briefly for the partner service's id, asks the consent tool and hands each
// consent to the service it governs, then loads the first content scene. Afterwards it clears the ad
// manager's flag that says a full-screen ad is on screen a second after each ad load request, and
// keeps the app-resume cover.
class Loader : public Component {
public:
    // The consent tool's template ids of the services it governs.
    static constexpr const char* kAdsTemplateId = "gRgdNAcP1";
    static constexpr const char* kAnalyticsTemplateId = "81hTzzryT68W-S";
    static constexpr int kPartnerIdTries = 5;
    static constexpr float kPartnerIdWait = 0.5f;
    static constexpr float kReviewDelay = 1.0f;
    static constexpr double kAdsResumeDelay = 1.0;

    Text* debugText = nullptr;
    GameObject* menuCookie = nullptr;
    GameObject* menuLoading = nullptr;
    GameObject* menuAppResume = nullptr;
    bool wasCookie = false;
    // A scene started without the boot (tests, tools, --scene) still gets a Loader for the ad flag and
    // the covers; it runs no boot steps.
    bool runBoot = true;

    static inline Handle<Text> debugTextStatic{};
    static inline Handle<GameObject> menuAppResumeStatic{};
    static inline double currentTimer = 0;

    static void DebugText(const std::string& text);
    static void TimerInit();
    static void TimerStop();
    static void ShowFirstLayer();
    static bool MenuAppResume();
    static void SetAdsStatic();
    static void ResumeAdsStatic();
    static void applyConsent(const std::vector<ServiceConsent>& consents);

    // The run's Loader (the first one created), null before the boot scene or a direct start.
    static Loader* Current();
    // Back to a fresh run (tests).
    static void ResetState();

    void ResumeAds();
    // The app-resume cover's own way out: a tap on it.
    void CloseAppResume();
    // This copy came with a second load of the boot scene and is on its way out.
    bool IsDuplicate() const { return duplicate; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    Routine LoadRoutine();
    void InitConsent();
    Routine CallReview();
    Routine CoverUntilLoaded(std::string sceneName);
    void Resume();

    std::vector<double> pendingResumes;
    bool duplicate = false;
    static inline Handle<Loader> first{};
};

}  // namespace pf
