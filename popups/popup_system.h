#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/singleton_component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/object.h"
#include "popups/popup_base.h"
#include "popups/popup_type.h"

namespace pf {

class BlockingImage;
class PopupBackgroundEffect;
class PopupSystem;
class Camera;

// The popup templates by type (authored).
struct PopupPool {
    struct PopupTypeTemplatePair {
        PopupType type = PopupType::None;
        Prefab templ;  // its root carries the popup component
    };
    std::vector<PopupTypeTemplatePair> data;

    // Every entry whose type is not None, in list order. A type listed twice is an authoring error:
    // `ok` turns false, the error is logged and the map comes back empty, so nothing can be opened.
    std::map<PopupType, Prefab> BuildPopupDictionary(bool* ok = nullptr) const;
};

// What to open and how; setters chain. Open() hands the builder to its popup system.
class PopupOpenBuilder {
public:
    PopupType type = PopupType::None;
    PopupOpenMode openMode = PopupOpenMode::Queue;
    bool backgroundEffectEnabled = true;
    std::function<void()> backBlockerEvent;  // what a tap beside the popup does; none swallows the tap
    float delayTime = 0;
    float backgroundDarkness = 0.3f;  // kept, never applied
    PopupSystem* popupSystem = nullptr;

    explicit PopupOpenBuilder(PopupSystem* system);

    PopupOpenBuilder& SetType(PopupType t) {
        type = t;
        return *this;
    }
    PopupOpenBuilder& SetOpenMode(PopupOpenMode m) {
        openMode = m;
        return *this;
    }
    PopupOpenBuilder& SetBackgroundEffectEnabled(bool on) {
        backgroundEffectEnabled = on;
        return *this;
    }
    PopupOpenBuilder& SetBackgroundDarkness(float d) {
        backgroundDarkness = d;
        return *this;
    }
    PopupOpenBuilder& SetBackBlockerEvent(std::function<void()> e) {
        backBlockerEvent = std::move(e);
        return *this;
    }
    PopupOpenBuilder& SetDelayTime(float s) {
        delayTime = s;
        return *this;
    }

    PopupBase* Open();
    // The opened popup as a T; null when nothing was opened or it is not a T.
    template <typename T>
    T* Open() {
        return dynamic_cast<T*>(Open());
    }
};

// The one manager of popups: opens them from their templates, keeps the open list and the waiting
// queue, shows popups after their delay, keeps the back blocker directly beneath the top popup,
// switches the background effect, and raises the events scenes use to pause play and play sounds.
class PopupSystem : public SingletonComponent<PopupSystem> {
public:
    struct PopupInfo {
        PopupType type = PopupType::None;
        Handle<PopupBase> instance;
        float delayTime = 0;
        bool enableBackgroundEffect = true;
        std::function<void()> backBlockerPressedEvent;
    };
    using Record = std::shared_ptr<PopupInfo>;

    // Each scene authors its own popup canvas, so the system goes with its scene.
    PopupSystem() : SingletonComponent<PopupSystem>(false) {}

    // Authored references.
    Camera* popupCamera = nullptr;  // nothing reads it
    PopupBackgroundEffect* bgEffect = nullptr;
    BlockingImage* backBlocker = nullptr;
    GameObject* rootNode = nullptr;
    GameObject* addOnNode = nullptr;  // nothing reads it
    PopupPool popupPool;
    // Strips of the screen no popup covers, in canvas units (the banner at the bottom); a type listed in
    // reservedBottomFor keeps that strip instead (the home screen keeps its tab bar free for the views
    // its tabs switch between).
    float reservedTop = 0;
    float reservedBottom = 0;
    std::map<PopupType, float> reservedBottomFor;
    // The blocker's colour while it lies over another open popup.
    Color stackedDim{0, 0, 0, 0.5f};

    std::vector<Record> popupInfoList;  // opened, not yet closed; opening order
    std::deque<Record> popupInfoQueue;  // waiting for every open popup to go
    Record current;                     // the popup most recently scheduled for showing
    std::map<PopupType, Prefab> popupTable;

    Event<PopupBase*> ShowPopupEvent;       // a popup was opened (whatever its mode and delay)
    Event<PopupBase*> ClosePopupEvent;      // a popup was closed
    Event<> ClearPopupEvent;                // the last popup closed and none waits
    Event<PopupBase*> PlaySFXOnShowEvent;   // a popup is actually shown
    Event<PopupBase*> PlaySFXOnCloseEvent;  // right after ClosePopupEvent

    static PopupOpenBuilder GetOpenBuilder();

    void Awake() override;

    PopupBase* Open(const PopupOpenBuilder& builder);
    void ClosePopup();
    void ClosePopup(PopupBase* popup);
    void CloseAllPopups();
    void OnPopupTerminate();
    PopupBase* GetCurrenPopup() const;
    bool IsClear() const { return popupInfoList.empty() && popupInfoQueue.empty(); }
    void ForceBackgroundEffectActive(bool flag);
    // The back key: does what a tap beside the top popup does (its back blocker event; nothing for a
    // popup without one). False when no popup is up, so the scene's own back step may run.
    bool PressBack();

    // Rebuilds the table from the pool (a scene builder that fills the pool after creation calls it).
    void RebuildTable();

private:
    void ScheduleOpenPopup(const Record& record);
    void ShowScheduled(const Record& record);
    void PlaceBackBlocker(PopupBase* popup, const std::function<void()>& pressed);
    void HideBackBlocker();
    bool Listed(const Record& record) const;
};

namespace PopupSystemExtension {
// Waits `delayTime` seconds of game time on a routine of the popup system, then calls `action` if set.
void ExecuteWithDelay(PopupSystem* popupSystem, std::function<void()> action, float delayTime);
}  // namespace PopupSystemExtension

namespace PopupInfoListExtension {
using Record = PopupSystem::Record;
Record GetFirst(const std::vector<Record>& list);
Record GetLast(const std::vector<Record>& list);
void RemoveLast(std::vector<Record>& list);
// Index of the record whose instance is `popup` (or of that very record), searching from the end;
// -1 when absent.
int GetIndex(const std::vector<Record>& list, const PopupBase* popup);
int GetIndex(const std::vector<Record>& list, const Record& record);
}  // namespace PopupInfoListExtension

}  // namespace pf
