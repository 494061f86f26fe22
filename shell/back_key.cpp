/*
 * Offers each Escape press to one taker at a time: a focused text field, then the popups, then the
 * scene's own step.
 */
#include "shell/back_key.h"

#include "engine/engine.h"
#include "engine/input.h"
#include "popups/popup_system.h"
#include "shell/input_field.h"

namespace pf {

void BackKey::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) Press();
}

void BackKey::Press() {
    for (InputField* field : Engine::Current().FindObjectsOfType<InputField>())
        if (field->IsFocused()) return;
    // A true result means the popups used the press, so onBack must not run.
    if (PopupSystem* popups = PopupSystem::Instance(); popups && popups->PressBack()) return;
    if (onBack) onBack();
}

}  // namespace pf
