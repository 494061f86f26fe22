#pragma once
#include <memory>
#include <optional>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "platform/review/review_flow.h"

namespace pf {

// Asks the player once, on a later day than the first launch, whether they want to rate the game,
// and runs the platform's review flow when they agree. Days are UTC days of the year, so travelling
// across time zones neither shows the question twice nor early.
class ManagerReview : public Component {
public:
    static constexpr const char* kObjectName = "ManagerReview";
    static constexpr const char* kReviewDateKey = "reviewDate";
    static constexpr const char* kReviewKey = "review";

    GameObject* menuReview = nullptr;  // authored: the question with its yes and no buttons

    // The component of the scene object "ManagerReview", found on first use and cached while it lives.
    static ManagerReview* Instance();

    // Boot: stores the first launch's day once.
    static void Init();
    // Shows the question at most once ever, and not on the first launch's day.
    static void TryCallReview();
    void OnClickYes();
    void OnClickNo();
    // The review flow without the question.
    void CallReview();

    // Wiring: the review flow managers create before their first frame (null: the default below).
    static void SetReviewFlow(std::unique_ptr<IReviewFlow> flow);
    // Makes the flow used when none was wired: the game's rating popup, which lies above this layer,
    // so the scene builder hands in how to make it. Unset and unwired, a manager's review requests end
    // at once as unavailable.
    static inline std::unique_ptr<IReviewFlow> (*makeDefaultFlow)() = nullptr;
    static int TodayUtcDayOfYear();

    void Awake() override;

    IReviewFlow* _reviewManager = nullptr;
    std::optional<ReviewInfo> _playReviewInfo;

private:
    Routine ReviewRoutine();
    static inline Handle<ManagerReview> instance{};
};

}  // namespace pf
