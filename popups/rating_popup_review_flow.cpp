#include "popups/rating_popup_review_flow.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "popups/popup_rating.h"
#include "popups/popup_system.h"

namespace pf {
namespace {

// The scene's popup system, if it has the rating popup. Never creates a popup system: a scene
// without one has no dialog layer to show the popup on.
PopupSystem* RatingCapableSystem() {
    auto* system = Live(Engine::Current().FindObjectOfType<PopupSystem>());
    if (!system || !system->popupTable.count(PopupType::Rating)) return nullptr;
    return system;
}

// Done once the popup has terminated, or when it is gone without terminating (its scene unloaded).
class PopupShown final : public ReviewOperation {
public:
    explicit PopupShown(PopupBase* popup) : popup(popup) {}
    bool IsDone() const override {
        const PopupBase* p = popup.Get();
        return done || !p || p->Terminated();
    }

private:
    Handle<PopupBase> popup;
};

}  // namespace

std::shared_ptr<ReviewOperation> RatingPopupReviewFlow::RequestReviewFlow() {
    auto op = std::make_shared<ReviewOperation>();
    if (RatingCapableSystem())
        op->Complete(ReviewErrorCode::NoError, ReviewInfo{nextTicket++});
    else
        op->Complete(ReviewErrorCode::Unavailable);
    return op;
}

std::shared_ptr<ReviewOperation> RatingPopupReviewFlow::LaunchReviewFlow(const ReviewInfo&) {
    PopupSystem* system = RatingCapableSystem();
    PopupBase* popup = system ? PopupOpenBuilder(system)
                                    .SetType(PopupType::Rating)
                                    .SetOpenMode(PopupOpenMode::Overlay)
                                    .Open()
                              : nullptr;
    if (!popup) {
        Log::Warning("Review: the rating popup could not be shown");
        auto op = std::make_shared<ReviewOperation>();
        op->Complete();
        return op;
    }
    return std::make_shared<PopupShown>(popup);
}

}  // namespace pf
