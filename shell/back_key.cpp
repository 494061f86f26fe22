#include "shell/back_key.h"

#include <cstdint>
#include <utility>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_field.h"
#include "popups/popup_system.h"

namespace pf {
namespace {

bool EditingText() {
    for (InputField* field : Engine::Current().FindObjectsOfType<InputField>())
        if (field->IsFocused()) return true;
    return false;
}

// Where an object draws among the layers: its layer canvas's sorting order, then that canvas's
// creation (a later canvas of the same order draws above).
std::pair<int, uint64_t> LayerOf(const GameObject* object) {
    for (const GameObject* g = object; g; g = g->Parent())
        if (const Canvas* c = g->GetComponent<Canvas>(); c && c->IsLayer()) return {c->sortingOrder, c->CreationIndex()};
    return {INT32_MIN, 0};
}

}  // namespace

void BackKey::Update() {
    if (Input::GetActionDown(InputAction::Back)) Press();
    if (Input::GetActionDown(InputAction::Pause) && onPause && !EditingText()) onPause();
}

void BackKey::Press() {
    if (EditingText()) return;
    BackTarget* top = nullptr;
    std::pair<int, uint64_t> topLayer{INT32_MIN, 0};
    for (BackTarget* target : Engine::Current().FindObjectsOfType<BackTarget>()) {
        if (!target->IsActiveAndEnabled()) continue;
        const auto layer = LayerOf(target->gameObject());
        if (!top || layer > topLayer) top = target, topLayer = layer;
    }
    PopupSystem* popups = PopupSystem::Instance();
    const bool popupsUp = popups && !popups->IsClear();
    // A popup waiting for its delay has no layer on screen yet; it still owns the key before the scene.
    if (popupsUp && (!top || (popups->rootNode && LayerOf(popups->rootNode) > topLayer))) {
        popups->PressBack();
        return;
    }
    if (top) {
        if (top->button) Input::TapObject(top->button);
        return;
    }
    if (onBack) onBack();
}

}  // namespace pf
