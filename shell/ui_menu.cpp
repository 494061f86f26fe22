#include "shell/ui_menu.h"

#include <algorithm>

#include "engine/log.h"

namespace pf {

std::string UI_Menu::MenuName() const { return menuName.empty() ? gameObject()->name : menuName; }

void UI_Menu::Awake() {
    if (std::any_of(menuList.begin(), menuList.end(), [this](const Handle<UI_Menu>& h) { return h.Get() == this; }))
        return;
    // Menus of unloaded scenes are gone for good: dropping their empty handles keeps the list from
    // growing with every visit of a scene, and changes nothing a caller can see.
    std::erase_if(menuList, [](const Handle<UI_Menu>& h) { return h.Get() == nullptr; });
    menuList.emplace_back(this);
    gameObject()->SetActive(false);
}

UI_Menu* UI_Menu::GetMenu(const std::string& name) {
    for (const Handle<UI_Menu>& h : menuList)
        if (UI_Menu* menu = h.Live(); menu && menu->MenuName() == name) return menu;
    Log::Error("No menu found for : " + name);
    return nullptr;
}

void UI_Menu::Open(const std::string& name) {
    // By index, re-reading the size: opening a menu may create another one.
    for (std::size_t i = 0; i < menuList.size(); ++i) {
        UI_Menu* menu = menuList[i].Live();
        if (!menu) continue;
        if (menu->MenuName() != name) {
            menu->CloseMenu();
            continue;
        }
        previousMenu = currentMenu;
        currentMenu = name;
        menu->OpenMenu();
    }
}

void UI_Menu::OpenMenu() {
    gameObject()->SetActive(true);
    if (animSelf) animSelf(*this);
}

void UI_Menu::CloseMenu() { gameObject()->SetActive(false); }

void UI_Menu::ResetRegistry() {
    menuList.clear();
    currentMenu.clear();
    previousMenu.clear();
}

}  // namespace pf
