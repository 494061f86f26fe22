#pragma once
#include "platform/review/review_flow.h"

namespace pf {

// The desktop's review flow is the game's own rating popup: its five stars open the store page. A
// request succeeds when the current scene's popup system can open that popup; the launch opens it
// and completes when it has closed (or is gone with its scene).
class RatingPopupReviewFlow final : public IReviewFlow {
public:
    std::shared_ptr<ReviewOperation> RequestReviewFlow() override;
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override;

private:
    int nextTicket = 1;
};

}  // namespace pf
