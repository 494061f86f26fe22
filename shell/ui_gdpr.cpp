/*
 * Toggles the two children of the privacy entry and reopens the consent dialog through the loader.
 */
#include "shell/ui_gdpr.h"

#include "shell/loader.h"

namespace pf {

void UI_GDPR::TakeChildren() {
    const auto& children = gameObject()->Children();
    // A reference already set wins; with too few children it stays null and the toggle skips it.
    if (!arrowGDPR && children.size() > 0) arrowGDPR = children[0].get();
    if (!buttonGDPR && children.size() > 1) buttonGDPR = children[1].get();
}

void UI_GDPR::OnClickSettings() {
    TakeChildren();
    for (GameObject* g : {arrowGDPR, buttonGDPR})
        if (g) g->SetActive(!g->ActiveInHierarchy());
}

void UI_GDPR::OnClickGDPR() { Loader::ShowFirstLayer(); }

}  // namespace pf
