/*
 * Asks the player once for a review, on a different day than the first launch, and runs the
 * platform's review flow on a yes. Init records the first day, TryCallReview decides and shows the
 * question, and the buttons close it. Awake has to run before ReviewRoutine, which needs the flow
 * pointer it sets.
 */
#include "services/manager_review.h"

#include "core/date_time_utility.h"
#include "data/manager_save.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/service_slot.h"

namespace pf {
namespace {

ServiceSlot<IReviewFlow, NullReviewFlow>& FlowSlot() {
    static ServiceSlot<IReviewFlow, NullReviewFlow> flow;
    return flow;
}

}  // namespace

void ManagerReview::SetReviewFlow(std::unique_ptr<IReviewFlow> flow) { FlowSlot().Set(std::move(flow)); }

int ManagerReview::TodayUtcDayOfYear() { return DateTime::UtcNow().DayOfYear(); }

ManagerReview* ManagerReview::Instance() {
    if (ManagerReview* live = instance.Live()) return live;
    GameObject* go = Engine::Current().FindObject(kObjectName);
    ManagerReview* found = go ? go->GetComponent<ManagerReview>() : nullptr;
    // A failed search stores an empty handle, so the next call searches again.
    instance = Handle<ManagerReview>(found);
    return found;
}

void ManagerReview::Awake() {
    if (menuReview) menuReview->SetActive(false);
    // A flow installed before Awake wins over the default one.
    if (!FlowSlot().Existing() && makeDefaultFlow) FlowSlot().Set(makeDefaultFlow());
    _reviewManager = &FlowSlot().Get();
}

void ManagerReview::Init() {
    // Days of the year start at 1, so 0 can stand for "not recorded yet".
    if (ManagerSave::GetInt(kReviewDateKey, 0) == 0) ManagerSave::SetInt(kReviewDateKey, TodayUtcDayOfYear(), true);
}

void ManagerReview::TryCallReview() {
    if (ManagerSave::GetBool(kReviewKey, false)) return;
    // A first launch on day 40 stays silent for the rest of that UTC day; on day 41 the question
    // may appear.
    if (ManagerSave::GetInt(kReviewDateKey, 0) == TodayUtcDayOfYear()) return;
    ManagerReview* manager = Instance();
    if (!manager || !manager->menuReview) {
        // Marking it shown would lose the one question this player ever gets.
        Log::Error("ManagerReview: no review question in the scene; it waits for a later launch");
        return;
    }
    // Marked before the player answers: closing the app on the question still counts as asked.
    ManagerSave::SetBool(kReviewKey, true, true);
    PlayerPrefs::Save();
    manager->menuReview->SetActive(true);
}

void ManagerReview::OnClickYes() {
    if (menuReview) menuReview->SetActive(false);
    StartRoutine(ReviewRoutine());
}

void ManagerReview::OnClickNo() {
    if (menuReview) menuReview->SetActive(false);
}

void ManagerReview::CallReview() { StartRoutine(ReviewRoutine()); }

Routine ManagerReview::ReviewRoutine() {
    if (!_reviewManager) co_return;
    // The frame keeps the operations alive; the waits capture plain pointers, as g++ 12 can destroy a
    // co_await operand's captures twice.
    std::shared_ptr<ReviewOperation> request = _reviewManager->RequestReviewFlow();
    co_await Until([r = request.get()] { return r->IsDone(); });
    // An error or a missing result ends the routine quietly, and nothing is launched.
    if (request->Error() != ReviewErrorCode::NoError || !request->Result()) co_return;
    _playReviewInfo = request->Result();
    std::shared_ptr<ReviewOperation> launch = _reviewManager->LaunchReviewFlow(*_playReviewInfo);
    co_await Until([l = launch.get()] { return l->IsDone(); });
    // Held until the launch is done, because LaunchReviewFlow was given the object itself, not the
    // pointer that owns it.
    _playReviewInfo.reset();
}

}  // namespace pf
