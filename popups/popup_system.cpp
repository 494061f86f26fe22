#include "popups/popup_system.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/routine.h"
#include "engine/ui/image.h"
#include "popups/blocking_image.h"
#include "popups/popup_background_effect.h"
#include "popups/popup_fit.h"

namespace pf {

// ---- pool ----

std::map<PopupType, Prefab> PopupPool::BuildPopupDictionary(bool* ok) const {
    std::map<PopupType, Prefab> table;
    if (ok) *ok = true;
    for (const auto& entry : data) {
        if (entry.type == PopupType::None) continue;
        if (!table.emplace(entry.type, entry.templ).second) {
            Log::Error(std::string("PopupPool: type ") + ToString(entry.type) +
                       " is listed twice; no popup can be opened");
            if (ok) *ok = false;
            return {};
        }
    }
    return table;
}

// ---- builder ----

PopupOpenBuilder::PopupOpenBuilder(PopupSystem* system) : popupSystem(system) {
    Handle<PopupSystem> owner(system);
    backBlockerEvent = [owner] {
        if (PopupSystem* s = owner.Get()) s->ClosePopup();
    };
}

PopupBase* PopupOpenBuilder::Open() {
    PopupSystem* system = popupSystem ? popupSystem : PopupSystem::Instance();
    return system->Open(*this);
}

// ---- system ----

PopupOpenBuilder PopupSystem::GetOpenBuilder() {
    return PopupOpenBuilder(Instance());
}

void PopupSystem::Awake() {
    SingletonComponent<PopupSystem>::Awake();
    if (IsDestroying()) return;  // a second system in the scene removes itself
    if (backBlocker && rootNode && backBlocker->gameObject()->Parent() != rootNode)
        backBlocker->gameObject()->SetParent(rootNode, false);
    if (backBlocker) backBlocker->gameObject()->SetActive(false);
    RebuildTable();
}

void PopupSystem::RebuildTable() {
    popupTable = popupPool.BuildPopupDictionary();
}

bool PopupSystem::Listed(const Record& record) const {
    return std::find(popupInfoList.begin(), popupInfoList.end(), record) != popupInfoList.end();
}

PopupBase* PopupSystem::Open(const PopupOpenBuilder& builder) {
    auto found = popupTable.find(builder.type);
    if (found == popupTable.end() || !rootNode) return nullptr;

    GameObject* clone = Instantiate(found->second, rootNode);
    auto* popup = clone->GetComponent<PopupBase>();
    if (!popup) {
        // A template without a popup would otherwise stay behind as an orphan under the canvas.
        Destroy(clone);
        return nullptr;
    }
    popup->type = builder.type;
    popup->SetSystem(this);
    // Fitted before its first frame is drawn, and again whenever the screen changes size.
    auto* fit = clone->GetComponent<PopupFit>();
    if (!fit) fit = clone->AddComponent<PopupFit>();
    fit->top = reservedTop;
    auto bottomFor = reservedBottomFor.find(builder.type);
    fit->bottom = bottomFor != reservedBottomFor.end() ? bottomFor->second : reservedBottom;
    fit->Fit();
    if (builder.delayTime > 0) clone->SetActive(false);

    auto record = std::make_shared<PopupInfo>();
    record->type = builder.type;
    record->instance = Handle<PopupBase>(popup);
    record->delayTime = builder.delayTime;
    record->enableBackgroundEffect = builder.backgroundEffectEnabled;
    record->backBlockerPressedEvent = builder.backBlockerEvent;

    showPopupEvent.Raise(popup);

    if (!current || builder.openMode == PopupOpenMode::Overlay) {
        popupInfoList.push_back(record);
        ScheduleOpenPopup(record);
    } else if (builder.openMode == PopupOpenMode::Queue) {
        popupInfoQueue.push_back(record);
        clone->SetActive(false);
    } else {  // ForceClose
        popupInfoList.push_back(record);
        Record old = current;
        ClosePopup(old->instance.Get());
        ScheduleOpenPopup(record);
    }
    return popup;
}

void PopupSystem::ScheduleOpenPopup(const Record& record) {
    current = record;
    PlaceBackBlocker(record->instance.Get(), record->backBlockerPressedEvent);
    if (record->delayTime > 0) {
        Handle<PopupSystem> self(this);
        PopupSystemExtension::ExecuteWithDelay(
            this,
            [self, record] {
                if (PopupSystem* s = self.Get()) s->ShowScheduled(record);
            },
            record->delayTime);
    } else {
        ShowScheduled(record);
    }
}

void PopupSystem::ShowScheduled(const Record& record) {
    PopupBase* popup = record->instance.Live();
    // Closed while it waited for its delay: the popup is closing or gone and must not be shown again.
    if (!popup || popup->Terminated() || !Listed(record)) return;
    popup->gameObject()->SetActive(true);
    popup->Show();
    if (bgEffect) bgEffect->SetActive(record->enableBackgroundEffect);
    playSFXOnShowEvent.Raise(popup);
}

void PopupSystem::PlaceBackBlocker(PopupBase* popup, const std::function<void()>& pressed) {
    if (!backBlocker) return;
    GameObject* blocker = backBlocker->gameObject();
    if (popup && popup->gameObject()->Parent() == blocker->Parent()) {
        int p = popup->gameObject()->SiblingIndex();
        int b = blocker->SiblingIndex();
        blocker->SetSiblingIndex(std::max(0, b < p ? p - 1 : p));
    }
    blocker->SetActive(true);
    // A popup takes taps only once it has opened. Until then (its delay, its open animation) a press
    // beside it is swallowed: the dialog came up under a pointer busy with what lay beneath (the tiles
    // as the clock ran out), and that press must not close it, nor start what closing it starts.
    Handle<PopupBase> owner(popup);
    backBlocker->PointerDownAction = !pressed ? std::function<void()>() : [owner, pressed] {
        if (PopupBase* p = owner.Get(); p && (!p->gameObject()->ActiveInHierarchy() || !p->CanClose())) return;
        pressed();
    };
    // The background effect darkens the scene under the first popup; a popup over another one dims the
    // one beneath through the blocker, so two dialogs never read as one.
    if (auto* image = blocker->GetComponent<Image>()) {
        bool covers = false;
        for (const Record& r : popupInfoList)
            if (PopupBase* other = r->instance.Get(); other && other != popup && other->gameObject()->ActiveSelf())
                covers = true;
        image->color = covers ? stackedDim : Color::Clear();
    }
}

void PopupSystem::HideBackBlocker() {
    if (!backBlocker) return;
    backBlocker->gameObject()->SetActive(false);
    backBlocker->PointerDownAction = nullptr;
}

void PopupSystem::ClosePopup() {
    for (auto it = popupInfoList.rbegin(); it != popupInfoList.rend(); ++it) {
        PopupBase* popup = (*it)->instance.Get();
        if (popup && popup->gameObject()->ActiveSelf()) {
            ClosePopup(popup);
            return;
        }
    }
}

void PopupSystem::ClosePopup(PopupBase* popup) {
    if (!popup) return;
    int index = PopupInfoListExtension::GetIndex(popupInfoList, popup);
    if (index < 0) return;
    popupInfoList.erase(popupInfoList.begin() + index);
    closePopupEvent.Raise(popup);
    playSFXOnCloseEvent.Raise(popup);
    popup->Close(true);
    if (IsClear()) {
        current.reset();
        clearPopupEvent.Raise();
        if (bgEffect) bgEffect->SetActive(false);
    }
}

void PopupSystem::CloseAllPopups() {
    std::vector<Record> copy = popupInfoList;
    for (const auto& record : copy) ClosePopup(record->instance.Get());
    // A popup that terminates at once lets a queued one come forward during these closes; that one is
    // shown and listed now, and dropping its record would leave it on screen with no way to close it.
    for (const auto& record : copy) std::erase(popupInfoList, record);
    if (!popupInfoList.empty()) return;
    HideBackBlocker();
    if (bgEffect) bgEffect->SetActive(false);
}

void PopupSystem::OnPopupTerminate() {
    // A popup that terminated without being closed through the system leaves a record nobody can close.
    std::erase_if(popupInfoList, [](const Record& r) {
        PopupBase* p = r->instance.Get();
        return !p || p->Terminated();
    });
    if (!popupInfoList.empty()) {
        const Record& last = popupInfoList.back();
        PlaceBackBlocker(last->instance.Get(), last->backBlockerPressedEvent);
    } else if (!popupInfoQueue.empty()) {
        Record next = popupInfoQueue.front();
        popupInfoQueue.pop_front();
        popupInfoList.push_back(next);
        ScheduleOpenPopup(next);
    } else {
        HideBackBlocker();
    }
}

PopupBase* PopupSystem::GetCurrenPopup() const {
    return current ? current->instance.Get() : nullptr;
}

bool PopupSystem::PressBack() {
    if (IsClear()) return false;
    // A popup is up or waiting: the key is its, even when a tap beside it would do nothing.
    if (!backBlocker || !backBlocker->gameObject()->ActiveSelf()) return true;
    // Copied: the action may close the popup and re-place the blocker with another action.
    std::function<void()> action = backBlocker->PointerDownAction;
    if (action) action();
    return true;
}

void PopupSystem::ForceBackgroundEffectActive(bool flag) {
    if (bgEffect) bgEffect->SetActive(flag);
}

// ---- helpers ----

namespace {
Routine DelayedCall(float delayTime, std::function<void()> action) {
    co_await Seconds(delayTime);
    if (action) action();
}
}  // namespace

void PopupSystemExtension::ExecuteWithDelay(PopupSystem* popupSystem, std::function<void()> action,
                                            float delayTime) {
    if (!popupSystem) return;
    popupSystem->StartRoutine(DelayedCall(delayTime, std::move(action)));
}

namespace PopupInfoListExtension {
Record GetFirst(const std::vector<Record>& list) {
    return list.front();
}
Record GetLast(const std::vector<Record>& list) {
    return list.back();
}
void RemoveLast(std::vector<Record>& list) {
    list.pop_back();
}
int GetIndex(const std::vector<Record>& list, const PopupBase* popup) {
    if (!popup) return -1;
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i)
        if (list[static_cast<std::size_t>(i)]->instance.Get() == popup) return i;
    return -1;
}
int GetIndex(const std::vector<Record>& list, const Record& record) {
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i)
        if (list[static_cast<std::size_t>(i)] == record) return i;
    return -1;
}
}  // namespace PopupInfoListExtension

}  // namespace pf
