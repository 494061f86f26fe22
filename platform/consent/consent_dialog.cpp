#include "platform/consent/consent_dialog.h"

namespace pf {

void ConsentDialog::Toggle(std::size_t index) {
    if (answered || index >= services.size()) return;
    services[index].status = !services[index].status;
    if (refresh) refresh();
}

void ConsentDialog::AcceptAll() {
    for (ServiceConsent& s : services) s.status = true;
    Finish(kAcceptAll);
}

void ConsentDialog::DenyAll() {
    for (ServiceConsent& s : services) s.status = false;
    Finish(kDenyAll);
}

void ConsentDialog::SaveChoices() { Finish(kChosen); }

void ConsentDialog::Finish(const char* how) {
    // A second tap in the same frame (or a tap on another button while the dialog fades) must not
    // store and apply the answer twice.
    if (answered) return;
    answered = true;
    if (refresh) refresh();
    // Copy: the decision destroys this dialog's object.
    auto callback = decide;
    std::vector<ServiceConsent> answer = services;
    if (callback) callback(how, answer);
}

}  // namespace pf
