#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"

namespace pf {

// A simple full-screen menu: it registers itself when created, starts hidden, and is shown through
// Open(name), which closes every other registered menu.
class UI_Menu : public Component {
public:
    // Played when the menu opens (optional).
    std::function<void(UI_Menu&)> animSelf;
    // Empty: the scene object's name.
    std::string menuName;

    // Every menu created so far, in creation order. Held by handle: a menu destroyed with its scene
    // reads as null and is skipped, never touched.
    static inline std::vector<Handle<UI_Menu>> menuList{};
    static inline std::string currentMenu{};
    static inline std::string previousMenu{};

    std::string MenuName() const;
    // The first live registered menu of that name; null (and an error line) when there is none.
    static UI_Menu* GetMenu(const std::string& name);
    // Closes every live registered menu of another name and opens the ones of this name.
    static void Open(const std::string& name);

    virtual void OpenMenu();
    void CloseMenu();

    void Awake() override;

    // Back to a fresh run (tests).
    static void ResetRegistry();
};

}  // namespace pf
