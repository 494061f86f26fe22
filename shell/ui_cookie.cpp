/*
 * Shows the cookie notice and records its answer under "cookie". Accept only reveals the continue
 * button; continuing, by tap or by itself in the "US" region, runs the routine that saves the flag
 * and hides the notice.
 */
#include "shell/ui_cookie.h"

#include "data/manager_save.h"
#include "platform/consent/consent_region.h"
#include "platform/url_opener.h"
#include "settings/settings.h"

namespace pf {

void UI_Cookie::Init() {
    gameObject()->SetActive(true);
    if (buttonContinue) buttonContinue->SetActive(false);
    const std::string region = ConsentRegion::Device(Settings::ConsentRegion());
    if (!region.empty() && region == "US" && !ManagerSave::GetBool("cookie", false)) StartRoutine(ContinueRoutine());
}

void UI_Cookie::OnClickAccept() {
    if (buttonContinue) buttonContinue->SetActive(true);
}

void UI_Cookie::OnClickContinue() {
    // A double tap must not start two closings.
    if (!continuing) StartRoutine(ContinueRoutine());
}

void UI_Cookie::OnClickPP() { UrlOpener::Open(Settings::URLPrivacy()); }

// The flag stays set across the one-frame wait, which is when a second tap could arrive.
Routine UI_Cookie::ContinueRoutine() {
    continuing = true;
    co_await NextFrame();
    ManagerSave::SetBool("cookie", true, true);
    continuing = false;
    gameObject()->SetActive(false);
}

}  // namespace pf
